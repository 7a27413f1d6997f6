// A log's measured points: its full-throttle, boosted rows through the charge-air
// calculation, each read on the maps; and their averages at the sweep's speeds.
#ifndef BRENVIK_CALC_LOG_POINTS_H
#define BRENVIK_CALC_LOG_POINTS_H

#include "log_files/log_file.h"
#include "model/compressor_map.h"
#include "model/measured_air.h"
#include "request/request.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

struct LogPoint {
    size_t line;
    double timeS; // NaN without a time channel
    double rpm;
    double ambientPsia, manifoldPsia;
    double intakeTempF; // NaN: none logged
    MeasuredAir air;
    double emapPsia = NAN; // the exhaust manifold's, absolute; NaN: none logged
};

// The averages of one pass's points near one of the sweep's speeds.
struct LogStep {
    double rpm;
    size_t points = 0;
    double pressureRatio = NAN, correctedFlow = NAN, volEffPct = NAN; // NaN: no point
    double emapPsi = NAN; // the logged exhaust manifold pressure, gauge; NaN: none
    size_t tooFew = 0;    // rows near this speed, fewer than the log's minHits: no point
};

struct MeasuredLog {
    std::string path;                 // as given; empty: no log
    std::vector<LogChannel> channels; // the channels used
    size_t rows = 0;                  // rows read after the header
    size_t skipped = 0;               // rows whose speed or pressure is no number
    size_t firstSkippedLine = 0;
    std::string readNote; // what the reader left out of the file, and why; empty: nothing
    // Rows left out by the steadiness gate: the throttle (or pedal) moving faster than it.
    size_t unsteady = 0;
    size_t minHits = 1; // a speed's averaged point needs this many rows
    // False where the log has neither a throttle nor a pedal channel: then every row
    // with boost is taken, full throttle or not.
    bool throttleKnown = true;
    size_t pointCount = 0; // the rows taken as points
    // The points in the log's order, where they are kept (to be listed or drawn); a
    // sweep that only averages them keeps none.
    std::vector<LogPoint> points;
    size_t maps = 0; // the maps the points lie on
    // Where a map's efficiency moves the points (speed density without an intake
    // temperature), their air on each map, where the points are kept; else empty.
    std::vector<std::vector<MeasuredAir>> airOnMap;
    // For each pass, the points' averages at the sweep's speeds.
    std::vector<std::vector<LogStep>> steps;
    // With the VE from the log: the measured VE averaged at the sweep's speeds.
    Curve measuredVe;
    // The passes a table shows: one for each map, or one without maps.
    size_t passes() const { return std::max<size_t>(1, maps); }
    const MeasuredAir& air(size_t pass, size_t point) const {
        return pass < airOnMap.size() ? airOnMap[pass][point] : points[point].air;
    }
};

// "log FILE: 58 points at full throttle", or where the log has no throttle channel,
// what was taken instead.
std::string logPointsLine(const MeasuredLog& log);

// One pass's averages at the sweep's speeds: the points nearest each speed, within half
// the way to the next speed on either side (250 rpm for a single speed); a speed with
// fewer than the log's minHits has none (its rows counted in `tooFew`).
const std::vector<LogStep>& logSteps(const MeasuredLog& log, size_t pass);

// A log read row by row, each handed on as it is read.
using LogReader = std::function<LogRead(
    const std::string& path, const std::vector<LogColumnPick>& picks, const LogRows& rows)>;

// Reads the request's log, if any, and measures its points on the maps (loaded before),
// averaged at the sweep's speeds, each kept where `keepPoints`; with the VE from the
// log, its measured VE curve.
OptionFault loadLog(const SweepRequest& request, const LoadedMaps& maps, const LogReader& read,
                    bool keepPoints, MeasuredLog& log);

// The log's file name alone, shown escaped.
std::string logName(const MeasuredLog& log);

#endif
