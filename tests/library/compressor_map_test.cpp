// Compressor maps: reading the files, the geometry of a point on a map, and the
// efficiency read from the map and iterated with the point. The geometry runs on tiny
// hand-made maps whose answers are plain to see.
#include "map_files/gas_stand_table.h"
#include "map_files/map_file.h"
#include "map_match.h"
#include "pictures/extrapolated_shade.h"
#include "pictures/map_contours.h"
#include "pictures/picture.h"
#include "pictures/svg_parts.h"
#include "pictures/svg_plot.h"
#include "request_args.h"
#include "rows/limits.h"
#include "rows/zones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

std::vector<MapPoint> square(double flowFrom, double flowTo, double ratioFrom, double ratioTo) {
    return {{flowFrom, ratioFrom}, {flowTo, ratioFrom}, {flowTo, ratioTo}, {flowFrom, ratioTo}};
}

// Surge at flow 10 and choke at flow 30, from a ratio of 1 to 3; islands as nested
// squares about (20, 2); speed lines flat at ratios 1.5 and 2.5.
CompressorMap boxMap() {
    CompressorMap map;
    map.name = "box";
    map.surge = {{10, 1}, {10, 2}, {10, 3}};
    map.choke = {{30, 1}, {30, 3}};
    map.islands = {{70, square(14, 26, 1.4, 2.6)},
                   {60, square(12, 28, 1.2, 2.8)},
                   {80, square(16, 24, 1.6, 2.4)}};
    map.speedLines = {{200000, {{10, 2.5}, {30, 2.5}}, {}}, {100000, {{10, 1.5}, {30, 1.5}}, {}}};
    sortMap(map);
    return map;
}

MapLoad parse(const std::string& text) {
    return parseMapText(text, "m.csv", MapFileDefaults{});
}

const std::string header = "curve,corrected_flow_lb_min,pressure_ratio\n";
const std::string goodCurves = "surge,10,1.2\nsurge,12,2\nchoke,30,1.2\nchoke,28,2\n"
                               "eff 70,15,1.4\neff 70,20,1.4\neff 70,18,1.8\n";

} // namespace

TEST(MapGeometry, ZonesOnEachSideOfTheLines) {
    const CompressorMap map = boxMap();
    const struct {
        MapPoint point;
        MapZone zone;
    } cases[] = {
        {{9, 2}, MapZone::surge},        {{11, 2}, MapZone::ok},       {{10, 2}, MapZone::ok},
        {{10, 2.5}, MapZone::ok},        {{31, 2}, MapZone::choke},    {{30, 2}, MapZone::ok},
        {{20, 2.6}, MapZone::overspeed}, {{20, 3.5}, MapZone::offMap}, {{20, 0.9}, MapZone::offMap},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoneName(readMap(map, c.point).zone), std::string(zoneName(c.zone)))
            << c.point.flow << ", " << c.point.ratio;
}

TEST(MapGeometry, SurgeMarginIsTheFlowRightOfTheSurgeLine) {
    const CompressorMap map = boxMap();
    const MapReading right = readMap(map, {15, 2});
    ASSERT_TRUE(right.hasSurgeMargin);
    EXPECT_DOUBLE_EQ(right.surgeMarginPct, 50);
    EXPECT_DOUBLE_EQ(readMap(map, {8, 2}).surgeMarginPct, -20);
    EXPECT_DOUBLE_EQ(readMap(map, {10, 2}).surgeMarginPct, 0);
    EXPECT_FALSE(readMap(map, {20, 3.5}).hasSurgeMargin);
}

TEST(MapGeometry, EfficiencyBetweenNestedIslands) {
    const CompressorMap map = boxMap();
    const struct {
        MapPoint point;
        bool has;
        double efficiency;
    } cases[] = {
        {{20, 2}, true, 80}, // inside the highest island
        {{15, 2}, true, 75}, // halfway from the 70 outline to the 80 outline
        {{13, 2}, true, 65}, // halfway from 60 to 70
        {{14.5, 2}, true, 72.5}, {{11, 2}, false, 0}, // outside every island
    };
    for (const auto& c : cases) {
        const MapReading reading = readMap(map, c.point);
        EXPECT_EQ(reading.hasEfficiency, c.has) << c.point.flow;
        if (c.has) {
            EXPECT_NEAR(reading.efficiencyPct, c.efficiency, 1e-12) << c.point.flow;
        }
    }
}

TEST(MapGeometry, ShaftSpeedBetweenTheSpeedLines) {
    // Both lines are moved to the point's speed N (the box's lines have one mean flow, so
    // the fan laws hold: flow times N / N_line, pressure rise PR^0.283 - 1 times its
    // square) and blended by N's share of the way from one to the other: the shaft speed
    // is the N whose blend meets the point's pressure rise.
    const CompressorMap map = boxMap();
    auto rise = [](double ratio) { return std::pow(ratio, 0.283) - 1; };
    // (Ratios at which both lines, moved, are read within their flows: flat lines are not
    // carried on beyond their ends.)
    for (double ratio : {2.0, 2.25, 2.4}) {
        const MapReading r = readMap(map, {20, ratio});
        ASSERT_TRUE(r.hasShaftSpeed) << ratio;
        const double n = r.shaftRpm, t = (n - 100000) / 100000;
        EXPECT_GT(n, 100000);
        EXPECT_LT(n, 200000);
        const double blend =
            (1 - t) * rise(1.5) * std::pow(n / 100000, 2) + t * rise(2.5) * std::pow(n / 200000, 2);
        EXPECT_NEAR(blend, rise(ratio), 1e-9 * rise(ratio)) << ratio;
    }
    EXPECT_DOUBLE_EQ(readMap(map, {20, 2.5}).shaftRpm, 200000);
    EXPECT_DOUBLE_EQ(readMap(map, {20, 1.5}).shaftRpm, 100000);
    // Below the lowest line where the flat line, moved, cannot reach; beyond the lines'
    // ends; and with one line above it and no speed limit: no shaft speed.
    EXPECT_FALSE(readMap(map, {20, 1.2}).hasShaftSpeed);
    EXPECT_FALSE(readMap(map, {35, 2}).hasShaftSpeed);
    CompressorMap oneLine = map;
    oneLine.speedLines.pop_back();
    EXPECT_FALSE(readMap(oneLine, {20, 2}).hasShaftSpeed);
}

TEST(MapGeometry, BelowTheLowestLineBySimilarity) {
    const CompressorMap map = boxMap();
    const double s = std::sqrt((std::pow(1.2, 0.283) - 1) / (std::pow(1.5, 0.283) - 1));
    const MapReading r = readMap(map, {10, 1.2});
    EXPECT_EQ(r.zone, MapZone::ok);
    EXPECT_EQ(r.kind, MapReadingKind::extrapolated);
    ASSERT_TRUE(r.hasShaftSpeed);
    EXPECT_NEAR(r.shaftRpm, 100000 * s, 1e-6);
    EXPECT_NEAR(r.surgeMarginPct, (10 - 10 * s) / (10 * s) * 100, 1e-6);
    // Left of the moved line's first point: surge, right of its last: choke.
    EXPECT_EQ(readMap(map, {6, 1.2}).zone, MapZone::surge);
    EXPECT_EQ(readMap(map, {21, 1.2}).zone, MapZone::choke);
}

// The example test-bench table: 0.15 kg/s at a ratio of 1.3 lies right of the 60 000 rpm
// line's last point, below the 90 000 line and left of the choke line: inside the map,
// between the two lines, the lower one carried on along its last segment.
TEST(MapGeometry, RightOfALinesLastPointTheLineIsCarriedOn) {
    const MapLoad load = loadMapFile(std::string(EXAMPLES_DIR) + "/bench-compressor.txt", {});
    ASSERT_EQ(load.error, "");
    const CompressorMap& map = load.map;
    const SpeedLine& lowest = map.speedLines[0];
    const SpeedLine& next = map.speedLines[1];
    ASSERT_EQ(lowest.shaftRpm, 60000);
    // 0.15 kg/s at the table's 298 K and 1 bar, in lb/min at 545 R and 13.95 psia.
    const double psiPerBar = 100000 * 0.0254 * 0.0254 / (0.45359237 * 9.80665);
    const double flow = 0.15 * 60 / 0.45359237 * std::sqrt(298 * 1.8 / 545) * 13.95 / psiPerBar;
    ASSERT_GT(flow, lowest.points.back().flow);
    const MapReading r = readMap(map, {flow, 1.3});
    EXPECT_EQ(r.zone, MapZone::ok);
    // Moved to the point's speed, both lines are read within their measured points.
    EXPECT_EQ(r.kind, MapReadingKind::interpolated);
    ASSERT_TRUE(r.hasShaftSpeed);
    // The carried-on line's ratio at the flow, by its last segment.
    const MapPoint a = lowest.points[lowest.points.size() - 2], b = lowest.points.back();
    const double low = b.ratio + (b.ratio - a.ratio) / (b.flow - a.flow) * (flow - b.flow);
    double high = NAN;
    for (size_t i = 1; i < next.points.size(); ++i)
        if (flow <= next.points[i].flow) {
            const MapPoint c = next.points[i - 1], d = next.points[i];
            high = c.ratio + (d.ratio - c.ratio) * (flow - c.flow) / (d.flow - c.flow);
            break;
        }
    EXPECT_GT(1.3, low);
    EXPECT_LT(1.3, high);
    EXPECT_GT(r.shaftRpm, 60000);
    EXPECT_LT(r.shaftRpm, 90000);
    // Along the flow, the shaft speed never vanishes and rises with the ratio.
    double before = 0;
    for (double ratio = 1.12; ratio <= 2.2; ratio += 0.01) {
        const MapReading at = readMap(map, {flow, ratio});
        if (at.zone == MapZone::surge)
            break;
        ASSERT_TRUE(at.hasShaftSpeed) << ratio;
        EXPECT_GT(at.shaftRpm, before) << ratio;
        before = at.shaftRpm;
    }
}

// Above the highest line up to the stated speed limit the map is extended by similarity;
// beyond the limit it says nothing: overspeed, no efficiency, no shaft speed.
TEST(MapGeometry, AboveTheTopLineUpToTheSpeedLimitAndNoFurther) {
    const MapLoad load = loadMapFile(std::string(EXAMPLES_DIR) + "/bench-compressor.txt", {});
    ASSERT_EQ(load.error, "");
    const CompressorMap& map = load.map;
    const SpeedLine& top = map.speedLines.back();
    ASSERT_LT(top.shaftRpm, map.speedLimitRpm);
    // Flow and pressure rise grow as the two highest lines show: flow as N^a from their
    // mean flows (first and last points), pressure rise as N^b from their largest.
    const SpeedLine& second = map.speedLines[map.speedLines.size() - 2];
    auto rise = [](double ratio) { return std::pow(ratio, 0.283) - 1; };
    auto mean = [](const SpeedLine& l) {
        return (l.points.front().flow + l.points.back().flow) / 2;
    };
    auto most = [&](const SpeedLine& l) {
        double m = 0;
        for (const MapPoint& p : l.points)
            m = std::max(m, rise(p.ratio));
        return m;
    };
    const double span = std::log(top.shaftRpm / second.shaftRpm);
    const double a = std::log(mean(top) / mean(second)) / span;
    const double b = std::log(most(top) / most(second)) / span;
    // The top line's middle point moved to the limit, and a little beyond.
    const MapPoint middle = top.points[top.points.size() / 2];
    const double s = map.speedLimitRpm / top.shaftRpm;
    auto moved = [&](double scale) {
        return MapPoint{middle.flow * std::pow(scale, a),
                        std::pow(1 + rise(middle.ratio) * std::pow(scale, b), 1 / 0.283)};
    };
    const MapReading within = readMap(map, moved(1 + (s - 1) / 2));
    EXPECT_EQ(within.zone, MapZone::ok);
    EXPECT_EQ(within.kind, MapReadingKind::extrapolated);
    EXPECT_NEAR(within.shaftRpm, top.shaftRpm * (1 + (s - 1) / 2), 1e-3);
    ASSERT_TRUE(within.hasEfficiency);
    EXPECT_NEAR(within.efficiencyPct, top.efficiencyPct[top.points.size() / 2], 1e-6);
    const MapReading beyond = readMap(map, moved(s * 1.02));
    EXPECT_EQ(beyond.zone, MapZone::overspeed);
    EXPECT_EQ(beyond.kind, MapReadingKind::outside);
    EXPECT_FALSE(beyond.hasEfficiency);
    EXPECT_FALSE(beyond.hasShaftSpeed);
    // Without a stated limit the top line bounds the map.
    CompressorMap noLimit = map;
    noLimit.speedLimitRpm = 0;
    EXPECT_EQ(readMap(noLimit, moved(1 + (s - 1) / 2)).zone, MapZone::overspeed);
    EXPECT_FALSE(readMap(noLimit, moved(1 + (s - 1) / 2)).hasEfficiency);
}

TEST(MapFile, ReadsCurvesAndConvertsUnitsAndReference) {
    const MapLoad ours = parse("# a map\n" + header + goodCurves +
                               "speed 90000,11,1.5\n"
                               "speed 90000,25,1.3\n");
    ASSERT_EQ(ours.error, "");
    EXPECT_EQ(ours.map.surge.size(), 2u);
    EXPECT_EQ(ours.map.choke.size(), 2u);
    ASSERT_EQ(ours.map.islands.size(), 1u);
    EXPECT_EQ(ours.map.islands[0].efficiency, 70);
    ASSERT_EQ(ours.map.speedLines.size(), 1u);
    EXPECT_EQ(ours.map.speedLines[0].shaftRpm, 90000);
    EXPECT_EQ(ours.map.surge[1].flow, 12);

    const MapLoad kg = parse("curve,pressure_ratio,corrected_flow_kg_s\n"
                             "surge,1.2,0.1\nsurge,2,0.2\n");
    ASSERT_EQ(kg.error, "");
    // 1 kg/s is 60 / 0.45359237 lb/min, by the pound's definition.
    EXPECT_NEAR(kg.map.surge[0].flow, 0.1 * 60 / 0.45359237, 1e-12);
    EXPECT_EQ(kg.map.surge[0].ratio, 1.2);

    // 298 K and 1 bar: flows corrected to our 545 R and 13.95 psia; a bar is 100 kPa and a
    // psi is one pound-force (0.45359237 kg x 9.80665 m/s2) on a square inch (0.0254 m).
    const double psiPerBar = 100000 * 0.0254 * 0.0254 / (0.45359237 * 9.80665);
    const MapLoad other =
        parse("# reference: 298 K, 1 bar\n" + header + "surge,10,1.2\nsurge,20,2\n");
    ASSERT_EQ(other.error, "");
    EXPECT_NEAR(other.map.surge[0].flow, 10 * std::sqrt(298 * 1.8 / 545) * 13.95 / psiPerBar,
                1e-12);
}

TEST(MapFile, EveryFaultNamesItsLine) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "m.csv:0: no header and no points"},
        {"curve,flow,pressure_ratio\n", "m.csv:1: unknown column \"flow\""},
        {"curve,pressure_ratio\nsurge,1\n", "m.csv:1: the header needs the columns curve, "
                                            "corrected_flow_lb_min or corrected_flow_kg_s, and "
                                            "pressure_ratio"},
        {header + "surge,10,1.2\nsurge,abc,2\n", "m.csv:3: the flow \"abc\" is not a number"},
        {header + "surge,10,1.2\nsurge,12,\n", "m.csv:3: the pressure ratio \"\" is not a number"},
        // Beyond what any compressor's map holds.
        {header + "surge,10,1.2\nsurge,12,11\n",
         "m.csv:3: the pressure ratio 11 is out of range (at most 10)"},
        {header + "surge,10,1.2\nsurge,12,2\nspeed 1e300,10,1.5\n",
         "m.csv:4: the speed 1e+300 rpm is out of range (at most 400000 rpm)"},
        // A number too large for a double is out of range, not text.
        {header + "surge,10,1.2\nsurge,1e309,2\n", "m.csv:3: the flow \"1e309\" is out of range"},
        {header + "surge,10,1.2\nsurge,12,-1e400\n",
         "m.csv:3: the pressure ratio \"-1e400\" is out of range"},
        {header + "surge,10,1.2\nsurge,0,2\n", "m.csv:3: the flow must be above 0"},
        {header + "surge,10,1.2\nsurge,12,-2\n", "m.csv:3: the pressure ratio must be above 0"},
        {header + "surge,10,1.2\nsurge,12,2,4\n", "m.csv:3: the row has 4 cells; the header has 3"},
        {header + "surge,10,1.2\nsurge,12,2\nwall,3,4\n",
         "m.csv:4: unknown curve \"wall\" (surge, choke, eff PERCENT or speed RPM)"},
        {header + "surge,10,1.2\nsurge,12,2\neff 70,1,1.1\n\neff 70,2,1.2\n",
         "m.csv:4: the curve \"eff 70\" has 2 points; an island needs 3"},
        {header + "surge,10,1.2\n", "m.csv:2: the curve \"surge\" has 1 point; a line needs 2"},
        {header + "surge,10,1.2\nsurge,12,2\nchoke,30,1\n",
         "m.csv:4: the curve \"choke\" has 1 point; a line needs 2"},
        {header + "choke,30,1\nchoke,30,2\n", "m.csv:3: no surge line"},
        {"# reference: 298 X, 1 bar\n" + header, "m.csv:1: the reference temperature's unit is "
                                                 "K, R, C or F"},
        {"surge,,choke,\nX,Y,X\n1,2,3\n", "m.csv:2: the X,Y row has 3 cells for 2 datasets"},
        {"surge,,choke,\nX,Y,Y,X\n", "m.csv:2: expected X,Y pairs, found \"Y\""},
        {"surge,,choke,\nX,Y,X,Y\n1,2,3,\n", "m.csv:3: the dataset \"choke\" has half a point"},
        // A dataset's name is on the first line, where the fault is.
        {"surge,,chok,\nX,Y,X,Y\n1,2,3,4\n",
         "m.csv:1: unknown curve \"chok\" (surge, choke, eff PERCENT or speed RPM)"},
        {"\xEF\xBB\xBFsurge,,chok,\nX,Y,X,Y\n1,2,3,4\n",
         "m.csv:1: unknown curve \"chok\" (surge, choke, eff PERCENT or speed RPM)"},
        // A spreadsheet's byte-order mark does not turn our own format into another.
        {"\xEF\xBB\xBF" + header + "surge,10,1.2\nsurge,12,2\nwall,3,4\n",
         "m.csv:4: unknown curve \"wall\" (surge, choke, eff PERCENT or speed RPM)"},
        // Text from the file is quoted short and escaped.
        {header + "surge,10,1.2\nsurge,12,2\n\x1b[2J\xff\tevil,3,4\n",
         "m.csv:4: unknown curve \"\\x1b[2J\\xff\\tevil\" (surge, choke, eff PERCENT or speed "
         "RPM)"},
        {header + "surge,10,1.2\nsurge," + std::string(100, '9') + "x,2\n",
         "m.csv:3: the flow \"" + std::string(40, '9') + "\"... is not a number"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.text).error, c.error) << c.text;
}

TEST(MapFile, TheDigitizersExportReadsAsOurFormat) {
    const MapLoad ours = parse(header + goodCurves);
    // Names over X/Y pairs; shorter datasets leave their cells empty.
    const MapLoad digitized = parse("surge,,choke,,eff 70,\nX,Y,X,Y,X,Y\n"
                                    "10,1.2,30,1.2,15,1.4\n12,2,28,2,20,1.4\n,,,,18,1.8\n");
    ASSERT_EQ(digitized.error, "");
    ASSERT_EQ(ours.error, "");
    auto same = [](const std::vector<MapPoint>& a, const std::vector<MapPoint>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].flow != b[i].flow || a[i].ratio != b[i].ratio)
                return false;
        return true;
    };
    EXPECT_TRUE(same(ours.map.surge, digitized.map.surge));
    EXPECT_TRUE(same(ours.map.choke, digitized.map.choke));
    EXPECT_TRUE(same(ours.map.islands[0].outline, digitized.map.islands[0].outline));
}

TEST(MapFile, MissingFilesAndFoldersSayWhy) {
    EXPECT_EQ(loadMapFile("/nonexistent/map.csv", {}).error,
              "/nonexistent/map.csv: no such file or directory");
    EXPECT_EQ(loadMapFile("/", {}).error, "/: is a directory");
    EXPECT_EQ(loadMapFile("/dev/null", {}).error, "/dev/null: not a regular file");
}

// Curve names as people write them, in any letter case.
TEST(MapFile, CurveNamesAsPeopleWriteThem) {
    const MapLoad digitized =
        parse("Surge line,,CHOKE,,eff 70%,,70.5 %,,Speed 90000 rpm,\n"
              "X,Y,X,Y,X,Y,X,Y,X,Y\n"
              "10,1.2,30,1.2,15,1.4,16,1.45,11,1.5\n12,2,28,2,20,1.4,19,1.45,25,1.3\n"
              ",,,,18,1.8,17,1.6,,\n");
    ASSERT_EQ(digitized.error, "");
    EXPECT_EQ(digitized.map.surge.size(), 2u);
    EXPECT_EQ(digitized.map.choke.size(), 2u);
    ASSERT_EQ(digitized.map.islands.size(), 2u);
    EXPECT_EQ(digitized.map.islands[0].efficiency, 70);
    EXPECT_EQ(digitized.map.islands[1].efficiency, 70.5);
    ASSERT_EQ(digitized.map.speedLines.size(), 1u);
    EXPECT_EQ(digitized.map.speedLines[0].shaftRpm, 90000);
}

namespace {

ChargeAirInputs exampleEngine(double rpm) {
    ChargeAirInputs in;
    in.displacement = 2000;
    in.rpm = rpm;
    in.volEff = 95;
    in.boostUnit = BoostUnit::psi;
    in.boost = 17;
    in.airTemp = 25;
    in.interEff = 70;
    in.dropUnit = PressureUnit::psi;
    in.drop = 1.5;
    return in;
}

} // namespace

TEST(MapMatch, SettlesOnTheExampleMaps) {
    for (const char* file : {"small-compressor.csv", "large-compressor.csv"}) {
        const MapLoad load = loadMapFile(std::string(EXAMPLES_DIR) + "/" + file, {});
        ASSERT_EQ(load.error, "") << file;
        for (double rpm = 2000; rpm <= 7000; rpm += 250) {
            const MapMatch match = matchOnMap(exampleEngine(rpm), load.map, true);
            EXPECT_TRUE(match.settled) << file << " " << rpm;
            if (match.reading.hasEfficiency) {
                EXPECT_NEAR(match.efficiencyUsed, match.reading.efficiencyPct, matchTolerancePct);
            }
        }
    }
}

TEST(MapMatch, AFirstGuessOutsideEveryIslandFallsBackToTheLowest) {
    // The islands lie far right of where this engine runs.
    CompressorMap map = boxMap();
    for (EfficiencyIsland& island : map.islands)
        for (MapPoint& p : island.outline)
            p.flow += 500;
    sortMap(map);
    const MapMatch match = matchOnMap(exampleEngine(6000), map, true);
    EXPECT_TRUE(match.settled);
    EXPECT_EQ(match.standIn, MapMatch::lowestIsland);
    EXPECT_EQ(match.efficiencyUsed, 60);
}

TEST(MapMatch, AnEfficiencyThatSwingsForEverStopsWhereTheLastRoundWould) {
    // Without an intercooler the flow follows the compressor efficiency: at 10 % the
    // point lies left, inside a 100 % island; at 100 % it lies right, outside every
    // island, where the lowest island's 10 % stands. The iteration swings for ever.
    ChargeAirInputs in = exampleEngine(6000);
    in.interEff = 0;
    in.drop = 0;
    in.turboEff = 10;
    const double leftFlow = computeChargeAir(in).correctedFlow;
    in.turboEff = 100;
    const double rightFlow = computeChargeAir(in).correctedFlow;
    const double ratio = computeChargeAir(in).pressureRatio;
    ASSERT_LT(leftFlow + 1, rightFlow);
    const double middle = (leftFlow + rightFlow) / 2;
    CompressorMap map;
    map.surge = {{1, 1}, {1, 5}};
    map.islands = {{10, square(rightFlow + 500, rightFlow + 510, ratio - 0.5, ratio + 0.5)},
                   {100, square(leftFlow - 5, middle, ratio - 0.5, ratio + 0.5)}};
    sortMap(map);
    const MapMatch match = matchOnMap(in, map, true);
    EXPECT_FALSE(match.settled);
    // Round 1 takes the lowest island's 10 %, then 100 %, 10 %, ...: the rounds left
    // after the swing shows only repeat it, and round 50 would have used 100 %.
    EXPECT_LT(match.rounds, mostMatchRounds);
    EXPECT_EQ(match.rounds % 2, mostMatchRounds % 2);
    EXPECT_EQ(match.efficiencyUsed, 100);
}

// The chart shades where the map is read by its extension rules: below the lowest speed
// line, not between the measured lines, and not where the map says nothing at all.
TEST(MapGeometry, TheChartShadesOnlyWhatTheMapExtrapolates) {
    const CompressorMap map = boxMap();
    const PlotFrame frame = panelFrame({0, 40, 10}, {1, 3, 0.5});
    const std::vector<ShadedRun> runs = extrapolatedRuns(map, frame);
    auto shaded = [&](double flow, double ratio) {
        const double x = frame.px(flow), y = frame.py(ratio);
        for (const ShadedRun& run : runs)
            if (x >= run.x && x <= run.x + run.width && y >= run.y && y <= run.y + run.height)
                return true;
        return false;
    };
    const struct {
        double flow, ratio;
        bool shaded;
    } cases[] = {
        {20, 2.0, false}, {15, 1.6, false}, {25, 2.4, false}, // between the lines
        {12, 1.3, true},  {15, 1.4, true},  // below the lowest line, moved down by similarity
        {28, 1.2, false},                   // right of where the moved lines end: no reading
        {20, 2.8, false}, {20, 0.9, false}, // beyond the map: no reading
    };
    for (const auto& c : cases)
        EXPECT_EQ(shaded(c.flow, c.ratio), c.shaded) << c.flow << ", " << c.ratio;
    // A map without speed lines extrapolates nothing.
    CompressorMap islandsOnly = map;
    islandsOnly.speedLines.clear();
    sortMap(islandsOnly);
    EXPECT_TRUE(extrapolatedRuns(islandsOnly, frame).empty());
}

// A window's memo gives the shade worked out before for the same map and frame, and
// works it out again when the map's lines or the frame differ.
TEST(MapGeometry, TheShadeMemoNeverGivesAnotherMapsShade) {
    const CompressorMap map = boxMap();
    CompressorMap changed = map;
    changed.speedLines[0].points = {{10, 1.3}, {30, 1.3}}; // the 100000 line, lower
    sortMap(changed);
    const CompressorMap& lower = changed;
    const PlotFrame frame = panelFrame({0, 40, 10}, {1, 3, 0.5});
    const PlotFrame wider = panelFrame({0, 50, 10}, {1, 3, 0.5});
    auto sameRuns = [](const std::vector<ShadedRun>& a, const std::vector<ShadedRun>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].width != b[i].width)
                return false;
        return true;
    };
    ShadeMemo memo;
    for (int round = 0; round < 2; ++round)
        for (const auto& [m, f] :
             {std::pair{&map, &frame}, std::pair{&lower, &frame}, std::pair{&map, &wider}})
            EXPECT_TRUE(sameRuns(mapOverlays(*m, *f, memo, "#000000", "#000000").runs,
                                 extrapolatedRuns(*m, *f)));
    EXPECT_EQ(memo.entries.size(), 3u); // each worked out once
    EXPECT_FALSE(sameRuns(extrapolatedRuns(map, frame), extrapolatedRuns(lower, frame)));
    // The memo keeps the map's drawing too: a map whose islands alone differ is another.
    ASSERT_FALSE(map.islands.empty());
    CompressorMap otherIslands = map;
    otherIslands.islands[0].efficiency += 1;
    const std::string other = mapOverlays(otherIslands, frame, memo, "#000000", "#000000").lines;
    EXPECT_NE(other, mapOverlays(map, frame, memo, "#000000", "#000000").lines);
    EXPECT_EQ(memo.entries.size(), 4u); // the first map's found again
}

// An overlaid chart's maps, drawn once for their frame in the window, are what drawing
// them afresh gives, and drawn again where a map's lines or the frame differ.
TEST(MapGeometry, TheOverlaidMapsMemoNeverGivesOtherMaps) {
    const CompressorMap map = boxMap();
    CompressorMap lower = map;
    for (MapPoint& p : lower.surge) // its surge line further right
        p.flow += 2;
    sortMap(lower);
    const std::vector<std::vector<OperatingPoint>> lines = {{{3000, 15, 1.6}, {5000, 25, 2.0}},
                                                            {{3000, 16, 1.7}, {5000, 27, 2.1}}};
    const std::vector<std::vector<OperatingPoint>> further = {{{3000, 15, 1.6}, {5000, 45, 2.9}},
                                                              {{3000, 16, 1.7}}};
    auto drawn = [&](const std::vector<std::vector<OperatingPoint>>& on,
                     const std::vector<CompressorMap>& maps, ShadeMemo* memo) {
        PictureParts parts;
        parts.shades = memo;
        return mapsOverlaidSvg(on, maps, "flow", "", &parts);
    };
    ShadeMemo memo;
    for (int round = 0; round < 2; ++round)
        for (const auto& [on, maps] :
             {std::pair{&lines, std::vector{map, map}}, std::pair{&lines, std::vector{map, lower}},
              std::pair{&further, std::vector{map, lower}}}) {
            ShadeMemo none;
            EXPECT_EQ(drawn(*on, maps, &memo), drawn(*on, maps, &none)) << round;
        }
    EXPECT_NE(drawn(lines, {map, map}, &memo), drawn(lines, {map, lower}, &memo));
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

// A bench's map is traced in contours of round efficiency where it is read from its
// measured lines: every point of every contour reads, as a row would, its contour's
// value; a digitized map, which has islands, is traced in none.
TEST(MapGeometry, ContoursLieWhereTheRowsReadTheirEfficiency) {
    const MapLoad load = loadMapFile(std::string(EXAMPLES_DIR) + "/bench-compressor.txt", {});
    ASSERT_EQ(load.error, "");
    const PlotFrame frame = panelFrame({0, 40, 10}, {1, 3, 0.5});
    const std::vector<EfficiencyContour> contours = efficiencyContours(load.map, frame);
    ASSERT_GE(contours.size(), 3u);
    auto flowAt = [&](double x) {
        return frame.x.from + (x - chartLeft) / frame.plotW * (frame.x.to - frame.x.from);
    };
    auto ratioAt = [&](double y) {
        return frame.y.to - (y - chartTop) / frame.plotH * (frame.y.to - frame.y.from);
    };
    for (const EfficiencyContour& c : contours) {
        EXPECT_EQ(std::fmod(c.efficiencyPct, 2), 0) << c.efficiencyPct; // round values
        for (const ContourSegment& s : c.segments)
            for (const auto& [x, y] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}}) {
                const MapReading r = readMap(load.map, {flowAt(x), ratioAt(y)});
                // Straight between grid nodes 8 px apart: within a quarter point.
                ASSERT_TRUE(r.hasEfficiency);
                EXPECT_NEAR(r.efficiencyPct, c.efficiencyPct, 0.25) << x << ", " << y;
            }
    }
    const MapLoad digitized = loadMapFile(std::string(EXAMPLES_DIR) + "/small-compressor.csv", {});
    ASSERT_EQ(digitized.error, "");
    EXPECT_TRUE(efficiencyContours(digitized.map, frame).empty());
}

// A bench table's rotor inertia, in the units benches write it; a comment in an unknown
// unit or without a number states none.
TEST(GasStandTable, PolarInertiaInItsUnits) {
    const struct {
        const char* comment;
        double kgM2;
    } cases[] = {
        {"% Polar inertia: [kg.m2]:44.3582E-06", 44.3582e-6},
        {"% Polar inertia: [kg.cm2]:0.443582", 44.3582e-6},
        {"% Polar inertia: [kg.mm2]:44.3582", 44.3582e-6},
        {"% Polar inertia: [g.cm2]:443.582", 44.3582e-6},
        {"% Polar inertia: [lb.ft2]:1", 0},
        {"% Polar inertia: [kg.m2]:", 0},
        {"% Polar inertia: [kg.m2]:-1e-5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        const std::string text = std::string("% Compressor map\n") + c.comment +
                                 "\n%  NC\tWC\tPRC\tETAC\n%  RPM\tKG/S\tT-T\t----\n"
                                 "60000\t0.0690\t1.198\t0.673\n";
        const GasStandTable table = readGasStandTable(text, "t.txt");
        ASSERT_EQ(table.error, "");
        EXPECT_NEAR(table.inertiaKgM2, c.kgM2, 1e-15);
        EXPECT_EQ(table.header.size(), 4u);
    }
}

// Inside an island the efficiency runs from its own towards the next higher island's
// with the point's distances to their outlines (flow and ratio scaled to the map's
// extent), every edge of both outlines measured: restated here, the same figure to the
// last bit, on a grid over each map of islands.
TEST(MapGeometry, AnIslandsEfficiencyRunsWithTheDistancesToTheOutlines) {
    auto inOutline = [](const std::vector<MapPoint>& outline, MapPoint p) {
        bool in = false;
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
            const MapPoint &a = outline[i], &b = outline[j];
            if ((a.ratio > p.ratio) != (b.ratio > p.ratio) &&
                p.flow < (b.flow - a.flow) * (p.ratio - a.ratio) / (b.ratio - a.ratio) + a.flow)
                in = !in;
        }
        return in;
    };
    auto distance = [](const CompressorMap& map, const std::vector<MapPoint>& outline, MapPoint p) {
        const double px = p.flow / map.flowScale, py = p.ratio / map.ratioScale;
        double nearest = INFINITY;
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
            const double ax = outline[j].flow / map.flowScale,
                         ay = outline[j].ratio / map.ratioScale;
            const double bx = outline[i].flow / map.flowScale,
                         by = outline[i].ratio / map.ratioScale;
            const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
            const double t =
                std::clamp(length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0, 0.0, 1.0);
            nearest = std::min(nearest, std::hypot(px - (ax + t * dx), py - (ay + t * dy)));
        }
        return nearest;
    };
    std::vector<CompressorMap> maps = {boxMap()};
    for (const char* file : {"small-compressor.csv", "large-compressor.csv"}) {
        const MapLoad load = loadMapFile(std::string(EXAMPLES_DIR) + "/" + file, {});
        ASSERT_TRUE(load.error.empty()) << load.error;
        ASSERT_FALSE(load.map.islands.empty()) << file;
        maps.push_back(load.map);
    }
    for (const CompressorMap& map : maps) {
        double mostFlow = 0, mostRatio = 1;
        for (const MapPoint& p : allPoints(map))
            mostFlow = std::max(mostFlow, p.flow), mostRatio = std::max(mostRatio, p.ratio);
        size_t between = 0;
        for (int i = 0; i <= 100; ++i)
            for (int k = 0; k <= 100; ++k) {
                const MapPoint p{mostFlow * 1.1 * i / 100, 1 + (mostRatio * 1.1 - 1) * k / 100};
                const EfficiencyIsland* in = nullptr;
                for (const EfficiencyIsland& island : map.islands)
                    if (inOutline(island.outline, p) &&
                        (!in || island.efficiency >= in->efficiency))
                        in = &island;
                double found = NAN;
                ASSERT_EQ(islandEfficiencyAt(map, p, found), in != nullptr) << map.name;
                if (!in)
                    continue;
                const EfficiencyIsland* next = nullptr;
                double nextDistance = INFINITY;
                for (const EfficiencyIsland& island : map.islands) {
                    if (island.efficiency <= in->efficiency ||
                        (next && island.efficiency > next->efficiency))
                        continue;
                    const double d = distance(map, island.outline, p);
                    if (!next || island.efficiency < next->efficiency || d < nextDistance)
                        next = &island, nextDistance = d;
                }
                double expected = in->efficiency;
                const double d = next ? distance(map, in->outline, p) : 0;
                if (next && d + nextDistance > 0) {
                    expected += (next->efficiency - in->efficiency) * d / (d + nextDistance);
                    ++between;
                }
                ASSERT_EQ(found, expected) << map.name << " at " << p.flow << ", " << p.ratio;
            }
        EXPECT_GT(between, 100u) << map.name; // the grid reaches between the islands
    }
}

// The zone alone, as the speed-line tracer reads it thousands of times, is the whole
// reading's zone everywhere: between the lines, beyond them, in surge, choke and overspeed;
// and the limit it tells (as a sweep's glance at a boost takes it) is the whole reading's,
// a reading outside the map never lying in the ok zone. On a map of islands, the islands
// read alone give the whole reading's efficiency, with or without their extents.
TEST(MapGeometry, TheZoneAloneIsTheWholeReadingsZone) {
    std::vector<CompressorMap> maps = {boxMap()};
    for (const char* file :
         {"bench-compressor.txt", "small-compressor.csv", "large-compressor.csv"}) {
        const MapLoad load = loadMapFile(std::string(EXAMPLES_DIR) + "/" + file, {});
        ASSERT_TRUE(load.error.empty()) << load.error;
        maps.push_back(load.map);
    }
    for (const CompressorMap& map : maps) {
        double mostFlow = 0, mostRatio = 1;
        for (const MapPoint& p : allPoints(map))
            mostFlow = std::max(mostFlow, p.flow), mostRatio = std::max(mostRatio, p.ratio);
        // The islands' extents only save work: without them every point reads the same.
        CompressorMap withoutExtents = map;
        for (EfficiencyIsland& island : withoutExtents.islands) {
            island.lowestFlow = island.lowestRatio = -INFINITY;
            island.highestFlow = island.highestRatio = INFINITY;
        }
        std::set<MapZone> seen;
        for (int i = -1; i <= 120; ++i)
            for (int k = -1; k <= 120; ++k) {
                const MapPoint p{mostFlow * 1.3 * i / 120, 0.9 + (mostRatio * 1.3 - 0.9) * k / 120};
                const MapReading reading = readMap(map, p);
                const MapZone whole = reading.zone;
                seen.insert(whole);
                ASSERT_EQ(zoneAt(map, p), whole) << map.name << " at " << p.flow << ", " << p.ratio;
                ASSERT_EQ(zoneLimit(zoneAt(map, p)), compressorLimit(reading))
                    << map.name << " at " << p.flow << ", " << p.ratio;
                if (isMeasured(map))
                    continue;
                double efficiency = 0, unbounded = 0;
                ASSERT_EQ(islandReadingAt(map, p, efficiency), reading.hasEfficiency);
                ASSERT_EQ(islandReadingAt(withoutExtents, p, unbounded), reading.hasEfficiency);
                if (reading.hasEfficiency) {
                    ASSERT_EQ(efficiency, reading.efficiencyPct) << map.name;
                    ASSERT_EQ(unbounded, reading.efficiencyPct) << map.name;
                } else {
                    ASSERT_TRUE(std::isnan(efficiency));
                }
            }
        EXPECT_GE(seen.size(), 4u) << map.name; // the grid reaches every side of the map
    }
}

// The window finds each row's point in the frames the picture drew its charts in: the
// same place as laying the charts out afresh, for charts whose frames differ (one map's
// legend beside its plot, the other's not), overlaid maps and one map.
TEST(Picture, RowsPointsInTheFramesAsDrawnAreThoseLaidOutAfresh) {
    const std::string examples = EXAMPLES_DIR;
    const std::vector<std::string> engine = {"--cc",        "2000",
                                             "--ve",        "2000:85,4500:98,7000:92",
                                             "--psi",       "2000:6,3500:18,7000:17",
                                             "--temp-c",    "25",
                                             "--turbo-eff", "map",
                                             "--rpm",       "2500:7000:250",
                                             "--afr",       "12",
                                             "--bsfc",      "0.55"};
    const std::string bench = examples + "/bench-compressor.txt",
                      small = examples + "/small-compressor.csv";
    const std::vector<std::vector<std::string>> jobs = {
        {"--map", bench, "--map", small, "--units", "metric", "--turbine",
         examples + "/vnt-turbine.txt", "--turbine", examples + "/turbine.csv", "--vane", "0.8"},
        {"--map", bench, "--map", small, "--overlay"},
        {"--map", small}};
    for (const std::vector<std::string>& job : jobs) {
        std::vector<std::string> args = engine;
        args.insert(args.end(), job.begin(), job.end());
        SCOPED_TRACE(args[args.size() - 2]);
        const PreparedMatch prepared = matchFromArgs(args);
        ASSERT_FALSE(isFault(prepared.fault)) << describe(prepared.fault);
        SweepRequest request = prepared.used;
        const LoadedMaps& maps = prepared.maps;
        request.pictureWidth = 1200, request.pictureHeight = 900;
        const SweepTable table = computeSweep(request, maps);
        PictureParts parts;
        sweepPicture(request, maps, table, &parts, nullptr);
        const size_t charts = request.overlay ? 1 : maps.compressors.size();
        ASSERT_EQ(parts.compressorFrames.size(), charts);
        if (charts == 2) { // the case where a chart's own frame matters
            EXPECT_NE(parts.compressorFrames[0].plotW, parts.compressorFrames[1].plotW);
        }
        const std::vector<PanelPlace> afresh = rowPositions(request, maps, table, nullptr);
        const std::vector<PanelPlace> kept =
            rowPositions(request, maps, table, parts.compressorFrames);
        ASSERT_EQ(kept.size(), table.rows.size());
        ASSERT_EQ(kept.size(), afresh.size());
        for (size_t row = 0; row < kept.size(); ++row) {
            EXPECT_EQ(kept[row].x, afresh[row].x) << row;
            EXPECT_EQ(kept[row].y, afresh[row].y) << row;
            // And on a marker the picture draws.
            bool onMarker = false;
            for (const DrawnLine& line : parts.lines)
                for (const DrawnMarker& m : line.markers)
                    onMarker = onMarker || (std::fabs(m.x - kept[row].x) < 1e-9 &&
                                            std::fabs(m.y - kept[row].y) < 1e-9);
            EXPECT_TRUE(onMarker) << row;
        }
    }
}
