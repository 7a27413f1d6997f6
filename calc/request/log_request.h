// What a sweep asks of an engine log: the file, channels named by hand, the rows to
// use and where the measured points go.
#ifndef BRENVIK_CALC_LOG_REQUEST_H
#define BRENVIK_CALC_LOG_REQUEST_H

#include "log_files/log_file.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

const double defaultWotPct = 90;

struct LogRequest {
    std::string path; // empty: no log
    std::vector<LogColumnPick> picks;
    double wotPct = defaultWotPct; // full throttle from this throttle (or pedal), percent
    bool timeWindow = false;       // only the rows from fromS to toS of the log's time
    double fromS = 0, toS = 0;
    std::string csvPath;
    std::string tablePath;  // the whole log as read, written back; empty: none
    bool veFromLog = false; // the VE curve is the log's, measured
    // Rows where the throttle (or pedal) moved faster than this, %/s, since the row before
    // are left out; NaN: none.
    double steadyPctPerS = NAN;
    size_t minHits = 1; // a speed's averaged point needs this many rows
};

// "" when the text is FROM:TO in seconds, FROM at most TO, else why not.
std::string parseTimeWindow(const std::string& text, double& fromS, double& toS);

#endif
