#include "log_files/mlg_log.h"

#include "text_and_files/text.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

const std::string_view magic("MLVLG\0", 6);
// The header's bytes in each version, and a field's descriptor's.
const size_t headerBytesV1 = 22, headerBytesV2 = 24;
const size_t descriptorBytesV1 = 55, descriptorBytesV2 = 89;
// In a descriptor: the name, the units, where a scalar's scale and transform stand.
const size_t nameAt = 1, nameBytes = 34, unitsAt = 35, unitsBytes = 10;
const size_t scaleAt = 46, transformAt = 50;
// A block: its type, a rolling counter, a timestamp in 10 µs ticks that wraps at 2^16.
const size_t blockHeadBytes = 4, markerBytes = 50;
const double secondsPerTick = 1e-5;
const double ticksPerWrap = 65536;
enum BlockType : uint8_t { dataBlock = 0, markerBlock = 1 };

uint64_t bigEndian(std::string_view b, size_t at, size_t bytes) {
    uint64_t v = 0;
    for (size_t i = 0; i < bytes; ++i)
        v = v << 8 | uint8_t(b[at + i]);
    return v;
}

float f32At(std::string_view b, size_t at) {
    const uint32_t bits = uint32_t(bigEndian(b, at, 4));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// A text field of the descriptor: up to its first NUL, trimmed.
std::string textAt(std::string_view b, size_t at, size_t bytes) {
    const std::string_view cell = b.substr(at, bytes);
    return trimmed(std::string(cell.substr(0, cell.find('\0'))));
}

// A type's bytes in a record; 0 for a type the format has not.
size_t typeBytes(uint8_t type) {
    switch (type) {
    case 0:
    case 1:
    case 10:
        return 1;
    case 2:
    case 3:
    case 11:
        return 2;
    case 4:
    case 5:
    case 7:
    case 12:
        return 4;
    case 6:
        return 8;
    default:
        return 0;
    }
}

double rawAt(std::string_view b, size_t at, MlgType type) {
    switch (type) {
    case MlgType::u08:
    case MlgType::bitsU08:
        return double(uint8_t(b[at]));
    case MlgType::s08:
        return double(int8_t(uint8_t(b[at])));
    case MlgType::u16:
    case MlgType::bitsU16:
        return double(uint16_t(bigEndian(b, at, 2)));
    case MlgType::s16:
        return double(int16_t(uint16_t(bigEndian(b, at, 2))));
    case MlgType::u32:
    case MlgType::bitsU32:
        return double(uint32_t(bigEndian(b, at, 4)));
    case MlgType::s32:
        return double(int32_t(uint32_t(bigEndian(b, at, 4))));
    case MlgType::s64:
        return double(int64_t(bigEndian(b, at, 8)));
    case MlgType::f32:
        return double(f32At(b, at));
    }
    return NAN;
}

bool isBits(MlgType t) {
    return t == MlgType::bitsU08 || t == MlgType::bitsU16 || t == MlgType::bitsU32;
}

std::string atByte(size_t at) {
    return "at byte " + std::to_string(at) + ": ";
}

} // namespace

bool isMegaLogViewerLog(std::string_view bytes) {
    return bytes.substr(0, magic.size()) == magic;
}

std::string readMlgHeader(std::string_view b, const std::string& shown, MlgHeader& h) {
    h = MlgHeader();
    if (b.size() < headerBytesV1)
        return shown + ": " + atByte(b.size()) + "a MegaLogViewer log cut short in its header";
    h.version = int(bigEndian(b, 6, 2));
    if (h.version != 1 && h.version != 2)
        return shown + ": " + atByte(6) + "a MegaLogViewer log of version " +
               std::to_string(h.version) + ", not 1 or 2";
    const bool two = h.version == 2;
    const size_t headerBytes = two ? headerBytesV2 : headerBytesV1;
    if (b.size() < headerBytes)
        return shown + ": " + atByte(b.size()) + "a MegaLogViewer log cut short in its header";
    h.unixTime = uint32_t(bigEndian(b, 8, 4));
    const size_t infoAt = size_t(two ? bigEndian(b, 12, 4) : bigEndian(b, 12, 2));
    h.dataBegin = size_t(bigEndian(b, two ? 16 : 14, 4));
    h.recordLength = size_t(bigEndian(b, two ? 20 : 18, 2));
    const size_t count = size_t(bigEndian(b, two ? 22 : 20, 2));
    const size_t descriptorBytes = two ? descriptorBytesV2 : descriptorBytesV1;
    const size_t fieldsEnd = headerBytes + count * descriptorBytes;
    if (count == 0)
        return shown + ": " + atByte(two ? 22 : 20) + "a MegaLogViewer log of no fields";
    if (fieldsEnd > b.size() || infoAt < fieldsEnd || h.dataBegin < infoAt ||
        h.dataBegin > b.size())
        return shown + ": " + atByte(headerBytes) + "the header's " + std::to_string(count) +
               " fields, info at byte " + std::to_string(infoAt) + " and data at byte " +
               std::to_string(h.dataBegin) + " do not fit in the file's " +
               std::to_string(b.size()) + " bytes";
    size_t offset = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = headerBytes + i * descriptorBytes;
        const uint8_t type = uint8_t(b[at]);
        MlgField f;
        f.name = textAt(b, at + nameAt, nameBytes);
        f.units = textAt(b, at + unitsAt, unitsBytes);
        const size_t bytes = typeBytes(type);
        if (bytes == 0)
            return shown + ": " + atByte(at) + "field " + std::to_string(i + 1) + " " +
                   quotedForMessage(f.name) + " has the type " + std::to_string(type) +
                   ", none of the format's (0 to 7, 10 to 12)";
        f.type = MlgType(type);
        if (!isBits(f.type)) {
            f.scale = double(f32At(b, at + scaleAt));
            f.transform = double(f32At(b, at + transformAt));
        }
        f.offset = offset;
        offset += bytes;
        h.fields.push_back(f);
    }
    if (offset != h.recordLength)
        return shown + ": " + atByte(headerBytes) + "the fields take " + std::to_string(offset) +
               " bytes a record where the header says " + std::to_string(h.recordLength);
    // The info text: from its start to its NUL or the data, a line each of its quoted
    // lines, their quotes taken off.
    std::string_view info = b.substr(infoAt, h.dataBegin - infoAt);
    info = info.substr(0, info.find('\0'));
    std::istringstream lines{std::string(info)};
    for (std::string line; std::getline(lines, line);) {
        line = trimmed(line);
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
            line = line.substr(1, line.size() - 2);
        if (!line.empty())
            h.info += (h.info.empty() ? "" : "\n") + line;
    }
    return "";
}

MlgSkips readMlgRecords(std::string_view b, const MlgHeader& h, const std::vector<size_t>& fields,
                        const MlgVisit& visit) {
    MlgSkips skips;
    const size_t dataBytes = blockHeadBytes + h.recordLength + 1;
    double wraps = 0, lastTick = -1, firstTick = NAN, lastTimeS = 0;
    size_t records = 0;
    std::vector<double> values(fields.size());
    auto skip = [&](size_t at, const char* why) {
        if (skips.skipped++ == 0)
            skips.firstSkippedByte = at, skips.why = why;
    };
    size_t at = h.dataBegin, toldAt = at;
    while (at < b.size()) {
        if (visit.readUpTo && at - toldAt >= logReadUpToStep)
            visit.readUpTo(b.data() + (toldAt = at));
        if (b.size() - at < blockHeadBytes) {
            skip(at, "a block cut short at the end");
            break;
        }
        const uint8_t type = uint8_t(b[at]);
        const double tick = double(bigEndian(b, at + 2, 2));
        if (type == markerBlock) {
            if (b.size() - at < blockHeadBytes + markerBytes) {
                skip(at, "a marker cut short at the end");
                break;
            }
            if (visit.marker)
                visit.marker({lastTimeS, records, textAt(b, at + blockHeadBytes, markerBytes)});
            at += blockHeadBytes + markerBytes;
            continue;
        }
        if (type != dataBlock) {
            skip(at, "a block of no known type, and all after it");
            break;
        }
        if (b.size() - at < dataBytes) {
            skip(at, "a record cut short at the end");
            break;
        }
        const std::string_view record = b.substr(at + blockHeadBytes, h.recordLength);
        unsigned sum = 0;
        for (char c : record)
            sum += uint8_t(c);
        if (uint8_t(sum) != uint8_t(b[at + dataBytes - 1])) {
            skip(at, "a check byte that does not match its record");
            at += dataBytes;
            continue;
        }
        // The timestamp wraps every 2^16 ticks: each fall is one wrap more.
        if (lastTick >= 0 && tick < lastTick)
            wraps += 1;
        lastTick = tick;
        const double ticks = wraps * ticksPerWrap + tick;
        if (std::isnan(firstTick))
            firstTick = ticks;
        lastTimeS = (ticks - firstTick) * secondsPerTick;
        for (size_t k = 0; k < fields.size(); ++k) {
            const MlgField& f = h.fields[fields[k]];
            const double raw = rawAt(record, f.offset, f.type);
            values[k] = isBits(f.type) ? raw : (raw + f.transform) * f.scale;
        }
        ++records;
        at += dataBytes;
        if (!visit.record(values.data(), lastTimeS))
            break;
    }
    return skips;
}

LogRead readMegaLogViewerText(std::string_view b, const std::string& path,
                              const std::vector<LogColumnPick>& picks, const LogRows& rows) {
    LogRead read;
    read.data.path = path;
    const std::string shown = printableText(path);
    MlgHeader h;
    read.fault = readMlgHeader(b, shown, h);
    if (!read.fault.empty())
        return read;
    // The fields as a header row and a units row; the block times as one more column
    // where no field gives the time.
    std::vector<std::string> names, units;
    for (const MlgField& f : h.fields)
        names.push_back(f.name), units.push_back(f.units);
    const size_t blockTime = h.fields.size();
    if (findTimeColumn(names, units) == names.size())
        names.push_back("block time"), units.push_back("s");
    read.fault = findChannels(names, units, picks, shown + ": ", read.data.channels);
    if (!read.fault.empty())
        return read;
    std::vector<size_t> asked;
    for (const LogChannel& c : read.data.channels)
        asked.push_back(c.column == blockTime ? 0 : c.column);
    const size_t channels = read.data.channels.size();
    std::vector<double> row(channels);
    size_t records = 0;
    MlgVisit visit;
    visit.readUpTo = rows.readUpTo;
    visit.record = [&](const double* values, double blockTimeS) {
        for (size_t k = 0; k < channels; ++k) {
            const LogChannel& c = read.data.channels[k];
            row[k] =
                (c.column == blockTime ? blockTimeS : values[k]) * c.unit->scale + c.unit->offset;
        }
        return rows.row(read.data, row.data(), ++records);
    };
    const MlgSkips skips = readMlgRecords(b, h, asked, visit);
    if (skips.skipped > 0)
        read.data.note = std::to_string(skips.skipped) +
                         (skips.skipped == 1 ? " record" : " records") +
                         " left out, the first at byte " + std::to_string(skips.firstSkippedByte) +
                         ": " + skips.why;
    return read;
}

LogTable readMegaLogViewerTable(std::string_view b, const std::string& path) {
    LogTable table;
    MlgHeader h;
    table.fault = readMlgHeader(b, printableText(path), h);
    if (!table.fault.empty())
        return table;
    std::vector<size_t> all;
    for (size_t i = 0; i < h.fields.size(); ++i) {
        all.push_back(i);
        table.names.push_back(h.fields[i].name);
        table.units.push_back(h.fields[i].units);
    }
    table.columns.resize(all.size());
    std::vector<double> blockTimes;
    MlgVisit visit;
    visit.record = [&](const double* values, double blockTimeS) {
        for (size_t k = 0; k < all.size(); ++k)
            table.columns[k].push_back(values[k]);
        blockTimes.push_back(blockTimeS);
        return true;
    };
    visit.marker = [&](const MlgMarker& m) {
        table.markers.push_back({m.beforeRecord, m.message});
    };
    readMlgRecords(b, h, all, visit);
    // The time: the log's own field, else its blocks'.
    const size_t time = findTimeColumn(table.names, table.units);
    const LogUnitEntry* unit =
        time < table.names.size() ? findLogUnit(table.units[time].empty() ? "s" : table.units[time])
                                  : nullptr;
    if (unit && unit->family == UnitFamily::time) {
        for (double v : table.columns[time])
            table.timeS.push_back(v * unit->scale + unit->offset);
    } else {
        table.timeS = std::move(blockTimes);
    }
    return table;
}
