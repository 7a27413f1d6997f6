// Reading compressor map files: our CSV, the digitizer's export and test benches'
// tables, every fault with its line.
#include "map_files/gas_stand_table.h"
#include "map_files/map_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

MapLoad parse(const std::string& text) {
    return parseMapText(text, "m.csv", MapFileDefaults{});
}

const std::string header = "curve,corrected_flow_lb_min,pressure_ratio\n";
const std::string goodCurves = "surge,10,1.2\nsurge,12,2\nchoke,30,1.2\nchoke,28,2\n"
                               "eff 70,15,1.4\neff 70,20,1.4\neff 70,18,1.8\n";

} // namespace

TEST(MapFile, ReadsCurvesAndConvertsUnitsAndReference) {
    const MapLoad ours = parse("# a map\n" + header + goodCurves +
                               "speed 90000,11,1.5\n"
                               "speed 90000,25,1.3\n");
    ASSERT_EQ(ours.fault, "");
    EXPECT_EQ(ours.map.surge.size(), 2u);
    EXPECT_EQ(ours.map.choke.size(), 2u);
    ASSERT_EQ(ours.map.islands.size(), 1u);
    EXPECT_EQ(ours.map.islands[0].efficiency, 70);
    ASSERT_EQ(ours.map.speedLines.size(), 1u);
    EXPECT_EQ(ours.map.speedLines[0].shaftRpm, 90000);
    EXPECT_EQ(ours.map.surge[1].flow, 12);

    const MapLoad kg = parse("curve,pressure_ratio,corrected_flow_kg_s\n"
                             "surge,1.2,0.1\nsurge,2,0.2\n");
    ASSERT_EQ(kg.fault, "");
    // 1 kg/s is 60 / 0.45359237 lb/min, by the pound's definition.
    EXPECT_NEAR(kg.map.surge[0].flow, 0.1 * 60 / 0.45359237, 1e-12);
    EXPECT_EQ(kg.map.surge[0].ratio, 1.2);

    // 298 K and 1 bar: flows corrected to our 545 R and 13.95 psia; a bar is 100 kPa and a
    // psi is one pound-force (0.45359237 kg x 9.80665 m/s2) on a square inch (0.0254 m).
    const double psiPerBar = 100000 * 0.0254 * 0.0254 / (0.45359237 * 9.80665);
    const MapLoad other =
        parse("# reference: 298 K, 1 bar\n" + header + "surge,10,1.2\nsurge,20,2\n");
    ASSERT_EQ(other.fault, "");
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
        EXPECT_EQ(parse(c.text).fault, c.error) << c.text;
}

TEST(MapFile, TheDigitizersExportReadsAsOurFormat) {
    const MapLoad ours = parse(header + goodCurves);
    // Names over X/Y pairs; shorter datasets leave their cells empty.
    const MapLoad digitized = parse("surge,,choke,,eff 70,\nX,Y,X,Y,X,Y\n"
                                    "10,1.2,30,1.2,15,1.4\n12,2,28,2,20,1.4\n,,,,18,1.8\n");
    ASSERT_EQ(digitized.fault, "");
    ASSERT_EQ(ours.fault, "");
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
    EXPECT_EQ(loadMapFile("/nonexistent/map.csv", {}).fault,
              "/nonexistent/map.csv: no such file or directory");
    EXPECT_EQ(loadMapFile("/", {}).fault, "/: is a directory");
    EXPECT_EQ(loadMapFile("/dev/null", {}).fault, "/dev/null: not a regular file");
}

// Curve names as people write them, in any letter case.
TEST(MapFile, CurveNamesAsPeopleWriteThem) {
    const MapLoad digitized =
        parse("Surge line,,CHOKE,,eff 70%,,70.5 %,,Speed 90000 rpm,\n"
              "X,Y,X,Y,X,Y,X,Y,X,Y\n"
              "10,1.2,30,1.2,15,1.4,16,1.45,11,1.5\n12,2,28,2,20,1.4,19,1.45,25,1.3\n"
              ",,,,18,1.8,17,1.6,,\n");
    ASSERT_EQ(digitized.fault, "");
    EXPECT_EQ(digitized.map.surge.size(), 2u);
    EXPECT_EQ(digitized.map.choke.size(), 2u);
    ASSERT_EQ(digitized.map.islands.size(), 2u);
    EXPECT_EQ(digitized.map.islands[0].efficiency, 70);
    EXPECT_EQ(digitized.map.islands[1].efficiency, 70.5);
    ASSERT_EQ(digitized.map.speedLines.size(), 1u);
    EXPECT_EQ(digitized.map.speedLines[0].shaftRpm, 90000);
}

// A bench table's rotor inertia and speed limit, in the units benches write them, each
// pair "Key: [unit]:value" alone or among others on one line, in any order and spacing;
// a key without a value, in an unknown unit or with 0 states none.
TEST(GasStandTable, InertiaAndSpeedLimitFromTheirKeys) {
    const struct {
        const char* comments;
        double kgM2, limitRpm;
    } cases[] = {
        {"% Polar inertia: [kg.m2]:44.3582E-06", 44.3582e-6, 0},
        {"% Polar inertia: [kg.cm2]:0.443582", 44.3582e-6, 0},
        {"% Polar inertia: [kg.mm2]:44.3582", 44.3582e-6, 0},
        {"% Polar inertia: [g.cm2]:443.582", 44.3582e-6, 0},
        {"% Polar inertia: [lb.ft2]:1", 0, 0},
        {"% Polar inertia: [kg.m2]:", 0, 0},
        {"% Polar inertia: [kg.m2]:-1e-5", 0, 0},
        // As a real export writes them: both on one line, the speed limit 0 (none).
        {"% Polar inertia:  [kg.m2]:44.3582E-06  SpeedLimit: [KRPM]:0", 44.3582e-6, 0},
        {"% Polar inertia:  [kg.m2]:44.3582E-06  SpeedLimit: [KRPM]:147", 44.3582e-6, 147000},
        {"% SpeedLimit: [KRPM]:147\tPolar inertia:[kg.m2]:44.3582E-06", 44.3582e-6, 147000},
        {"% Polar inertia: [kg.m2]:44.3582E-06\n% SpeedLimit: [RPM]:147000", 44.3582e-6, 147000},
        // Keys with no values, the unit before the colon.
        {"% Polar inertia: [kg.m2]: MinFlow [kg/h]: SpeedLimit [kRPM]:", 0, 0},
        {"% Polar inertia [kg.m2]: 5e-5 MinFlow [kg/h]: SpeedLimit [kRPM]: 150", 5e-5, 150000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comments);
        const std::string text = std::string("% Compressor map\n") + c.comments +
                                 "\n%  NC\tWC\tPRC\tETAC\n%  RPM\tKG/S\tT-T\t----\n"
                                 "60000\t0.0690\t1.198\t0.673\n";
        const GasStandTable table = readGasStandTable(text, "t.txt");
        ASSERT_EQ(table.fault, "");
        EXPECT_NEAR(table.inertiaKgM2, c.kgM2, 1e-15);
        EXPECT_EQ(table.speedLimitRpm, c.limitRpm);
        EXPECT_EQ(table.header.size(), 4u);
    }
}

// A reference as files and the program's own hint write it, blanks between a number and
// its unit or not; anything else is refused with the form it takes.
TEST(MapFile, AReferenceWithOrWithoutBlanksBeforeItsUnits) {
    const struct {
        const char* text;
        double rankine, psia; // NaN: refused
    } cases[] = {
        {"298 K, 1 bar", 298 * 1.8, 14.503773773022},
        {"298 K, 100000Pa", 298 * 1.8, 14.503773773022},
        {"298K, 1bar", 298 * 1.8, 14.503773773022},
        {"288K,101.325kPa", 288 * 1.8, 14.695948775514},
        {"545 R, 13.95 psia", 545, 13.95},
        {"25C, 1e5Pa", 25 * 1.8 + 32 + 460, 14.503773773022}, // °R = °F + 460
        {"298 K 1 bar", NAN, NAN},
        {"298 K, 1 bar abs", NAN, NAN},
        {"K 298, 1 bar", NAN, NAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double rankine = 0, psia = 0;
        const std::string why = parseReference(c.text, rankine, psia);
        if (std::isnan(c.rankine)) {
            EXPECT_NE(why, "");
            continue;
        }
        ASSERT_EQ(why, "");
        EXPECT_NEAR(rankine, c.rankine, 1e-9);
        EXPECT_NEAR(psia, c.psia, 1e-9);
    }
}
