// A turbine map read along and between its speed lines, checked against the lines a
// bench measured: each line held out in turn is predicted from the others.
#include "map_files/turbine_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct HeldOut {
    double flowErrorPct = 0; // the largest, over the line's measured ratios
    double efficiencyErrorPts = 0;
};

// The map without its line `i`, read at that line's speed and measured ratios, save
// those whose efficiency lies at or below `fillPct` (a tool's fill where it has none).
HeldOut holdOut(const TurbineMap& map, size_t i, double fillPct) {
    TurbineMap without = map;
    without.lines.erase(without.lines.begin() + long(i));
    sortTurbineMap(without);
    HeldOut worst;
    const TurbineLine& line = map.lines[i];
    for (const TurbinePoint& p : line.points) {
        if (p.efficiencyPct <= fillPct)
            continue;
        const TurbineReading r = readTurbine(without, line.speed, p.ratio);
        // No reading, by any rule, gives more than the best the map measured.
        EXPECT_LE(r.efficiencyPct, without.highestEfficiencyPct) << line.speed << " " << p.ratio;
        worst.flowErrorPct =
            std::max(worst.flowErrorPct, 100 * std::abs(r.correctedFlow / p.flow - 1));
        worst.efficiencyErrorPts =
            std::max(worst.efficiencyErrorPts, std::abs(r.efficiencyPct - p.efficiencyPct));
    }
    return worst;
}

struct Aim {
    double flowPct, efficiencyPts;
};

struct Tally {
    int compared = 0, middleMissed = 0, edgesMissed = 0, middleLines = 0;
    std::vector<double> middleEfficiencyErrors;
    int overMostMiddle(double most) const {
        return int(std::count_if(middleEfficiencyErrors.begin(), middleEfficiencyErrors.end(),
                                 [most](double e) { return e > most; }));
    }
};

// Every line of every vane position held out and read from the others (points whose
// efficiency is at or below `fillPct` left out), each printed, and the lines missing
// `middle` (lines on both sides) or `edge` (the lowest and highest) counted.
Tally heldOutTally(const std::string& path, Aim middle, Aim edge, double fillPct) {
    TurbineFileDefaults defaults;
    defaults.everyVane = true;
    // A maker's tool's files state no reference: the compressor's of the same turbo (a
    // held-out line's errors are shares, the same at any reference).
    defaults.hasReference = true;
    defaults.referenceRankine = 298 * 1.8;
    defaults.referencePsia = 100000 / 6894.757293168361;
    const TurbineMapLoad load = loadTurbineFile(path, defaults);
    EXPECT_EQ(load.fault, "");
    Tally tally;
    for (size_t v = 0; v < load.vanes.maps.size(); ++v) {
        const TurbineMap& map = load.vanes.maps[v];
        if (map.lines.size() < 3)
            continue; // two lines: either held out leaves one, no speed to read between
        for (size_t i = 0; i < map.lines.size(); ++i) {
            const bool atEdge = i == 0 || i + 1 == map.lines.size();
            const HeldOut got = holdOut(map, i, fillPct);
            std::printf("vane %g, line %.0f rpm: flow %.2f %%, efficiency %.2f points%s\n",
                        load.vanes.positions[v], map.lines[i].speed, got.flowErrorPct,
                        got.efficiencyErrorPts, atEdge ? " (lowest or highest)" : "");
            const Aim aim = atEdge ? edge : middle;
            const bool missed =
                got.flowErrorPct > aim.flowPct || got.efficiencyErrorPts > aim.efficiencyPts;
            (atEdge ? tally.edgesMissed : tally.middleMissed) += missed;
            if (!atEdge) {
                ++tally.middleLines;
                tally.middleEfficiencyErrors.push_back(got.efficiencyErrorPts);
            }
            ++tally.compared;
        }
    }
    return tally;
}

// Every line of every vane position held out and read from the others: a line with lines
// on both sides within `middle` (and `mostMiddle` on its efficiency save `missesAllowed`
// lines), the lowest and highest within `edge`. The figures are printed.
void checkHeldOut(const std::string& path, Aim middle, double mostMiddle, int missesAllowed,
                  Aim edge) {
    const Tally tally = heldOutTally(path, middle, edge, 0);
    EXPECT_EQ(tally.middleMissed, 0);
    EXPECT_EQ(tally.edgesMissed, 0);
    EXPECT_LE(tally.overMostMiddle(mostMiddle), missesAllowed);
    EXPECT_GT(tally.compared, 20);
}
} // namespace

// On the bench's variable-vane table (six positions, 33 lines): between lines within 3 %
// in flow everywhere and 3 points in efficiency save the lines just under a short top
// line; the lowest and highest lines, read from their one neighbour, within 11 %.
TEST(TurbineLines, AHeldOutLineIsPredictedOnARealBenchTable) {
    checkHeldOut(REAL_TABLES_DIR "/gt35-vnt-turbine.txt", {3, 4.5}, 3, 4, {11, 11});
}

// A maker's tool's files: a gridded map (vanes 0 to 1, some 20 lines each) and a sample
// whose lines the tool carried to a ratio of 16, both with fill values where they have no
// data (an efficiency of 1 %, or 6.1 %), left out of the comparison. Their low-speed lines
// near the fill are read far off: the share of lines between others within 3 % and 3
// points is held at what it is (two thirds, two fifths), every figure printed.
TEST(TurbineLines, MostHeldOutLinesOfAMakersGriddedMapMeetTheAims) {
    const Tally t = heldOutTally(REAL_TABLES_DIR "/t322-grid-turbine.txt", {3, 3}, {6, 5}, 1);
    EXPECT_GT(t.middleLines, 100);
    EXPECT_GE(t.middleLines - t.middleMissed, 0.6 * t.middleLines);
}

TEST(TurbineLines, HeldOutLinesOfAToolsSampleMeetTheAimsInPart) {
    const Tally t =
        heldOutTally(REAL_TABLES_DIR "/sample-vnt-turbine-plain.txt", {3, 3}, {6, 5}, 6.1025);
    EXPECT_GT(t.middleLines, 40);
    EXPECT_GE(t.middleLines - t.middleMissed, 0.4 * t.middleLines);
}
