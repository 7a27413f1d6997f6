/*
 * Splits a saved command line into words, puts those words in place of the option that named the
 * file, and writes arguments back as text that the splitter can read again. expandOptionsFiles
 * calls readOptionsFile, which checks the file on disk and hands its contents to parseOptionsText,
 * a character loop whose state is the open quote and whether a word has begun. A fault travels
 * back as text, with no words beside it. commandLine and optionsFileText go the other way, from
 * arguments to quoted text.
 */
#include "request/options_file.h"

#include "request/options.h"
#include "text_and_files/text.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

OptionsFile parseOptionsText(const std::string& text, const std::string& name,
                             const std::vector<std::string>& programs) {
    OptionsFile out;
    // Clears the words read so far, so that a fault never comes with half a command line.
    auto fail = [&](int line, const std::string& why) {
        out.words.clear();
        out.fault = name + ":" + std::to_string(line) + ": " + why;
        return out;
    };
    if (text.find('\0') != std::string::npos)
        return fail(1, "a binary file, not a saved match");
    // Skips a UTF-8 byte order mark, which would otherwise join the first word and keep it from
    // matching a program's name.
    const size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int line = 1, quoteLine = 0;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                word += c;
        } else if (quote == '"') {
            if (c == '"')
                quote = 0;
            else if (c == '\\' && i + 1 < text.size() &&
                     std::string("\"\\$`\n").find(text[i + 1]) != std::string::npos)
                word += text[++i];
            else
                word += c;
        } else if (c == '\'' || c == '"') {
            // An opening quote begins a word even when nothing stands inside it, so '' gives an
            // empty word; ab'c d' stays one word, abc d.
            quote = c;
            quoteLine = line;
            inWord = true;
        } else if (c == '\\') {
            // `continue` passes over the line count at the loop's end, hence the count here; a
            // word begun before the break goes on after it.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i, ++line; // the line goes on
                continue;
            }
            if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
                i += 2, ++line;
                continue;
            }
            if (i + 1 < text.size())
                word += text[++i];
            inWord = true;
        } else if (c == '#' && !inWord) {
            // Stops before the newline, so that the loop still sees it and counts the line. A #
            // inside a word, as in a#b, is kept.
            while (i + 1 < text.size() && text[i + 1] != '\n')
                ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord)
                out.words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
        if (c == '\n')
            ++line;
    }
    if (quote)
        return fail(quoteLine, std::string("the ") + (quote == '"' ? "double" : "single") +
                                   " quote opened here is never closed");
    if (inWord)
        out.words.push_back(word);
    if (!out.words.empty())
        for (const std::string& program : programs)
            if (out.words.front() == program) {
                out.words.erase(out.words.begin());
                break;
            }
    return out;
}

OptionsFile readOptionsFile(const std::string& path, const std::vector<std::string>& programs) {
    OptionsFile out;
    const std::string shown = escapedText(path, 255);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        out.fault = shown + ": " + systemReason(errno);
        return out;
    }
    if (S_ISDIR(info.st_mode)) {
        out.fault = shown + ": " + systemReason(EISDIR);
        return out;
    }
    // Refused before opening: opening a pipe, for one, could wait for a writer.
    if (!S_ISREG(info.st_mode) || info.st_size > largestOptionsFile) {
        out.fault = shown + ": not a saved match (larger than 1 MB or not a file)";
        return out;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting an empty buffer sets the stream's failbit, so an empty file skips the copy and
    // gives no words instead of a fault.
    if (!in || (info.st_size > 0 && !(text << in.rdbuf()))) {
        out.fault = shown + ": " + systemReason(errno ? errno : EIO);
        return out;
    }
    return parseOptionsText(text.str(), shown, programs);
}

std::vector<std::string> expandOptionsFiles(const std::vector<std::string>& args,
                                            const std::vector<std::string>& programs,
                                            std::string& error) {
    const std::string option = optionName(Option::options);
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string path;
        // The option as the last argument has no file to read and passes through unchanged.
        if (args[i] == option && i + 1 < args.size())
            path = args[++i];
        else if (args[i].rfind(option + "=", 0) == 0)
            path = args[i].substr(option.size() + 1);
        else {
            out.push_back(args[i]);
            continue;
        }
        const OptionsFile file = readOptionsFile(path, programs);
        if (!file.fault.empty()) {
            error = option + ": " + file.fault;
            return {};
        }
        // Refusing nested files keeps the expansion one level deep, so a file cannot lead back to
        // itself.
        for (const std::string& word : file.words)
            if (word == option || word.rfind(option + "=", 0) == 0) {
                error = option + ": " + escapedText(path, 255) + ": names another options file";
                return {};
            }
        out.insert(out.end(), file.words.begin(), file.words.end());
    }
    return out;
}

std::string commandLine(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& a : args) {
        // An empty argument is not plain: without quotes it would vanish from the line.
        const bool plain =
            !a.empty() &&
            a.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ"
                                "KLMNOPQRSTUVWXYZ0123456789-_.,:/=+%@") == std::string::npos;
        std::string quoted = "'";
        // it's becomes 'it'\''s': the quote closes, an escaped quote follows, and the quote opens
        // again.
        for (char c : a)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        quoted += "'";
        line += (line.empty() ? "" : " ") + (plain ? a : quoted);
    }
    return line;
}

std::string optionsFileText(const std::string& program, const std::vector<std::string>& args) {
    return program + " " + commandLine(args) + "\n";
}
