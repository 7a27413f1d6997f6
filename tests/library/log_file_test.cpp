// Reading logs as loggers write them: the header among notes, units from a units row
// or from the names, channels found by their real names, values in base units.
#include <gtest/gtest.h>

#include "log_files/log_file.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Found {
    LogKind kind;
    std::string name, unit;
    bool gauge;
};

// One log text and what reading it must give. The text holds the raw bytes, so byte-order marks,
// line ends and separators are part of the case.
struct Case {
    const char* what;
    std::string text;
    // Listed by kind, not in the file's column order: the first case's Time column comes first in
    // its text but last here. The loop compares by position, so a new case must keep this order.
    std::vector<Found> channels;
    // Gauge pressures stay gauge, with no atmosphere added: 18.5 psig is expected as 18.5, and a
    // boost of 0,85 bar as 0.85 * 100 * psiPerKpa, about 12.33 psi.
    std::vector<double> firstRow; // in base units, the channels' order
    size_t rows;
};

// psi per kPa and per bar, and °F from °C, from their definitions.
const double psiPerKpa = 1000 / (0.45359237 * 9.80665 / (0.0254 * 0.0254));
// 60 seconds a minute over the grams in a pound: 100 g/s is about 13.23 lb/min.
const double lbMinPerGramPerSecond = 60 / 453.59237;

} // namespace

TEST(LogFile, HeadersUnitsAndChannelsAsLoggersWriteThem) {
    const Case cases[] = {
        {"a byte-order mark, CR LF, quoted names and a quoted note before them",
         "\xef\xbb\xbf\"Capture Date: 2026-01-01\"\r\n\"Time (s)\",\"Engine RPM(rpm)\","
         "\"Manifold Absolute Pressure (kPa)\"\r\n0.5,3000,150\r\n1.0,3500,160\r\n",
         {{LogKind::rpm, "Engine RPM", "rpm", false},
          {LogKind::manifold, "Manifold Absolute Pressure", "kPa", false},
          {LogKind::time, "Time", "s", false}},
         {3000, 150 * psiPerKpa, 0.5},
         2},
        {"the last bracketed part is the unit; a MAF in volts is no air mass",
         "engine/rpm,MAF Volts (V),MAF Req (wgdc) (g/s),Intake Manifold Abs Pressure [psi]\n"
         "4000,3.1,100,30\n",
         {{LogKind::rpm, "engine/rpm", "rpm", false},
          {LogKind::manifold, "Intake Manifold Abs Pressure", "psi", false},
          {LogKind::airMass, "MAF Req (wgdc)", "g/s", false}},
         {4000, 30, 100 * lbMinPerGramPerSecond},
         1},
        {"a units row under the names; Latin-1 degrees and *C; psig is gauge",
         "PLX Engine Speed\tManifold pressure\tCharge temp\tAmbient pressure\n"
         "rpm\tpsig\t\xb0"
         "C\tinHg\n"
         "5000\t18.5\t40\t29.9\n",
         {{LogKind::rpm, "PLX Engine Speed", "rpm", false},
          {LogKind::manifold, "Manifold pressure", "psig", true},
          {LogKind::baro, "Ambient pressure", "inHg", false},
          {LogKind::intakeTemp, "Charge temp", "C", false}},
         {5000, 18.5, 29.9 * 3386.389 / (0.45359237 * 9.80665 / (0.0254 * 0.0254)), 104},
         1},
        {"semicolons, decimal commas, a boost name and *C",
         "% made-up notes\n\nRPM;Boost (bar);IAT (*C);TPS (%)\n2500;0,85;31,5;99,5\n",
         {{LogKind::rpm, "RPM", "rpm", false},
          {LogKind::manifold, "Boost", "bar", true},
          {LogKind::intakeTemp, "IAT", "*C", false},
          {LogKind::throttle, "TPS", "%", false}},
         {2500, 0.85 * 100 * psiPerKpa, 31.5 * 1.8 + 32, 99.5},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LogRead read = readLogText(c.text, "t.csv", {});
        ASSERT_EQ(read.fault, "");
        // Stops the test before the loop indexes both lists. It also proves that a column of no
        // use gives no channel: the MAF case has four columns but expects three, its volts left
        // out.
        ASSERT_EQ(read.data.channels.size(), c.channels.size());
        for (size_t k = 0; k < c.channels.size(); ++k) {
            const LogChannel& found = read.data.channels[k];
            EXPECT_EQ(found.kind, c.channels[k].kind) << k;
            EXPECT_EQ(found.name, c.channels[k].name);
            EXPECT_EQ(found.gauge, c.channels[k].gauge) << found.name;
            // Values are indexed by channel, then by row. The tolerance scales with the expected
            // value, so an expected 0 would have to match exactly.
            EXPECT_NEAR(read.data.values[k][0], c.firstRow[k], 1e-12 * std::fabs(c.firstRow[k]))
                << found.name;
        }
        // One entry for each row of data; notes, names and a units row are not counted.
        EXPECT_EQ(read.data.lines.size(), c.rows);
    }
}

// A channel named by hand wins over the one found, with its own unit.
TEST(LogFile, AChannelNamedByHandWins) {
    // Both MAP and Boost could serve as the manifold pressure, so the pick has to decide between
    // them.
    const std::string text = "Time,RPM,MAP (kPa),Boost (psi)\n0,3000,150,7.5\n";
    LogColumnPick pick;
    // The name keeps its brackets, as the header writes it; only the part after the colon becomes
    // the unit.
    ASSERT_EQ(parseLogColumnPick("map=Boost (psi):psig", pick), "");
    EXPECT_EQ(pick.name, "Boost (psi)");
    EXPECT_EQ(pick.unit, "psig");
    const LogRead read = readLogText(text, "t.csv", {pick});
    ASSERT_EQ(read.fault, "");
    const LogChannel* map = read.data.channel(LogKind::manifold);
    ASSERT_NE(map, nullptr);
    // The channel's own name has lost the bracketed unit that the pick's name carries.
    EXPECT_EQ(map->name, "Boost");
    // The header's psi alone does not say gauge; the pick's psig does.
    EXPECT_TRUE(map->gauge);
    EXPECT_EQ(parseLogColumnPick("map", pick), "must be KIND=NAME or KIND=NAME:UNIT");
    EXPECT_EQ(parseLogColumnPick("map=", pick), "the channel's name is empty");
    // A colon that is no unit belongs to the name.
    ASSERT_EQ(parseLogColumnPick("rpm=Engine:Speed", pick), "");
    EXPECT_EQ(pick.name, "Engine:Speed");
}
