/*
 * Looks up a channel by kind, and turns a reading row by row into a kept one and back.
 * withRowsKept gathers each row a reader hands on into one vector per channel, and replayRows
 * hands those rows on again in the same order.
 */
#include "log_files/log_data.h"

const LogChannel* LogData::channel(LogKind kind) const {
    for (const LogChannel& c : channels)
        if (c.kind == kind)
            return &c;
    return nullptr;
}

LogRead withRowsKept(const std::function<LogRead(const LogRows& rows)>& read) {
    std::vector<std::vector<double>> values;
    std::vector<size_t> lines;
    LogRows rows;
    rows.row = [&](const LogData& head, const double* row, size_t line) {
        values.resize(head.channels.size());
        for (size_t k = 0; k < head.channels.size(); ++k)
            values[k].push_back(row[k]);
        lines.push_back(line);
        return true;
    };
    LogRead done = read(rows);
    done.data.values = std::move(values);
    // When no row came, the values were never sized; this gives each channel its vector, if an
    // empty one.
    done.data.values.resize(done.data.channels.size());
    done.data.lines = std::move(lines);
    return done;
}

LogRead replayRows(const LogRead& kept, const LogRows& rows) {
    LogRead head;
    head.fault = kept.fault;
    head.data.path = kept.data.path;
    head.data.headerLine = kept.data.headerLine;
    head.data.channels = kept.data.channels;
    head.data.note = kept.data.note;
    std::vector<double> row(kept.data.channels.size());
    for (size_t i = 0; i < kept.data.lines.size(); ++i) {
        for (size_t k = 0; k < row.size(); ++k)
            row[k] = kept.data.values[k][i];
        // Stopping early is no fault: the head is returned as it is.
        if (!rows.row(head.data, row.data(), kept.data.lines[i]))
            break;
    }
    return head;
}
