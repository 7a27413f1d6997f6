// A sweep's rows search their turbine's edges (the boost the turbine drives, the
// compressor's ok band, where the map stops telling, the boost with the gate shut) from
// where the row before found them, in parallel on each map: what a row finds is what the
// same row finds alone, its searches started afresh at the asked boost; the table's marks
// are met only in the columns that say they carry them; each zone has its own colour
// and marker.
#include "request_args.h"
#include "rows/row_columns.h"
#include "rows/sweep.h"
#include "rows/zones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

PreparedMatch matchOf(std::vector<std::string> args) {
    const std::string examples = EXAMPLES_DIR;
    for (std::string& a : args)
        if (a.rfind("examples/", 0) == 0)
            a = examples + a.substr(8);
    PreparedMatch prepared = matchFromArgs(args);
    EXPECT_FALSE(isFault(prepared.fault)) << describe(prepared.fault);
    return prepared;
}

SweepTable rowsOf(const std::vector<std::string>& args) {
    const PreparedMatch prepared = matchOf(args);
    return computeSweep(prepared.used, prepared.maps);
}

// The same number, NaN for NaN.
bool same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

TEST(RowSearch, EachRowFindsWhatItFindsAlone) {
    // A 2.5 L engine whose asked boost both maps' surge cuts short at low speeds, the
    // small map's speed limit at the top.
    std::istringstream words("--cc 2500 --ve 2000:85,4500:98,7000:92 --psi 2500:5,4000:20,7000:18 "
                             "--temp-c 25 --turbo-eff map --inter-eff 70 --drop-psi 1.5 "
                             "--afr 12.5 --bsfc 0.55");
    const std::vector<std::string> engine{std::istream_iterator<std::string>(words), {}};
    const std::vector<std::vector<std::string>> turbos = {
        {"--map", "examples/small-compressor.csv", "--map", "examples/large-compressor.csv",
         "--turbine", "examples/turbine.csv"},
        {"--map", "examples/bench-compressor.txt", "--turbine", "examples/turbine.csv"},
        {"--map", "examples/bench-compressor.txt", "--turbine", "examples/vnt-turbine.txt",
         "--vane", "solve"},
    };
    for (const std::vector<std::string>& turbo : turbos) {
        std::vector<std::string> args = engine;
        args.insert(args.end(), turbo.begin(), turbo.end());
        args.insert(args.end(), {"--rpm", "2000:7000:100"});
        const PreparedMatch prepared = matchOf(args);
        const SweepRequest& whole = prepared.used;
        const SweepTable table = computeSweep(whole, prepared.maps);
        ASSERT_EQ(table.rows.size(), whole.speeds.size() * prepared.maps.compressors.size());
        int gateShut = 0, reachable = 0; // rows where the search found an edge
        for (const SweepRow& row : table.rows) {
            SweepRequest alone = whole;
            alone.speeds = {row.inputs.rpm};
            const SweepTable one = computeSweep(alone, prepared.maps);
            const SweepRow& single = one.rows[row.line];
            const std::string where = row.mapName + " at " + std::to_string(row.inputs.rpm);
            EXPECT_TRUE(same(row.turbine.gateShutPsi, single.turbine.gateShutPsi)) << where;
            EXPECT_EQ(row.turbine.gateShutLimit, single.turbine.gateShutLimit) << where;
            EXPECT_TRUE(same(row.turbine.reachablePsi, single.turbine.reachablePsi)) << where;
            EXPECT_TRUE(same(row.turbine.vane, single.turbine.vane)) << where;
            gateShut += std::isfinite(row.turbine.gateShutPsi) && row.turbine.gateShutPsi > 0;
            reachable += row.turbine.reachablePsi != row.match.air.boostPsi;
        }
        EXPECT_GT(gateShut, 0) << turbo[1];  // the searches had edges to find
        EXPECT_GT(reachable, 0) << turbo[1]; // and rows short of the asked boost
    }
}

// The table's marks are looked for only in the columns that say they may carry one: no
// other column's cell carries a mark, for jobs that give each kind of mark.
TEST(RowColumns, EveryColumnWhoseCellsCarryAMarkSaysSo) {
    const std::vector<std::string> engine = {"--cc",        "2000", "--rpm",       "1000:7000:250",
                                             "--ve",        "90",   "--temp-c",    "25",
                                             "--inter-eff", "70",   "--afr",       "12",
                                             "--bsfc",      "0.55", "--turbo-eff", "map"};
    const std::vector<std::vector<std::string>> jobs = {
        {"--psi", "2000:6,3500:18,7000:17", "--map", "examples/bench-compressor.txt"},
        {"--psi", "2000:6,3500:18,7000:17", "--map", "examples/small-compressor.csv", "--map",
         "examples/large-compressor.csv"},
        {"--target-hp", "60", "--map", "examples/small-compressor.csv"}};
    std::set<std::string> seen;
    for (const std::vector<std::string>& job : jobs) {
        std::vector<std::string> args = engine;
        args.insert(args.end(), job.begin(), job.end());
        const SweepTable table = rowsOf(args);
        for (const SweepRow& row : table.rows)
            for (const RowColumn& column : rowColumns()) {
                const std::string mark = cellOf(column, row).tableMark;
                if (mark.empty())
                    continue;
                seen.insert(mark);
                EXPECT_TRUE(column.marked) << column.name << " carries " << mark;
            }
    }
    // Each kind of mark but the unsettled one (rare) was met.
    EXPECT_EQ(seen, (std::set<std::string>{standInMark, extrapolatedMark, noBoostMark}));
}

// Zones read apart by colour-blind eyes and in grey: each zone's colour is one of the
// Okabe-Ito palette's eight, and no two zones of a table share a colour or a marker.
TEST(Zones, EachZoneHasAColourAndAMarkerOfItsOwn) {
    const std::set<std::string> okabeIto = {"#000000", "#e69f00", "#56b4e9", "#009e73",
                                            "#f0e442", "#0072b2", "#d55e00", "#cc79a7"};
    auto check = [&](const auto& zones) {
        std::set<std::string> colours;
        std::set<MarkerShape> shapes;
        for (const auto& zone : zones) {
            EXPECT_EQ(okabeIto.count(zone.colour), 1u) << zone.name;
            colours.insert(zone.colour);
            shapes.insert(zone.shape);
        }
        EXPECT_EQ(colours.size(), zones.size());
        EXPECT_EQ(shapes.size(), zones.size());
    };
    check(compressorZones());
    check(turbineZones());
}
