// A compressor map's physics: the geometry of a point on a map (zones, surge margin,
// efficiency between islands, shaft speed between speed lines, the extension beyond the
// lines) and the efficiency iterated with the point. The geometry runs on tiny hand-made
// maps whose answers are plain to see; the example maps are read with the library.
#include "box_map.h"
#include "map_files/map_file.h"
#include "model/map_match.h"
#include "rows/limits.h"
#include "rows/zones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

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
    // The map's own surge and choke lines reach down to a ratio of 1: they hold there,
    // not where the moved line's ends fall (10 s and 30 s).
    EXPECT_NEAR(r.surgeMarginPct, 0, 1e-12);
    EXPECT_EQ(readMap(map, {9.9, 1.2}).zone, MapZone::surge);
    EXPECT_EQ(readMap(map, {8, 1.2}).zone, MapZone::surge);
    // Right of where the moved line can reach, the map says nothing; the drawn choke line
    // further right says it is no choke.
    EXPECT_EQ(readMap(map, {21, 1.2}).zone, MapZone::offMap);
    EXPECT_EQ(readMap(map, {21, 1.2}).kind, MapReadingKind::outside);
    EXPECT_EQ(readMap(map, {30.1, 1.2}).zone, MapZone::choke);
    // Where no drawn line reaches (surge and choke cut short above 1.4), the moved line's
    // first and last points stand for them.
    CompressorMap shortLines = map;
    shortLines.surge = {{10, 1.4}, {10, 3}};
    shortLines.choke = {{30, 1.4}, {30, 3}};
    sortMap(shortLines);
    EXPECT_NEAR(readMap(shortLines, {10, 1.2}).surgeMarginPct, (10 - 10 * s) / (10 * s) * 100,
                1e-6);
    EXPECT_EQ(readMap(shortLines, {6, 1.2}).zone, MapZone::surge);
    EXPECT_EQ(readMap(shortLines, {21, 1.2}).zone, MapZone::choke);
}

// A digitized map whose surge line is drawn down to a ratio of 1, its lowest speed line
// at 1.5: a point right of the drawn line below that speed line is no surge.
TEST(MapGeometry, ADrawnSurgeLineHoldsBelowTheLowestSpeedLine) {
    CompressorMap map;
    map.surge = {{4, 1.0}, {6, 1.2}, {14, 1.5}, {16, 2.0}};
    map.choke = {{20, 1.0}, {22, 1.5}, {24, 2.0}};
    map.speedLines = {{80000, {{14, 1.5}, {22, 1.5}}, {}}, {120000, {{16, 2.0}, {24, 2.0}}, {}}};
    sortMap(map);
    const MapReading r = readMap(map, {8, 1.2});
    EXPECT_EQ(r.zone, MapZone::ok);
    EXPECT_NEAR(r.surgeMarginPct, (8 - 6) / 6.0 * 100, 1e-9);
    EXPECT_EQ(readMap(map, {5.5, 1.2}).zone, MapZone::surge);
}

// The example test-bench table: 0.15 kg/s at a ratio of 1.3 lies right of the 60 000 rpm
// line's last point, below the 90 000 line and left of the choke line: inside the map,
// between the two lines, the lower one carried on along its last segment.
TEST(MapGeometry, RightOfALinesLastPointTheLineIsCarriedOn) {
    const MapLoad load = loadMapFile(std::string(EXAMPLES_DIR) + "/bench-compressor.txt", {});
    ASSERT_EQ(load.fault, "");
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
    ASSERT_EQ(load.fault, "");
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

TEST(MapMatch, SettlesOnTheExampleMaps) {
    for (const char* file : {"small-compressor.csv", "large-compressor.csv"}) {
        const MapLoad load = loadMapFile(std::string(EXAMPLES_DIR) + "/" + file, {});
        ASSERT_EQ(load.fault, "") << file;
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
        ASSERT_TRUE(load.fault.empty()) << load.fault;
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
        ASSERT_TRUE(load.fault.empty()) << load.fault;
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
