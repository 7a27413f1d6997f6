// The sweep's curves and the general charge-air calculation behind it. Expected
// figures come from an independent restatement of the documented formulas in Python
// (tests/sweep_figures.py), so they are compared to a relative 1e-12: the order of
// the operations differs.
#include "boost_solve.h"
#include "charge_air.h"
#include "pictures/plot_labels.h"
#include "request/curve.h"
#include "request/option_words.h"
#include "request/options_file.h"
#include "text_and_files/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

Curve curveOf(const std::string& text) {
    Curve c;
    EXPECT_EQ(parseCurve(text, c), "") << text;
    return c;
}

void expectClose(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-12 * std::fabs(expected)) << what;
}

// 2000 cc at 6000 rpm, 90 %, 10 psi, 25 C, 70 % and 70 %, 1 psi lost.
ChargeAirInputs tenPsi() {
    ChargeAirInputs in;
    in.displacementUnit = DisplacementUnit::cc;
    in.displacement = 2000;
    in.rpm = 6000;
    in.volEff = 90;
    in.boostUnit = BoostUnit::psi;
    in.boost = 10;
    in.airTempUnit = TemperatureUnit::c;
    in.airTemp = 25;
    in.turboEff = 70;
    in.interEff = 70;
    in.dropUnit = PressureUnit::psi;
    in.drop = 1;
    return in;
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

TEST(ChargeAir, AltitudeLowersTheInletAndRaisesThePressureRatio) {
    EXPECT_NEAR(pressureAtAltitudeFt(5000), 12.231184091391526, 1e-13);
    EXPECT_EQ(pressureAtAltitudeFt(0), 14.7);
    ChargeAirInputs in = tenPsi();
    in.ambientPsia = pressureAtAltitudeFt(5000);
    const ChargeAir air = computeChargeAir(in);
    expectClose(air.pressureRatio, 1.8175823309730197, "pressure ratio");
    expectClose(air.engineMassFlow, 18.861354997504048, "mass flow");
    expectClose(air.correctedFlow, 21.353422136460278, "corrected flow");
    expectClose(air.model.temp_before_intercooler.f, 218.33233774322838, "compressor outlet");
    expectClose(air.model.temp_after_intercooler.f, 119.39970132296853, "intercooler outlet");
    expectClose(air.outletPsia, 22.231184091391526, "outlet");

    const ChargeAir sea = computeChargeAir(tenPsi());
    expectClose(sea.pressureRatio, 1.6802721088435375, "sea-level ratio");
    expectClose(sea.engineMassFlow, 21.274610053392998, "sea-level flow");
    expectClose(sea.correctedFlow, 20.040445566599832, "sea-level corrected flow");
}

TEST(ChargeAir, InletLossRaisesThePressureRatio) {
    ChargeAirInputs in = tenPsi();
    in.inletLossPsi = 0.5;
    const ChargeAir air = computeChargeAir(in);
    expectClose(air.inletPsia, 14.2, "inlet");
    expectClose(air.pressureRatio, 1.73943661971831, "pressure ratio");
    expectClose(air.engineMassFlow, 21.177725212213975, "mass flow");
    expectClose(air.correctedFlow, 20.651617081122627, "corrected flow");
    EXPECT_GT(air.pressureRatio, computeChargeAir(tenPsi()).pressureRatio);
}

TEST(ChargeAir, TwoTurbosHalveTheFlowOfEach) {
    ChargeAirInputs in = tenPsi();
    const ChargeAir one = computeChargeAir(in);
    in.compressors = 2;
    const ChargeAir two = computeChargeAir(in);
    EXPECT_EQ(two.engineMassFlow, one.engineMassFlow);
    EXPECT_EQ(two.massFlow, one.massFlow / 2);
    EXPECT_EQ(two.correctedFlow, one.correctedFlow / 2);
    EXPECT_EQ(two.pressureRatio, one.pressureRatio);
}

TEST(ChargeAir, WithoutAnIntercoolerTheChargeLeavesAsHotAsTheCompressorMakesIt) {
    ChargeAirInputs in = tenPsi();
    in.interEff = 0;
    in.drop = 0;
    const ChargeAir air = computeChargeAir(in);
    EXPECT_EQ(air.model.temp_after_intercooler.f, air.model.temp_before_intercooler.f);
    expectClose(air.engineMassFlow, 19.31126220217572, "mass flow");
}

// At the standard atmosphere the model holds what the window's fields would store.
TEST(ChargeAir, StandardConditionsStoreTheBoostAsTheWindowDoes) {
    ChargeAirInputs in = tenPsi();
    in.boostUnit = BoostUnit::bar;
    in.boost = 0.7;
    in.dropUnit = PressureUnit::bar;
    in.drop = 0.1;
    const ChargeAir air = computeChargeAir(in);
    EXPECT_EQ(air.model.presRatio, 0.7 + 1);
    EXPECT_EQ(air.model.pres.bar, 0.7);
    EXPECT_EQ(air.model.pres_drop.bar, 0.1);
}

TEST(BoostSolve, FeedingTheSolvedBoostForwardGivesBackTheTarget) {
    for (double target : {11.0, 15.0, 25.0, 40.0}) {
        SCOPED_TRACE(target);
        ChargeAirInputs in = tenPsi();
        in.ambientPsia = pressureAtAltitudeFt(5000);
        in.inletLossPsi = 0.3;
        const BoostSolution solution = solveBoostForFlow(in, target);
        ASSERT_EQ(solution.outcome, BoostSolution::solved);
        in.boostUnit = BoostUnit::psi;
        in.boost = solution.result.boostPsi;
        const ChargeAir forward = computeChargeAir(in);
        EXPECT_NEAR(forward.engineMassFlow, target, 1e-4 * target);
        EXPECT_NEAR(solution.result.engineMassFlow, target, 1e-8 * target);
    }
}

TEST(BoostSolve, ATargetBeyondAPressureRatioOf6IsUnreachable) {
    const BoostSolution solution = solveBoostForFlow(tenPsi(), 500);
    EXPECT_EQ(solution.outcome, BoostSolution::unreachable);
    EXPECT_NEAR(solution.result.pressureRatio, highestSolvedRatio, 1e-12);
    // A target below the unboosted flow needs no boost.
    const BoostSolution none = solveBoostForFlow(tenPsi(), 1);
    EXPECT_EQ(none.outcome, BoostSolution::noBoostNeeded);
    EXPECT_EQ(none.result.boostPsi, 0);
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

// The table's fixed decimals; a number too wide for a table is marked, never cut.
TEST(TableText, FixedDecimalsAndNoNumberWiderThanTheTable) {
    const struct {
        double x;
        int decimals;
        const char* shown;
    } cases[] = {
        {-0.04, 1, "0.0"},
        {154567, -2, "154600"},
        {999999999.4, 0, "999999999"},
        {1e9, 0, "#########"},
        {-1e300, 1, "#########"},
        {1e308, -2, "#########"},
        {123456.789, 2, "123456.79"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixedNumber(c.x, c.decimals), c.shown) << c.x;
}

// Every figure with fixed decimals is printf's %.*f of it (its exact value rounded, a
// half to the even digit), with no sign on a value that rounds to zero: across the
// magnitudes a table shows, on the halves themselves and a step to either side of them.
TEST(TableText, FixedDecimalsAsPrintfRoundsThem) {
    auto printfs = [](double x, int decimals) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, x);
        std::string out = text;
        if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos)
            out.erase(0, 1);
        return out;
    };
    std::vector<double> values = {
        0,     -0.0,   0.5,   -0.5, 1.5,   2.5,         0.125,      0.375,  1.005,
        2.675, -2.675, 0.045, 1e-7, -1e-7, 999999999.5, 123456.785, 99.995, 0.0049999999999999999};
    // Halves at each decimal that a double holds exactly, and their neighbours.
    for (int decimals = 0; decimals <= 6; ++decimals)
        for (double k : {0.0, 1.0, 2.0, 7.0, 10.0, 12345.0, 99999.0}) {
            const double half = (k + 0.5) / std::pow(2.0, decimals);
            for (double x : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)})
                values.insert(values.end(), {x, -x});
        }
    std::mt19937_64 random(29);
    for (int i = 0; i < 200000; ++i) {
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<>(-8, 9)(random));
        values.push_back(std::uniform_real_distribution<>(-1, 1)(random) * magnitude);
    }
    for (double x : values)
        for (int decimals = 0; decimals <= 6; ++decimals) {
            if (std::fabs(x) >= tooWideForTable)
                continue;
            ASSERT_EQ(fixedNumber(x, decimals), printfs(x, decimals))
                << std::hexfloat << x << " to " << decimals;
        }
}

// A map's speed lines are labelled to the 100 rpm with the thousands set apart, in
// thousands where the long label would touch one already placed, and a line up or down
// where neither fits.
TEST(PlotLabels, SpeedLinesReadRoundedAndShortWhereCrowded) {
    const struct {
        double rpm;
        const char* full;
        const char* brief;
    } cases[] = {
        {50390.1, "50 400", "50k"},      {175000, "175 000", "175k"}, {999, "1 000", "1k"},
        {60000, "60 000", "60k"},        {149951, "150 000", "150k"}, {500, "500", "1k"},
        {1234567, "1 234 600", "1235k"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(speedLineLabel(c.rpm, 100, 100, 10, {}).text, c.full) << c.rpm;
        // A label already where the long one would end, clear of the short one.
        const double briefEnd = textBox(100, 100, c.brief, 10, false).x1;
        const std::vector<LabelBox> crowded = {{briefEnd + 1, 80, briefEnd + 200, 120}};
        const LineLabel brief = speedLineLabel(c.rpm, 100, 100, 10, crowded);
        EXPECT_EQ(brief.text, c.brief) << c.rpm;
        EXPECT_EQ(brief.baseline, 100);
        EXPECT_LT(brief.box.x1 - brief.box.x0, textBox(100, 100, c.full, 10, false).x1 - 100 + 1e-9)
            << c.rpm;
        // One where either would start: the long one, a line up.
        const LineLabel moved = speedLineLabel(c.rpm, 100, 100, 10, {{99, 95, 105, 101}});
        EXPECT_EQ(moved.text, c.full) << c.rpm;
        EXPECT_EQ(moved.baseline, 90) << c.rpm;
        EXPECT_EQ(moved.x, 100);
        // Covered on every line it may take (a legend over the line's end): no label.
        const LineLabel none = speedLineLabel(c.rpm, 100, 100, 10, {{99, 50, 300, 150}});
        EXPECT_EQ(none.text, "") << c.rpm;
    }
}

// Labels placed together among thousands of boxes (a log's points, a legend, boxes far
// off or not finite) land where each placed alone, testing every box in turn, lands.
TEST(PlotLabels, LabelsPlacedTogetherLandWhereEachAloneWould) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, 800), size(0, 12), jitter(-3, 3);
    for (int round = 0; round < 20; ++round) {
        std::vector<LabelBox> taken;
        // A logged pull: thousands of small boxes close together along a curve.
        for (int i = 0; i < 3000; ++i) {
            const double x = 100 + i * 0.2 + jitter(random), y = 500 - i * 0.1 + jitter(random);
            taken.push_back({x - 5, y - 5, x + 5, y + 5});
        }
        for (int i = 0; i < 200; ++i) {
            const double x = at(random), y = at(random);
            taken.push_back({x, y, x + size(random), y + size(random)});
        }
        taken.push_back({600, 40, 780, 200}); // a legend
        if (round % 2)                        // far off: every box in one cell
            taken.push_back({1e12, 1e12, 1e12 + 5, 1e12 + 5});
        taken.push_back({NAN, 10, NAN, 20});
        taken.push_back({-INFINITY, 300, INFINITY, 302}); // across the chart
        std::vector<LabelAsk> asks;
        for (int i = 0; i < 30; ++i) {
            std::vector<std::pair<double, double>> spots;
            for (int s = 0; s < 40; ++s)
                spots.push_back({at(random), at(random)});
            std::sort(spots.begin(), spots.end(),
                      [](const auto& a, const auto& b) { return a.second < b.second; });
            asks.push_back(
                i % 3 == 0
                    ? speedLineAsk(1000 * at(random), at(random), at(random), "#666666")
                    : LabelAsk{std::to_string(i) + "%", "#000000", spots, 11, i % 2 == 0, NAN});
        }
        std::vector<LabelBox> alone = taken, together = taken;
        std::vector<DrawnText> each;
        for (const LabelAsk& ask : asks)
            each.push_back(placeLabel(ask, alone));
        const std::vector<DrawnText> all = placeLabels(asks, together);
        ASSERT_EQ(all.size(), each.size());
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i].text, each[i].text) << round << " " << i;
            EXPECT_EQ(all[i].x, each[i].x) << round << " " << i;
            EXPECT_EQ(all[i].baseline, each[i].baseline) << round << " " << i;
        }
        ASSERT_EQ(together.size(), alone.size());
        // The boxes stood in the way: some labels moved off their first spot.
        size_t moved = 0;
        for (size_t i = 0; i < asks.size(); ++i)
            moved += each[i].x != asks[i].spots.front().first ||
                     each[i].baseline != asks[i].spots.front().second;
        EXPECT_GT(moved, 3u) << round;
    }
}

// An rpm label keeps off a map's line where one of its places is clear of it, and where
// none is, takes the first place clear of the boxes, as without the line.
TEST(PlotLabels, SpeedLabelsKeepOffTheSurgeLineWhereTheyCan) {
    const SpeedMarker marker{200, 200, 4000};
    const std::string text = speedLabelText(4000);
    const LabelBox above = textBox(200, 190, text, speedLabelFontSize, true);
    const LabelBox below = textBox(200, 210 + speedLabelFontSize, text, speedLabelFontSize, true);
    // A surge line rising right through the place above the marker, left of it below.
    const double aboveMiddleY = (above.y0 + above.y1) / 2;
    const std::vector<LabelBox> steep =
        boxesAlong({{150, 260}, {above.x0 + 5, aboveMiddleY}, {above.x0 + 15, 100}}, 1.5, 4);
    ASSERT_FALSE(isClear(above, steep));
    ASSERT_TRUE(isClear(below, steep));
    const struct {
        const char* what;
        std::vector<LabelBox> lines;
        double baseline;
    } cases[] = {
        {"no line", {}, 190},
        {"a line through the place above", steep, 210 + speedLabelFontSize},
        // Across every place: the first, as though there were no line.
        {"a line across them all", boxesAlong({{0, 100}, {400, 300}}, 400, 4), 190},
    };
    for (const auto& c : cases) {
        const std::vector<PlacedLabel> placed = placeSpeedLabels({marker}, {}, c.lines);
        ASSERT_EQ(placed.size(), 1u) << c.what;
        EXPECT_EQ(placed[0].x, 200) << c.what;
        EXPECT_EQ(placed[0].baseline, c.baseline) << c.what;
    }
}

// Boxes along a line cover every point of it, each no longer than asked, and a segment
// with no number or too long for any chart gives none.
TEST(PlotLabels, BoxesAlongALineCoverItInShortPieces) {
    const std::vector<std::pair<double, double>> line = {{10, 10}, {110, 60}, {110, 160}};
    const std::vector<LabelBox> boxes = boxesAlong(line, 1.5, 4);
    for (const LabelBox& b : boxes) {
        EXPECT_LE(std::hypot(b.x1 - b.x0 - 3, b.y1 - b.y0 - 3), 4 + 1e-9);
    }
    for (double t = 0; t <= 1; t += 0.001) {
        const LabelBox first{10 + 100 * t, 10 + 50 * t, 10 + 100 * t, 10 + 50 * t};
        const LabelBox second{110, 60 + 100 * t, 110, 60 + 100 * t};
        EXPECT_FALSE(isClear(first, boxes)) << t;
        EXPECT_FALSE(isClear(second, boxes)) << t;
    }
    EXPECT_TRUE(boxesAlong({{0, 0}, {NAN, 5}}, 1.5, 4).empty());
    EXPECT_TRUE(boxesAlong({{0, 0}, {1e12, 5}}, 1.5, 4).empty());
    EXPECT_TRUE(boxesAlong({{0, 0}}, 1.5, 4).empty());
}
