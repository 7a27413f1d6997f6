/*
 * Reads a map file into memory and breaks it into numbered lines, with comments and blank lines
 * dropped and reference lines set apart. The numbers count every line of the file, skipped ones
 * too, so messages can point at the right place. The reading step returns an empty string on
 * success and fills its output only then.
 */
#include "map_text.h"

#include "text.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

const long long largestFile = 10LL * 1024 * 1024;
const char* const byteOrderMark = "\xEF\xBB\xBF";

// A cell without the blanks and quotes around it.
std::string cellText(const std::string& raw) {
    std::string s = trimmed(raw);
    // One pair of quotes is taken off, and blanks inside it are kept. The size test stops a lone
    // quote from counting as both ends.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return s;
}

bool isComment(const std::string& text) {
    return trimmed(text).rfind("#", 0) == 0;
}

// A row of nothing but commas, as spreadsheets leave behind, is blank too.
bool isBlank(const std::string& text) {
    for (const std::string& c : csvCells(text))
        if (!c.empty())
            return false;
    return true;
}

// "# reference: 298 K, 1 bar"
bool referenceLine(const std::string& text, std::string& rest) {
    std::string t = trimmed(text);
    if (t.rfind("#", 0) != 0)
        return false;
    t = trimmed(t.substr(1));
    if (lowerCase(t).rfind("reference:", 0) != 0)
        return false;
    // 10 is the length of "reference:".
    rest = trimmed(t.substr(10));
    return true;
}

} // namespace

std::vector<std::string> csvCells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ','))
        out.push_back(cellText(cell));
    // getline yields no cell after a final comma, so it is added here: "a,b," has three cells.
    if (!line.empty() && line.back() == ',')
        out.push_back("");
    return out;
}

MapText splitMapText(const std::string& text) {
    MapText split;
    // A spreadsheet's "CSV UTF-8" starts with a byte-order mark.
    std::istringstream in(text.compare(0, 3, byteOrderMark) == 0 ? text.substr(3) : text);
    std::string raw;
    while (std::getline(in, raw)) {
        ++split.lastLine;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        std::string reference;
        // Must come before the comment test, which a reference line would also meet.
        if (referenceLine(raw, reference))
            split.references.push_back({split.lastLine, reference});
        else if (!isComment(raw) && !isBlank(raw))
            split.lines.push_back({split.lastLine, raw});
    }
    return split;
}

std::string readMapFile(const std::string& path, std::string& text) {
    const std::string shown = escapedText(path, 200);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return shown + ": " + systemReason(errno);
    if (S_ISDIR(info.st_mode))
        return shown + ": " + systemReason(EISDIR);
    if (!S_ISREG(info.st_mode))
        return shown + ": not a regular file";
    if (info.st_size > largestFile)
        return shown + ": larger than 10 MB";
    // Cleared so that an older error is not reported as the reason; if the stream sets none, a
    // general one stands in.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return shown + ": " + systemReason(errno ? errno : EACCES);
    std::ostringstream read;
    // Inserting an empty buffer sets the stream's fail bit, so an empty file skips the read and
    // gives empty text.
    if (info.st_size > 0 && !(read << in.rdbuf()))
        return shown + ": " + systemReason(errno ? errno : EIO);
    text = read.str();
    return "";
}
