/*
 * Has CLI11 parse the arguments against the option table, then rebuilds the sequence in which the
 * options came by pairing each parsed occurrence with its text.
 */
#include "command_line.h"

#include "text.h"

#include <CLI/CLI.hpp>

#include <map>

CommandLine readCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    CLI::App app{"brenvik-sweep"};
    // Drops the library's own help flag, so that the table's help entry is parsed like its other
    // flags.
    app.set_help_flag();
    app.allow_windows_style_options(false);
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
        // CLI11 takes a vector of arguments last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // The message may hold an argument: shown escaped.
        result.error = escapedText(e.what(), 200);
        return result;
    }
    std::map<std::string, size_t> seen;
    for (const CLI::Option* o : app.parse_order()) {
        const std::string name = o->get_name();
        // Counts the earlier uses of this name: the second --rpm takes given[1], while a flag has
        // no texts and gets an empty one.
        const size_t n = seen[name]++;
        const std::vector<std::string>& given = texts[name];
        result.given.push_back({name, n < given.size() ? given[n] : ""});
    }
    return result;
}
