// The request's room: curves over rpm, saved matches read as a shell splits words, and
// option words in both spellings.
#include "request/curve.h"
#include "request/option_words.h"
#include "request/options_file.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(file.error, c.error) << c.text;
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
        EXPECT_EQ(read.error, c.error) << c.words.front();
        if (c.error.empty()) {
            EXPECT_EQ(given, c.given) << c.words.front();
        }
    }
}
