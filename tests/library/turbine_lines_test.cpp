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

// The map without its line `i`, read at that line's speed and measured ratios.
HeldOut holdOut(const TurbineMap& map, size_t i) {
    TurbineMap without = map;
    without.lines.erase(without.lines.begin() + long(i));
    sortTurbineMap(without);
    HeldOut worst;
    const TurbineLine& line = map.lines[i];
    for (const TurbinePoint& p : line.points) {
        const TurbineReading r = readTurbine(without, line.speed, p.ratio);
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

// Every line of every vane position held out and read from the others: a line with lines
// on both sides within `middle` (and `mostMiddle` on its efficiency save `missesAllowed`
// lines), the lowest and highest within `edge`. The figures are printed.
void checkHeldOut(const std::string& path, Aim middle, double mostMiddle, int missesAllowed,
                  Aim edge) {
    TurbineFileDefaults defaults;
    defaults.everyVane = true;
    const TurbineMapLoad load = loadTurbineFile(path, defaults);
    ASSERT_EQ(load.fault, "");
    int compared = 0, misses = 0;
    for (size_t v = 0; v < load.vanes.maps.size(); ++v) {
        const TurbineMap& map = load.vanes.maps[v];
        if (map.lines.size() < 3)
            continue; // two lines: either held out leaves one, no speed to read between
        for (size_t i = 0; i < map.lines.size(); ++i) {
            const bool atEdge = i == 0 || i + 1 == map.lines.size();
            const HeldOut got = holdOut(map, i);
            std::printf("vane %g, line %.0f rpm: flow %.2f %%, efficiency %.2f points%s\n",
                        load.vanes.positions[v], map.lines[i].speed, got.flowErrorPct,
                        got.efficiencyErrorPts, atEdge ? " (lowest or highest)" : "");
            const Aim aim = atEdge ? edge : middle;
            EXPECT_LE(got.flowErrorPct, aim.flowPct) << map.lines[i].speed;
            EXPECT_LE(got.efficiencyErrorPts, aim.efficiencyPts) << map.lines[i].speed;
            if (!atEdge && got.efficiencyErrorPts > mostMiddle)
                ++misses;
            ++compared;
        }
    }
    EXPECT_LE(misses, missesAllowed);
    EXPECT_GT(compared, 20);
}

} // namespace

// On the bench's variable-vane table (six positions, 33 lines): between lines within 3 %
// in flow everywhere and 3 points in efficiency save the lines just under a short top
// line; the lowest and highest lines, read from their one neighbour, within 11 %.
TEST(TurbineLines, AHeldOutLineIsPredictedOnARealBenchTable) {
    checkHeldOut(REAL_TABLES_DIR "/gt35-vnt-turbine.txt", {3, 4.5}, 3, 4, {11, 11});
}
