#include "request/option_words.h"

#include "request/options.h"
#include "text_and_files/text.h"

#include <CLI/CLI.hpp>

#include <map>

namespace {

const size_t longestQuotedWord = 200;

// A flag written with a value ("--csv=false") would switch the flag on whatever the
// value says: refused with the flag's name. A value option's own value is passed over.
std::string flagGivenValue(const std::vector<std::string>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        const size_t equals = word.find('=');
        const bool joined = word.rfind("--", 0) == 0 && equals != std::string::npos;
        const OptionEntry* entry = findOption(joined ? word.substr(0, equals) : word);
        if (!entry)
            continue;
        if (entry->kind != ValueKind::none && !joined)
            ++i;
        else if (entry->kind == ValueKind::none && joined)
            return std::string(entry->name) + " " + quotedForMessage(word.substr(equals + 1)) +
                   ": a flag takes no value; leave it out to switch it off";
    }
    return "";
}

} // namespace

OptionWords readOptionWords(const std::vector<std::string>& words) {
    OptionWords result;
    result.fault = flagGivenValue(words);
    if (!result.fault.empty())
        return result;
    CLI::App app{"options"};
    app.set_help_flag();
    app.allow_windows_style_options(false);
    app.allow_extras(true);
    // Every occurrence is kept, so that one given twice is named with its text.
    std::map<std::string, std::vector<std::string>> texts;
    std::map<std::string, bool> flags;
    for (const OptionEntry& s : optionTable()) {
        const std::string name = s.name;
        if (s.kind == ValueKind::none)
            app.add_flag(s.option == Option::help ? "-h," + name : name, flags[name])
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        else
            app.add_option(name, texts[name])->allow_extra_args(false)->expected(1)->take_all();
    }
    try {
        // CLI11 takes the words last first.
        std::vector<std::string> reversed(words.rbegin(), words.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // The message may hold a word: shown escaped.
        result.fault = escapedText(e.what(), longestQuotedWord);
        return result;
    }
    std::map<std::string, size_t> seen;
    for (const CLI::Option* o : app.parse_order()) {
        const std::string name = o->get_name();
        const size_t n = seen[name]++;
        const std::vector<std::string>& given = texts[name];
        result.given.push_back({name, n < given.size() ? given[n] : ""});
    }
    for (const std::string& extra : app.remaining())
        result.given.push_back({extra, ""});
    return result;
}
