// A variable-vane table read between its positions, on hand-made maps whose answers are
// plain to see: each position one line, its flow and efficiency set by the position.
#include "model/turbine_balance.h"
#include "model/vane_maps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One speed line from a ratio of 1.5 to 3, its flow `flow` then twice that, its
// efficiency 60 % then 70 %.
TurbineMap lineMap(double flow) {
    TurbineMap map;
    map.referenceRankine = 518.67;
    map.referencePsia = 14.7;
    map.lines = {{100000, {{1.5, flow, 60}, {3, 2 * flow, 70}}}};
    sortTurbineMap(map);
    return map;
}

VaneMaps threePositions(double first, double middle, double last) {
    return {{20, 50, 80}, {lineMap(first), lineMap(middle), lineMap(last)}};
}

} // namespace

TEST(VaneMaps, APositionIsReadStraightBetweenTheTwoAroundIt) {
    const VaneMaps vanes = threePositions(10, 16, 22);
    struct Case {
        double position;
        size_t lower, upper;
        double share;
    };
    const Case cases[] = {
        {20, 0, 0, 0}, {35, 0, 1, 0.5}, {50, 1, 1, 0}, {59, 1, 2, 0.3},
        {80, 2, 2, 0}, {10, 0, 0, 0},   {90, 1, 2, 1}, // beyond the table: its ends
    };
    for (const Case& c : cases) {
        const TurbineAtVane at = atVane(vanes, c.position);
        EXPECT_EQ(at.lower, &vanes.maps[c.lower]) << c.position;
        EXPECT_EQ(at.upper, &vanes.maps[c.upper]) << c.position;
        EXPECT_NEAR(at.upperShare, c.share, 1e-15) << c.position;
    }
}

TEST(VaneMaps, EveryFigureIsBlendedAndOnlyAPositionsPointIsMeasured) {
    const VaneMaps vanes = threePositions(10, 16, 22);
    // A quarter of the way from 20 to 50, halfway along the line (ratio 2.25): the flows
    // there are 15 and 24, the efficiency 65 % on both.
    const TurbineReading between = readTurbine(atVane(vanes, 27.5), 100000, 2.25);
    EXPECT_DOUBLE_EQ(between.correctedFlow, 0.75 * 15 + 0.25 * 24);
    EXPECT_DOUBLE_EQ(between.efficiencyPct, 65);
    EXPECT_EQ(between.kind, MapReadingKind::interpolated);
    EXPECT_EQ(between.zone, TurbineZone::ok);
    // On the middle position's measured point.
    const TurbineReading on = readTurbine(atVane(vanes, 50), 100000, 3);
    EXPECT_EQ(on.correctedFlow, 32);
    EXPECT_EQ(on.kind, MapReadingKind::measured);
    // Beyond both maps' ratios the blend is extrapolated by the ellipse law through each
    // line's end, sqrt(1 - 1/4^2) / sqrt(1 - 1/3^2) times its flow at 3; a line whose
    // flow still rises 100 % over its last step shows no choke.
    const TurbineReading beyond = readTurbine(atVane(vanes, 27.5), 100000, 4);
    EXPECT_NEAR(beyond.correctedFlow,
                (0.75 * 20 + 0.25 * 32) * std::sqrt(1 - 1 / 16.0) / std::sqrt(1 - 1 / 9.0), 1e-12);
    EXPECT_EQ(beyond.kind, MapReadingKind::extrapolated);
    EXPECT_EQ(beyond.zone, TurbineZone::ok);
}

// Choke only where the map shows it: a line whose last two points differ by less than
// 1 % in flow.
TEST(VaneMaps, ChokeOnlyWhereTheLastTwoPointsShowIt) {
    struct Case {
        double lastFlow;
        TurbineZone beyond;
    };
    for (const Case& c : {Case{20.19, TurbineZone::choke}, Case{20.21, TurbineZone::ok}}) {
        TurbineMap map = lineMap(10);
        map.lines[0].points.push_back({3.5, c.lastFlow, 70});
        sortTurbineMap(map);
        EXPECT_EQ(readTurbine(map, 100000, 3.6).zone, c.beyond) << c.lastFlow;
        EXPECT_EQ(readTurbine(map, 100000, 3.4).zone, TurbineZone::ok) << c.lastFlow;
        // Without a known speed every point is one curve: the same rule at its end.
        map.lines.push_back({50000, {{1.2, 5, 60}, {1.4, 7, 62}}});
        sortTurbineMap(map);
        EXPECT_EQ(readTurbine(map, NAN, 3.6).zone, c.beyond) << c.lastFlow;
    }
}

TEST(VaneMaps, TheMostClosedEndPassesTheLessFlowWhicheverWayTheTableNumbers) {
    const VaneMaps rising = threePositions(10, 16, 22);
    EXPECT_EQ(mostClosedPosition(rising), 20);
    EXPECT_EQ(mostOpenPosition(rising), 80);
    const VaneMaps falling = threePositions(22, 16, 10);
    EXPECT_EQ(mostClosedPosition(falling), 80);
    EXPECT_EQ(mostOpenPosition(falling), 20);
}

// Whether the wheel drives the compressor, asked alone, is the whole balance's answer:
// across the air flows from far short of power to the gate wide open, at every position.
TEST(VaneMaps, WhetherTheWheelDrivesIsTheWholeBalancesAnswer) {
    const VaneMaps vanes = threePositions(10, 16, 22);
    int driven = 0, shortOfPower = 0;
    for (double position : {20.0, 35.0, 80.0})
        for (double outletF : {150.0, 250.0, 400.0})
            for (int i = 1; i <= 60; ++i) {
                // lb/min of air, afr, inlet and outlet °F, outlet psia, turbine inlet °F,
                // ambient psia, back pressure psi, no efficiency given, the map's as it is.
                const TurbineInputs in = {i * 1.0, 12.5, 77, outletF, 30, 1600, 14.7, 1, NAN, 1};
                const TurbineAtVane at = atVane(vanes, position);
                const bool whole =
                    balanceWithMap(in, at, 100000).balance.zone != TurbineZone::shortOfPower;
                ASSERT_EQ(turbineDrives(in, at, 100000), whole)
                    << i << " lb/min at " << position << ", " << outletF << " F";
                (whole ? driven : shortOfPower) += 1;
            }
    EXPECT_GT(driven, 0); // both answers come up
    EXPECT_GT(shortOfPower, 0);
}
