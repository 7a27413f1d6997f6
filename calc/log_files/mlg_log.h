// MegaLogViewer's binary log (.mlg), as Speeduino, rusEFI and MegaSquirt controllers write
// it: a header, a descriptor a field, an info text, then blocks of one record (or one
// marker) each, every number big-endian. Known by its first bytes, not its name.
#ifndef BRENVIK_CALC_MLG_LOG_H
#define BRENVIK_CALC_MLG_LOG_H

#include "log_files/log_channels.h"
#include "log_files/log_data.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A field's type, as its descriptor's first byte gives it.
enum class MlgType : uint8_t {
    u08 = 0,
    s08 = 1,
    u16 = 2,
    s16 = 3,
    u32 = 4,
    s32 = 5,
    s64 = 6,
    f32 = 7,
    bitsU08 = 10,
    bitsU16 = 11,
    bitsU32 = 12
};

struct MlgField {
    std::string name, units;
    MlgType type;
    double scale = 1, transform = 0; // a value is (raw + transform) × scale; bits: raw
    size_t offset = 0;               // in its record, bytes
};

struct MlgHeader {
    int version = 0;
    uint32_t unixTime = 0;
    std::string info;
    std::vector<MlgField> fields;
    size_t dataBegin = 0, recordLength = 0;
};

// A marker block's message, at the time of the record before it (0 before any).
struct MlgMarker {
    double timeS;
    size_t beforeRecord; // the records read before it
    std::string message;
};

// What a walk through the blocks is told: each sound record's values of the fields asked
// and its block timestamp (unwrapped, from 0), false to stop; each marker, where asked;
// how far into the bytes it is, where asked.
struct MlgVisit {
    std::function<bool(const double* values, double blockTimeS)> record;
    std::function<void(const MlgMarker& marker)> marker;
    std::function<void(const char* at)> readUpTo;
};

// Records left out, and from which byte: a check byte that does not match, a record cut
// short at the end, a block of no known type (the rest then).
struct MlgSkips {
    size_t skipped = 0, firstSkippedByte = 0;
    std::string why;
};

// Whether the bytes begin as a MegaLogViewer log does ("MLVLG" and a NUL).
bool isMegaLogViewerLog(std::string_view bytes);

// The header and the fields' descriptors; "" when they read, else why not, after
// `shown` ("FILE: at byte 22: ...").
std::string readMlgHeader(std::string_view bytes, const std::string& shown, MlgHeader& header);

// Every sound record's values of the fields asked (indices into the header's), in turn.
MlgSkips readMlgRecords(std::string_view bytes, const MlgHeader& header,
                        const std::vector<size_t>& fields, const MlgVisit& visit);

// The log read as the CSV-like logs are: its channels found among the fields' names and
// units, a row a record; the block timestamps for the time where no field gives it.
LogRead readMegaLogViewerText(std::string_view bytes, const std::string& path,
                              const std::vector<LogColumnPick>& picks, const LogRows& rows);

// Every field of the log, as read, for writing it back.
LogTable readMegaLogViewerTable(std::string_view bytes, const std::string& path);

#endif
