// What reading an engine log gives, whatever format it came in: the channels found, a
// value a row each in its kind's base unit, and where each row stood in the file.
#ifndef BRENVIK_CALC_LOG_DATA_H
#define BRENVIK_CALC_LOG_DATA_H

#include "log_files/log_channels.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The largest log read, in bytes.
const size_t largestLogBytes = 200u * 1000 * 1000;

struct LogData {
    std::string path;
    size_t headerLine = 0;
    std::vector<LogChannel> channels;        // those found, in the kind table's order
    std::vector<std::vector<double>> values; // for each channel, a value a row; NaN: no number
    std::vector<size_t> lines; // each row's line in the file (a binary log's: its record, from 1)
    // What the reader left out and why, for the log's block; empty where nothing was.
    std::string note;
    const LogChannel* channel(LogKind kind) const; // nullptr when the log has none
};

struct LogRead {
    LogData data;
    std::string fault; // "FILE:LINE: reason", empty when read
};

// How far apart a reader tells where it is in a log's bytes.
const size_t logReadUpToStep = 1u << 22; // bytes

// A log handed on row by row as it is read, so that no more of it than a row is kept.
struct LogRows {
    // Each row: a value for each of `head.channels`, in their order and their kinds' base
    // units, and the row's line. False stops the reading.
    std::function<bool(const LogData& head, const double* values, size_t line)> row;
    // Told, where given, that the reader is done with the bytes before `at`.
    std::function<void(const char* at)> readUpTo;
};

// A read with every row kept in its values and lines.
LogRead withRowsKept(const std::function<LogRead(const LogRows& rows)>& read);

// A read kept, handed on row by row as it was read; gives its channels and note.
LogRead replayRows(const LogRead& kept, const LogRows& rows);

// A log as read, every channel of it, for writing it back: each channel's values in its
// physical unit as the log gives it (after its format's scaling), the time in seconds.
struct LogTable {
    std::string fault;                        // "FILE:LINE: reason", empty when read
    std::vector<std::string> names, units;    // units as the log names them; "" where none
    std::vector<std::vector<double>> columns; // for each channel, a value a row; NaN: none
    std::vector<double> timeS;                // each row's; empty: the log has no time
    struct Marker {
        size_t beforeRow; // the marker stands before this row (the rows' count: at the end)
        std::string message;
    };
    std::vector<Marker> markers;
};

#endif
