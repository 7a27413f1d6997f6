// A log measured as it is read: each format's rows handed on one by one as the kept read
// holds them, a reader stopped at a row's word, told how far into the bytes it is; and
// the measuring that sees each row once: the same averages whether the points are kept
// or not, an exhaust channel told gauge or absolute by all its readings, its reading out
// of range only as gauge reported only where its readings say gauge.
#include "log_files/log_file.h"
#include "logged_points/log_points.h"
#include "request/request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Each row as a read hands it on.
struct Handed {
    std::vector<std::vector<double>> rows;
    std::vector<size_t> lines;
};

Handed handedOn(const std::string& text, size_t stopAfter = SIZE_MAX) {
    Handed h;
    LogRows rows;
    rows.row = [&](const LogData& head, const double* values, size_t line) {
        h.rows.emplace_back(values, values + head.channels.size());
        h.lines.push_back(line);
        return h.rows.size() < stopAfter;
    };
    const LogRead read = readLogText(text, "t.log", {}, rows);
    EXPECT_EQ(read.fault, "");
    EXPECT_TRUE(read.data.values.empty()) << "a streamed read keeps no rows";
    return h;
}

const std::string csvLog = "Time (s),RPM,MAP (kPa),TPS (%)\n0.0,3000,150,100\n0.1,3500,,100\n"
                           "\n0.2,4000,170,95\n";
const std::string haltechLog = "%DataLog%\nDataLogVersion : 1.1\nChannel : RPM\nID : 1\n"
                               "Type : EngineSpeed\nDisplayMaxMin : 10000,0\nChannel : MAP\n"
                               "ID : 2\nType : AbsPressure\nDisplayMaxMin : 4000,0\n"
                               "Log : 2026-01-01 10:00:00\n10:00:00.000,3000,1500\n"
                               "10:00:00.100,3500,1600\n10:00:00.200,4000,1700\n";

} // namespace

TEST(LogStream, EachFormatsRowsAreHandedOnAsTheKeptReadHoldsThem) {
    for (const std::string* text : {&csvLog, &haltechLog}) {
        const LogRead kept = readLogText(*text, "t.log", {});
        ASSERT_EQ(kept.fault, "");
        const Handed h = handedOn(*text);
        ASSERT_EQ(h.lines, kept.data.lines);
        ASSERT_EQ(h.rows.size(), 3u);
        for (size_t i = 0; i < h.rows.size(); ++i)
            for (size_t k = 0; k < kept.data.channels.size(); ++k)
                EXPECT_EQ(h.rows[i][k], kept.data.values[k][i]) << i << " " << k;
    }
    // The CSV's empty cell holds the value before; its lines count the blank one.
    EXPECT_EQ(handedOn(csvLog).lines, (std::vector<size_t>{2, 3, 5}));
}

TEST(LogStream, ARowsFalseStopsTheReading) {
    for (const std::string* text : {&csvLog, &haltechLog})
        EXPECT_EQ(handedOn(*text, 1).rows.size(), 1u);
}

TEST(LogStream, TheReaderSaysHowFarIntoTheBytesItIsAsItGoes) {
    std::string text = "Time (s),RPM,MAP (kPa)\n";
    while (text.size() < 3 * logReadUpToStep)
        text += "1.000,3000,150.0\n";
    std::vector<const char*> told;
    size_t rows = 0;
    LogRows stream;
    stream.row = [&](const LogData&, const double*, size_t) { return ++rows > 0; };
    stream.readUpTo = [&](const char* at) { told.push_back(at); };
    ASSERT_EQ(readLogText(text, "t.csv", {}, stream).fault, "");
    ASSERT_GE(told.size(), 2u);
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_GE(told[i], text.data());
        EXPECT_LE(told[i], text.data() + text.size());
        // Told at a row's start, at least a step past the last time.
        EXPECT_EQ(told[i][-1], '\n');
        EXPECT_GE(size_t(told[i] - (i ? told[i - 1] : text.data())), logReadUpToStep);
    }
}

namespace {

// A kPa in psi, from the definitions of the pound-force and the inch.
const double psiInAKpa = 1000 / (0.45359237 * 9.80665 / (0.0254 * 0.0254));

SweepRequest requestOnLog() {
    RequestRead read = readRequest({{"--cc", "2000"},
                                    {"--rpm", "3000:5000:1000"},
                                    {"--ve", "90"},
                                    {"--psi", "15"},
                                    {"--temp-c", "25"},
                                    {"--turbo-eff", "72"},
                                    {"--drop-psi", "1"},
                                    {"--log", "t.csv"}});
    EXPECT_TRUE(read.fault.reason.empty()) << read.fault.reason;
    return read.request;
}

OptionFault measured(const std::string& text, bool keepPoints, MeasuredLog& log) {
    return loadLog(
        requestOnLog(), LoadedMaps(),
        [&](const std::string&, const std::vector<LogColumnPick>& picks, const LogRows& rows) {
            return readLogText(text, "t.csv", picks, rows);
        },
        keepPoints, log);
}

// A log with an exhaust channel that names no gauge: `exhaust` kPa at each row.
std::string withExhaust(const std::vector<double>& exhaust, double manifoldLast = 200) {
    std::string text = "Time (s),RPM,MAP (kPa),TPS (%),EMAP (kPa)\n";
    for (size_t i = 0; i < exhaust.size(); ++i)
        text += std::to_string(0.1 * double(i)) + "," + std::to_string(3000 + 100 * i) + "," +
                (i + 1 == exhaust.size() ? std::to_string(manifoldLast) : "200") + ",100," +
                std::to_string(exhaust[i]) + "\n";
    return text;
}

// Gauge, by its definition: the n/10-th smallest reading (from 0) below 90 % of the
// request's ambient.
bool gaugeByDefinition(std::vector<double> kpa, double ambientPsia) {
    std::sort(kpa.begin(), kpa.end());
    return kpa[kpa.size() / 10] * psiInAKpa < 0.9 * ambientPsia;
}

} // namespace

TEST(LogStream, TheAveragesAreTheSameWhetherThePointsAreKeptOrNot) {
    const std::string text = withExhaust(std::vector<double>(20, 180));
    MeasuredLog kept, averaged;
    ASSERT_FALSE(isFault(measured(text, true, kept)));
    ASSERT_FALSE(isFault(measured(text, false, averaged)));
    EXPECT_EQ(kept.points.size(), 20u);
    EXPECT_TRUE(averaged.points.empty());
    EXPECT_EQ(kept.pointCount, 20u);
    EXPECT_EQ(averaged.pointCount, 20u);
    const std::vector<LogStep>& a = logSteps(kept, 0);
    const std::vector<LogStep>& b = logSteps(averaged, 0);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (size_t s = 0; s < a.size(); ++s) {
        EXPECT_EQ(a[s].points, b[s].points);
        EXPECT_EQ(a[s].correctedFlow, b[s].correctedFlow);
        EXPECT_EQ(a[s].pressureRatio, b[s].pressureRatio);
        EXPECT_EQ(a[s].emapPsi, b[s].emapPsi);
    }
    // Each speed's average is its points' mean, gauge: 180 kPa absolute over the ambient.
    // A point halfway between two speeds goes to the lower.
    const double ambient = requestOnLog().ambientPsia;
    double sum = 0;
    size_t n = 0;
    for (const LogPoint& p : kept.points)
        if (p.rpm > 3500 && p.rpm <= 4500)
            sum += p.emapPsia - p.ambientPsia, ++n;
    ASSERT_GT(n, 0u);
    EXPECT_EQ(a[1].points, n);
    EXPECT_NEAR(a[1].emapPsi, 180 * psiInAKpa - ambient, 1e-9);
    EXPECT_NEAR(a[1].emapPsi, sum / double(n), 1e-12);
}

TEST(LogStream, TheExhaustIsToldGaugeOrAbsoluteByAllItsReadings) {
    const double ambient = requestOnLog().ambientPsia;
    struct Case {
        const char* what;
        std::vector<double> kpa;
    };
    std::vector<double> low(20, 150), lowLate(20, 150), few(20, 150);
    for (size_t i = 17; i < 20; ++i) // three of twenty low, the last ones: gauge
        lowLate[i] = 40;
    few[19] = 40; // one of twenty low: absolute
    for (size_t i = 0; i < 20; ++i)
        low[i] = 40 + i;
    const Case cases[] = {{"all low", low}, {"low at the end", lowLate}, {"one low", few}};
    for (const Case& c : cases) {
        MeasuredLog log;
        ASSERT_FALSE(isFault(measured(withExhaust(c.kpa), true, log))) << c.what;
        const bool gauge = gaugeByDefinition(c.kpa, ambient);
        bool saidGauge = false;
        for (const LogChannel& ch : log.channels)
            if (ch.kind == LogKind::emap)
                saidGauge = ch.gauge;
        EXPECT_EQ(saidGauge, gauge) << c.what;
        // The first point's exhaust: absolute, over the ambient where gauge.
        EXPECT_NEAR(log.points[0].emapPsia,
                    c.kpa[0] * psiInAKpa + (gauge ? log.points[0].ambientPsia : 0), 1e-9)
            << c.what;
    }
}

TEST(LogStream, AnExhaustTooHighOnlyAsGaugeIsAFaultOnlyWhereItsReadingsSayGauge) {
    // 9990 kPa is below the highest a sensor reads (10 000 kPa); over the ambient, above.
    std::vector<double> gauge(20, 40), absolute(20, 150);
    gauge[5] = absolute[5] = 9990;
    MeasuredLog log;
    const OptionFault fault = measured(withExhaust(gauge), false, log);
    EXPECT_EQ(fault.reason,
              "t.csv:7: the exhaust manifold pressure is out of range (above 10000 kPa)");
    EXPECT_FALSE(isFault(measured(withExhaust(absolute), false, log)));
    // A manifold too high later on: the exhaust's, before it, stands where gauge.
    EXPECT_EQ(measured(withExhaust(gauge, 20000), false, log).reason, fault.reason);
    EXPECT_EQ(measured(withExhaust(absolute, 20000), false, log).reason,
              "t.csv:21: the manifold pressure is out of range (above 10000 kPa)");
}
