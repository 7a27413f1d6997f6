// The request's room: curves over rpm, saved matches read as a shell splits words, and
// option words in both spellings.
#include "output/help.h"
#include "request/curve.h"
#include "request/option_words.h"
#include "request/options_file.h"
#include "request/request.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

Curve curveOf(const std::string& text) {
    Curve c;
    EXPECT_EQ(parseCurve(text, c), "") << text;
    return c;
}

} // namespace

TEST(Curve, InterpolatesBetweenAndHoldsOutsideThePoints) {
    const Curve ve = curveOf("2000:85,4500:98,7000:92");
    const struct {
        double rpm, expected;
    } cases[] = {
        {1000, 85}, {2000, 85}, {3250, 91.5}, {4500, 98},
        {5750, 95}, {7000, 92}, {9000, 92},   {2000 + 2500.0 / 13, 86},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ve.at(c.rpm), c.expected) << c.rpm;
    const Curve flat = curveOf("17.5");
    EXPECT_TRUE(flat.isConstant());
    EXPECT_EQ(flat.at(1), 17.5);
    EXPECT_EQ(flat.at(1e6), 17.5);
}

TEST(Curve, BadCurvesSayWhy) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"3000:90,2000:95", "the speeds must rise from point to point"},
        {"2000:90,2000:95", "the speed 2000 is given twice"},
        {"2000:,3000:95", "the point \"2000:\" has no value"},
        {"2000:90,3000", "the point \"3000\" is not RPM:VALUE"},
        {"2000:90,", "the point \"\" is not RPM:VALUE"},
        {":90", "the point \":90\" has no engine speed above 0"},
        {"0:90", "the point \"0:90\" has no engine speed above 0"},
        {"2000:9x", "the point \"2000:9x\" has no value"},
        {"abc", "not a number"},
        {"", "not a number"},
    };
    for (const auto& c : cases) {
        Curve curve;
        EXPECT_EQ(parseCurve(c.text, curve), c.why) << c.text;
    }
}

// A saved match is read as a shell reads a command line.
TEST(OptionsFile, WordsAsAShellSplitsThem) {
    const struct {
        std::string text;
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {"brenvik-sweep --cc 2000 --rpm 3000\n", {"--cc", "2000", "--rpm", "3000"}, ""},
        {"brenvik-match --map 'my map'\\''s.csv'", {"--map", "my map's.csv"}, ""},
        {"--map \"a \\\"b\\\" c.csv\"", {"--map", "a \"b\" c.csv"}, ""},
        {"--map a\\ b.csv", {"--map", "a b.csv"}, ""},
        {"# a comment\n--cc 2000 \\\n  --rpm 3000 # after\r\n",
         {"--cc", "2000", "--rpm", "3000"},
         ""},
        {"\xEF\xBB\xBF--cc 1", {"--cc", "1"}, ""},
        {"--ve ''", {"--ve", ""}, ""},
        {"", {}, ""},
        {"--cc 2000\n--map 'open", {}, "m.brenvik:2: the single quote opened here is never closed"},
        {"--map \"x\n\n", {}, "m.brenvik:1: the double quote opened here is never closed"},
        {std::string("--cc\0 1", 7), {}, "m.brenvik:1: a binary file, not a saved match"},
    };
    for (const auto& c : cases) {
        const OptionsFile file =
            parseOptionsText(c.text, "m.brenvik", {"brenvik-sweep", "brenvik-match"});
        EXPECT_EQ(file.words, c.words) << c.text;
        EXPECT_EQ(file.fault, c.error) << c.text;
    }
    // What is saved reads back as the same words.
    const std::vector<std::string> args = {
        "--map", "it's a \"map\" $HOME\\x.csv", "--ve", "", "--psi", "2500:5,4000:18"};
    EXPECT_EQ(
        parseOptionsText(optionsFileText("brenvik-sweep", args), "m", {"brenvik-sweep"}).words,
        args);
}

TEST(OptionWords, BothSpellingsOfAValueReadAlikeAndAFlagTakesNone) {
    struct Case {
        std::vector<std::string> words;
        std::vector<std::pair<std::string, std::string>> given;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--cc", "2000", "--rpm=3000"}, {{"--cc", "2000"}, {"--rpm", "3000"}}, ""},
        {{"-h"}, {{"--help", ""}}, ""},
        {{"--csv", "--all"}, {{"--csv", ""}, {"--all", ""}}, ""},
        // Each occurrence kept in order, so that the request names one given twice.
        {{"--cc", "1", "--cc", "2"}, {{"--cc", "1"}, {"--cc", "2"}}, ""},
        // A word of no option is kept by name, for the request to refuse.
        {{"--cc", "1", "--nope"}, {{"--cc", "1"}, {"--nope", ""}}, ""},
        // A flag's value would switch it on whatever it says.
        {{"--csv=false"},
         {},
         "--csv \"false\": a flag takes no value; leave it out to switch it off"},
        {{"--cc", "1", "--overlay=no"},
         {},
         "--overlay \"no\": a flag takes no value; leave it out to switch it off"},
        // A value option's value is a value, even spelled like a flag.
        {{"--map", "--csv=x"}, {{"--map", "--csv=x"}}, ""},
    };
    for (const Case& c : cases) {
        const OptionWords read = readOptionWords(c.words);
        std::vector<std::pair<std::string, std::string>> given;
        for (const GivenOption& g : read.given)
            given.push_back({g.name, g.text});
        EXPECT_EQ(read.fault, c.error) << c.words.front();
        if (c.error.empty()) {
            EXPECT_EQ(given, c.given) << c.words.front();
        }
    }
}

// What an option needs beside it comes from its entry in the option table: one of several,
// every one, or only where it is given a word of its own ("map", "log").
TEST(OptionNeeds, EachOptionSaysWhatItLacks) {
    const std::vector<std::string> engine = {"--cc",     "2000", "--rpm",       "3000",
                                             "--ve",     "90",   "--psi",       "10",
                                             "--temp-c", "25",   "--turbo-eff", "70"};
    const struct {
        std::vector<std::string> more;
        std::string fault;
    } cases[] = {
        {{"--turbo-eff", "map"}, "--turbo-eff \"map\": needs --map"},
        {{"--map", "m.csv", "--turbo-eff", "map"}, ""},
        {{"--ve", "log"}, "--ve \"log\": needs --log"},
        {{"--target-hp", "200"}, "--target-hp \"200\": needs --afr and --bsfc"},
        {{"--target-hp", "200", "--afr", "12"},
         "--bsfc: missing, power needs both --afr and --bsfc"},
        {{"--egt-f", "1500"}, "--egt-f \"1500\": needs --turbine-eff or --turbine"},
        {{"--egt-f", "1500", "--turbine-eff", "65", "--afr", "12", "--bsfc", "0.5"}, ""},
        {{"--turbine-eff", "map", "--afr", "12", "--bsfc", "0.5"},
         "--turbine-eff \"map\": needs --turbine"},
        {{"--turbine-eff", "65"},
         "--turbine-eff \"65\": needs --afr: the exhaust is the air and its fuel"},
        {{"--turbine-eff-factor", "log", "--turbine", "t.csv", "--afr", "12", "--bsfc", "0.5"},
         "--turbine-eff-factor \"log\": needs --log"},
        {{"--inertia", "1e-4"}, "--inertia \"1e-4\": needs --spool-at or --ramp"},
        {{"--spool-at", "3000", "--map", "m.csv", "--afr", "12", "--bsfc", "0.5"},
         "--spool-at \"3000\": needs --turbine: the turbine's flow fills and empties the exhaust "
         "manifold"},
        {{"--overlay"}, "--overlay: needs --map"},
        {{"--size", "800x600"}, "--size \"800x600\": needs --svg or --png"},
        {{"--size", "800x600", "--png", "p.png"}, ""},
    };
    for (const auto& c : cases) {
        // An option of the engine's given again takes its place; a boost target, the boost's.
        std::vector<std::string> args = engine;
        for (size_t i = 0; i < c.more.size(); ++i) {
            const bool flag = c.more[i] == "--overlay";
            std::string name = c.more[i] == "--target-hp" ? "--psi" : c.more[i];
            const auto at = std::find(args.begin(), args.end(), name);
            if (at != args.end() && !flag) {
                *at = c.more[i];
                *(at + 1) = c.more[++i];
            } else {
                args.push_back(c.more[i]);
                if (!flag)
                    args.push_back(c.more[++i]);
            }
        }
        const RequestRead read = readRequest(readOptionWords(args).given);
        EXPECT_EQ(describe(read.fault), c.fault) << c.more.front();
    }
}

// A word an option takes instead of a value is the option table's, and so is its help's
// "needs": the help names what each option needs, as the check says it.
TEST(OptionNeeds, WordsAndNeedsComeFromTheTable) {
    const OptionEntry& vane = optionEntry(Option::vane);
    ASSERT_NE(wordOf(vane, "solve"), nullptr);
    EXPECT_EQ(wordOf(vane, "0.5"), nullptr);
    SweepRequest solved;
    wordOf(vane, "solve")->apply(solved);
    EXPECT_TRUE(solved.turbine.vaneSolved);
    EXPECT_TRUE(solved.turbine.defaults.everyVane);
    const OptionEntry& spoolAt = optionEntry(Option::spoolAt);
    ASSERT_EQ(spoolAt.needs.size(), 3u);
    EXPECT_EQ(needText(spoolAt.needs[2]), "needs --afr: the exhaust is the air and its fuel");
    // The help, its lines joined, says every need of every option as the check says it.
    std::string help;
    for (const char c : optionsHelpText())
        if (!(std::isspace(static_cast<unsigned char>(c)) && !help.empty() && help.back() == ' '))
            help += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    for (const OptionEntry& entry : optionTable())
        for (const OptionNeed& need : entry.needs)
            EXPECT_NE(help.find(needText(need)), std::string::npos) << entry.name;
}

namespace {

std::string manualText(const std::string& name) {
    std::ifstream in(std::string(DESKTOP_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The manual's escaped hyphens, "\-\-cc", read as the option they spell.
    std::string out = text.str();
    for (size_t at; (at = out.find("\\-")) != std::string::npos;)
        out.erase(at, 1);
    return out;
}

// Every "--name" in the text.
std::set<std::string> optionWordsIn(const std::string& text) {
    std::set<std::string> names;
    const std::regex word("--[a-z][a-z0-9-]*[a-z0-9]");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
         it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    return names;
}

std::set<std::string> tableNames() {
    std::set<std::string> names;
    for (const OptionEntry& entry : optionTable())
        names.insert(entry.name);
    return names;
}

} // namespace

// brenvik-sweep's manual describes every option of the table, each under a heading of the
// OPTIONS section, and names none the table lacks.
TEST(Manuals, TheSweepsManualDescribesEveryOptionOfTheTableAndNoOther) {
    const std::string manual = manualText("brenvik-sweep.1");
    ASSERT_NE(manual.find(".SH OPTIONS"), std::string::npos);
    const size_t from = manual.find(".SH OPTIONS");
    const std::string options = manual.substr(from, manual.find("\n.SH ", from + 1) - from);
    std::set<std::string> headed;
    std::istringstream lines(options);
    for (std::string line, tag; std::getline(lines, line);)
        if ((line == ".TP" || line == ".TQ") && std::getline(lines, tag))
            for (const std::string& name : optionWordsIn(tag))
                headed.insert(name);
    for (const std::string& name : tableNames())
        EXPECT_EQ(headed.count(name), 1u) << name << " has no heading in brenvik-sweep.1";
    for (const std::string& name : optionWordsIn(manual))
        EXPECT_EQ(tableNames().count(name), 1u) << "brenvik-sweep.1 names " << name;
}

// brenvik-match's manual names its own options (help and version, which print without a
// window), sends the reader to brenvik-sweep's for the rest, and names no option the
// table lacks.
TEST(Manuals, TheMatchManualNamesItsOwnAndReferToTheSweepsForTheRest) {
    const std::string manual = manualText("brenvik-match.1");
    const std::set<std::string> named = optionWordsIn(manual);
    for (Option own : {Option::help, Option::version})
        EXPECT_EQ(named.count(optionName(own)), 1u) << optionName(own);
    EXPECT_NE(manual.find(".BR brenvik-sweep (1)"), std::string::npos);
    for (const std::string& name : named)
        EXPECT_EQ(tableNames().count(name), 1u) << "brenvik-match.1 names " << name;
}
