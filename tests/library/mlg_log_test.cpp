// MegaLogViewer's binary logs: a real Speeduino log value by value against its published
// reading, and hand-made files for each thing the format's description allows or a
// damaged file holds: version 2, bit fields, markers, the time from wrapping block
// stamps, a check byte that does not match, a record cut short, a field of no known type,
// a header that cannot hold its fields; every prefix of the real file read within it.
#include "log_files/log_file.h"
#include "log_files/mlg_log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

const std::string realLog = std::string(REAL_LOGS_DIR) + "/short.mlg";

// A walk through the blocks, kept: each field's values, the block times, the markers.
struct Records {
    std::vector<std::vector<double>> values;
    std::vector<double> blockTimeS;
    std::vector<MlgMarker> markers;
    MlgSkips skips;
};

Records recordsOf(std::string_view bytes, const MlgHeader& h, const std::vector<size_t>& fields) {
    Records r;
    r.values.resize(fields.size());
    MlgVisit visit;
    visit.record = [&](const double* values, double blockTimeS) {
        for (size_t k = 0; k < fields.size(); ++k)
            r.values[k].push_back(values[k]);
        r.blockTimeS.push_back(blockTimeS);
        return true;
    };
    visit.marker = [&](const MlgMarker& m) { r.markers.push_back(m); };
    r.skips = readMlgRecords(bytes, h, fields, visit);
    return r;
}

// A log written byte by byte as the format's description lays it out.
struct Writer {
    std::string bytes;
    void put(uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            bytes += char((v >> (8 * i)) & 0xff);
    }
    void putF32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        put(bits, 4);
    }
    void putText(const std::string& text, size_t n) {
        std::string cell = text.substr(0, n);
        cell.resize(n, '\0');
        bytes += cell;
    }
};

struct FieldSpec {
    uint8_t type;
    std::string name, units;
    float scale = 1, transform = 0;
};

size_t sizeOf(uint8_t type) {
    return type == 0 || type == 1 || type == 10   ? 1
           : type == 2 || type == 3 || type == 11 ? 2
           : type == 6                            ? 8
                                                  : 4;
}

// The header and descriptors of a log of these fields (version 1 or 2), its info text,
// and where its data begins.
Writer header(int version, const std::vector<FieldSpec>& fields, const std::string& info = "") {
    Writer w;
    const size_t headerBytes = version == 2 ? 24 : 22, descriptor = version == 2 ? 89 : 55;
    size_t record = 0;
    for (const FieldSpec& f : fields)
        record += sizeOf(f.type);
    const size_t infoAt = headerBytes + fields.size() * descriptor;
    w.bytes = std::string("MLVLG\0", 6);
    w.put(uint64_t(version), 2);
    w.put(1609089075, 4);
    w.put(infoAt, version == 2 ? 4 : 2);
    w.put(infoAt + info.size() + 1, 4);
    w.put(record, 2);
    w.put(fields.size(), 2);
    for (const FieldSpec& f : fields) {
        w.put(f.type, 1);
        w.putText(f.name, 34);
        w.putText(f.units, 10);
        w.put(0, 1); // display style
        if (f.type >= 10) {
            w.put(0, 1), w.put(0, 4), w.put(8, 1), w.put(0, 3);
        } else {
            w.putF32(f.scale), w.putF32(f.transform), w.put(0, 1);
        }
        if (version == 2)
            w.putText("", 34);
    }
    w.bytes += info + '\0';
    return w;
}

// A data block: its raw values, each in its field's bytes, and its check byte.
void dataBlock(Writer& w, const std::vector<FieldSpec>& fields, const std::vector<int64_t>& raw,
               uint16_t tick, bool spoilCheck = false) {
    w.put(0, 1), w.put(0, 1), w.put(tick, 2);
    const size_t start = w.bytes.size();
    for (size_t i = 0; i < fields.size(); ++i)
        w.put(uint64_t(raw[i]), int(sizeOf(fields[i].type)));
    unsigned sum = 0;
    for (size_t i = start; i < w.bytes.size(); ++i)
        sum += uint8_t(w.bytes[i]);
    w.put((sum + (spoilCheck ? 1 : 0)) & 0xff, 1);
}

void markerBlock(Writer& w, const std::string& message, uint16_t tick) {
    w.put(1, 1), w.put(0, 1), w.put(tick, 2);
    w.putText(message, 50);
}

const std::vector<FieldSpec> engine = {{2, "RPM", "rpm"},
                                       {0, "MAP", "kPa"},
                                       {3, "IAT", "C", 0.1f, -400},
                                       {10, "Engine", "bits"},
                                       {0, "TPS", "%"}};

} // namespace

TEST(MegaLogViewer, TheRealLogReadsAsItsPublishedReadingValueByValue) {
    const std::string bytes = fileBytes(realLog);
    ASSERT_TRUE(isMegaLogViewerLog(bytes));
    MlgHeader h;
    ASSERT_EQ(readMlgHeader(bytes, "short.mlg", h), "");
    const nlohmann::json published = nlohmann::json::parse(fileBytes(REAL_LOGS_DIR "/short.json"));
    EXPECT_EQ(h.version, published["formatVersion"].get<int>());
    EXPECT_EQ(h.info, published["info"].get<std::string>());
    const auto& fields = published["fields"];
    ASSERT_EQ(h.fields.size(), fields.size());
    std::vector<size_t> all;
    for (size_t i = 0; i < h.fields.size(); ++i) {
        all.push_back(i);
        EXPECT_EQ(h.fields[i].name, fields[i]["name"].get<std::string>());
        EXPECT_EQ(h.fields[i].units, fields[i]["units"].get<std::string>());
    }
    const Records r = recordsOf(bytes, h, all);
    const auto& records = published["records"];
    ASSERT_EQ(r.blockTimeS.size(), records.size());
    EXPECT_EQ(r.skips.skipped, 0u);
    EXPECT_TRUE(r.markers.empty());
    for (size_t k = 0; k < records.size(); ++k)
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string& name = h.fields[i].name;
            // The published reading holds raw values: scaled here by its own descriptors.
            const double scale = fields[i]["scale"].get<double>();
            const double transform = fields[i]["transform"].get<double>();
            const double raw = records[k][name].get<double>();
            const double expected =
                h.fields[i].type >= MlgType::bitsU08 ? raw : (raw + transform) * scale;
            ASSERT_NEAR(r.values[i][k], expected, 1e-12 * std::max(1.0, std::fabs(expected)))
                << name << " in record " << k;
        }
    // The block times, unwrapped, from the first record's.
    const double first = records[0]["timestamp"].get<double>();
    double wraps = 0, last = first;
    for (size_t k = 0; k < records.size(); ++k) {
        const double tick = records[k]["timestamp"].get<double>();
        if (tick < last)
            wraps += 65536;
        last = tick;
        EXPECT_NEAR(r.blockTimeS[k], (wraps + tick - first) * 1e-5, 1e-12) << k;
    }
}

TEST(MegaLogViewer, TheRealLogsChannelsAreFoundAsACsvLogsAre) {
    LogColumnPick iat;
    ASSERT_EQ(parseLogColumnPick("iat=IAT:C", iat), "");
    const LogRead read = readLogFile(realLog, {iat});
    ASSERT_EQ(read.fault, "");
    const LogData& d = read.data;
    ASSERT_TRUE(d.channel(LogKind::rpm) && d.channel(LogKind::manifold) &&
                d.channel(LogKind::time) && d.channel(LogKind::throttle));
    EXPECT_EQ(d.channel(LogKind::time)->name, "Time"); // the log's own, not the blocks'
    EXPECT_EQ(d.lines.size(), 66u);
    EXPECT_EQ(d.lines.front(), 1u);
    EXPECT_EQ(d.note, "");
    // Without a unit for its intake temperature the log is refused, as a CSV log is.
    EXPECT_NE(readLogFile(realLog, {}).fault.find("\"IAT\" names no unit"), std::string::npos);
}

TEST(MegaLogViewer, AHandMadeLogOfEachKindReadsItsValuesMarkersAndTimes) {
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        Writer w = header(version, engine, "made up for Brenvik's tests");
        // Stamps that wrap: 65000, 500 (past 65 536), 1000.
        dataBlock(w, engine, {3000, 150, 650, 0x81, 100}, 65000);
        markerBlock(w, "pull starts", 65100);
        dataBlock(w, engine, {4000, 180, 700, 0x01, 100}, 500);
        dataBlock(w, engine, {5000, 200, -100, 0xff, 99}, 1000);
        const LogRead read = readLogText(w.bytes, "made.mlg", {});
        ASSERT_EQ(read.fault, "");
        const LogData& d = read.data;
        ASSERT_EQ(d.lines.size(), 3u);
        const LogChannel* time = d.channel(LogKind::time);
        ASSERT_TRUE(time); // no field gives it: the blocks' stamps do
        const size_t t = size_t(time - d.channels.data());
        EXPECT_NEAR(d.values[t][1], (65536 + 500 - 65000) * 1e-5, 1e-12);
        EXPECT_NEAR(d.values[t][2], (65536 + 1000 - 65000) * 1e-5, 1e-12);
        const LogChannel* iat = d.channel(LogKind::intakeTemp);
        ASSERT_TRUE(iat);
        const size_t k = size_t(iat - d.channels.data());
        // (raw + transform) × scale, °C, then in °F as every log's temperatures are kept.
        const double c = (650 + -400) * double(0.1f);
        EXPECT_NEAR(d.values[k][0], c * 1.8 + 32, 1e-9);
        EXPECT_NEAR(d.values[k][2], (-100 + -400) * double(0.1f) * 1.8 + 32, 1e-9);
        MlgHeader h;
        ASSERT_EQ(readMlgHeader(w.bytes, "made.mlg", h), "");
        const Records r = recordsOf(w.bytes, h, {3});
        EXPECT_EQ(r.values[0], (std::vector<double>{0x81, 0x01, 0xff})); // a bit field: raw
        ASSERT_EQ(r.markers.size(), 1u);
        EXPECT_EQ(r.markers[0].message, "pull starts");
        EXPECT_EQ(r.markers[0].timeS, 0);
        EXPECT_EQ(h.info, "made up for Brenvik's tests");
    }
}

TEST(MegaLogViewer, SoundRecordsAreReadAndWhatWasLeftOutIsSaid) {
    Writer w = header(1, engine);
    dataBlock(w, engine, {3000, 150, 650, 0, 100}, 100);
    const size_t spoiled = w.bytes.size();
    dataBlock(w, engine, {4000, 180, 700, 0, 100}, 200, true);
    dataBlock(w, engine, {5000, 200, 700, 0, 100}, 300);
    const LogRead read = readLogText(w.bytes, "made.mlg", {});
    ASSERT_EQ(read.fault, "");
    EXPECT_EQ(read.data.lines.size(), 2u);
    EXPECT_EQ(read.data.note, "1 record left out, the first at byte " + std::to_string(spoiled) +
                                  ": a check byte that does not match its record");
    // Cut short in its last record: the others stand.
    const std::string cut = w.bytes.substr(0, w.bytes.size() - 3);
    const LogRead shorter = readLogText(cut, "made.mlg", {});
    ASSERT_EQ(shorter.fault, "");
    EXPECT_EQ(shorter.data.lines.size(), 1u);
    EXPECT_NE(shorter.data.note.find("2 records left out"), std::string::npos) << shorter.data.note;
    EXPECT_NE(shorter.data.note.find("a check byte"), std::string::npos);
}

TEST(MegaLogViewer, AHeaderThatCannotBeReadIsRefusedWhereItFails) {
    std::vector<FieldSpec> unknown = engine;
    unknown[2].type = 8;
    Writer w = header(1, unknown);
    const std::string typeFault = readLogText(w.bytes, "bad.mlg", {}).fault;
    EXPECT_EQ(typeFault, "bad.mlg: at byte " + std::to_string(22 + 2 * 55) +
                             ": field 3 \"IAT\" has the type 8, none of the format's (0 to 7, 10 "
                             "to 12)");
    // Descriptors beyond the file.
    Writer shortHeader = header(1, engine);
    shortHeader.bytes.resize(100);
    EXPECT_NE(readLogText(shortHeader.bytes, "bad.mlg", {}).fault.find("bad.mlg: at byte 22: "),
              std::string::npos);
    // A record length the fields do not take.
    Writer wrongLength = header(1, engine);
    wrongLength.bytes[19] = char(uint8_t(wrongLength.bytes[19]) + 1);
    EXPECT_NE(readLogText(wrongLength.bytes, "bad.mlg", {}).fault.find("the fields take 7 bytes"),
              std::string::npos);
    Writer version = header(1, engine);
    version.bytes[7] = 3;
    EXPECT_EQ(readLogText(version.bytes, "bad.mlg", {}).fault,
              "bad.mlg: at byte 6: a MegaLogViewer log of version 3, not 1 or 2");
}

// Every prefix of the real file reads within its bytes (the sanitizer build would tell):
// refused where the header is cut, else its sound records.
TEST(MegaLogViewer, EveryPrefixOfTheRealLogReadsWithinItself) {
    const std::string bytes = fileBytes(realLog);
    LogColumnPick iat;
    ASSERT_EQ(parseLogColumnPick("iat=IAT:C", iat), "");
    size_t lastRows = 0;
    for (size_t n = 0; n <= bytes.size(); ++n) {
        const std::string prefix = bytes.substr(0, n);
        const LogRead read = readLogText(prefix, "short.mlg", {iat});
        if (!read.fault.empty())
            continue;
        EXPECT_GE(read.data.lines.size(), lastRows) << n;
        lastRows = read.data.lines.size();
    }
    EXPECT_EQ(lastRows, 66u);
}

TEST(MegaLogViewer, ItsRecordsAreHandedOnAsTheKeptReadHoldsThemAndStopWhenTold) {
    Writer w = header(2, engine);
    dataBlock(w, engine, {3000, 150, 650, 0, 100}, 100);
    markerBlock(w, "pull starts", 150);
    dataBlock(w, engine, {4000, 180, 700, 0, 100}, 200);
    dataBlock(w, engine, {5000, 200, 700, 0, 100}, 300);
    const LogRead kept = readLogText(w.bytes, "made.mlg", {});
    ASSERT_EQ(kept.fault, "");
    for (size_t stopAfter : {size_t(3), size_t(1)}) {
        std::vector<std::vector<double>> rows;
        std::vector<size_t> lines;
        LogRows stream;
        stream.row = [&](const LogData& head, const double* values, size_t line) {
            rows.emplace_back(values, values + head.channels.size());
            lines.push_back(line);
            return rows.size() < stopAfter;
        };
        const LogRead read = readLogText(w.bytes, "made.mlg", {}, stream);
        ASSERT_EQ(read.fault, "");
        EXPECT_TRUE(read.data.values.empty());
        ASSERT_EQ(rows.size(), stopAfter);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(lines[i], kept.data.lines[i]);
            for (size_t k = 0; k < kept.data.channels.size(); ++k)
                EXPECT_EQ(rows[i][k], kept.data.values[k][i]) << i << " " << k;
        }
    }
}
