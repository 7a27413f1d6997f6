// Haltech NSP's CSV export: "%DataLog%" and its header lines, four lines a channel
// (name, ID, type, display range), then rows of a clock time and raw integers, each
// scaled by its channel's type. Known by its first line, not its name.
#ifndef BRENVIK_CALC_HALTECH_LOG_H
#define BRENVIK_CALC_HALTECH_LOG_H

#include "log_files/log_channels.h"
#include "log_files/log_data.h"

#include <string>
#include <string_view>
#include <vector>

// A channel's type as the export names it, and how its raw integers read: value =
// raw × scale + offset, in `unit` (as the unit table spells it; "" where none of ours).
struct HaltechType {
    const char* name;
    double scale, offset;
    const char* unit;
};

// The types the export's description gives; a type of no other name reads raw.
const std::vector<HaltechType>& haltechTypes();

// The logger's own "no value" in a row: an empty cell, not a number.
const long long haltechNoValue = -2147483617LL;

// Whether the text's first line that is not blank is "%DataLog%".
bool isHaltechLog(std::string_view text);

// The export read as the CSV-like logs are: its channels found among its channels' names
// with their types' units, a row a line, the clock time (across midnight) from the first.
LogRead readHaltechText(std::string_view text, const std::string& path,
                        const std::vector<LogColumnPick>& picks, const LogRows& rows);

// Every channel of the export, as read, for writing it back.
LogTable readHaltechTable(std::string_view text, const std::string& path);

#endif
