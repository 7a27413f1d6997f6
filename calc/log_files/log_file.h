// Reading an engine log as people save it: a table of channels over time, with a
// header row found among comments and notes, an optional units row, commas,
// semicolons or tabs, decimal commas, sparse rows. Only the channels a sweep uses are
// kept, found by name through the channel table or named by hand.
#ifndef BRENVIK_CALC_LOG_FILE_H
#define BRENVIK_CALC_LOG_FILE_H

#include "log_files/log_channels.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The largest log read, in bytes.
const size_t largestLogBytes = 200u * 1000 * 1000;

struct LogData {
    std::string path;
    size_t headerLine = 0;
    std::vector<LogChannel> channels;        // those found, in the kind table's order
    std::vector<std::vector<double>> values; // for each channel, a value a row; NaN: no number
    std::vector<size_t> lines;               // each row's line in the file
    const LogChannel* channel(LogKind kind) const; // nullptr when the log has none
};

struct LogRead {
    LogData data;
    std::string fault; // "FILE:LINE: reason", empty when read
};

LogRead readLogText(std::string_view text, const std::string& path,
                    const std::vector<LogColumnPick>& picks);
LogRead readLogFile(const std::string& path, const std::vector<LogColumnPick>& picks);

#endif
