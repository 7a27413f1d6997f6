/*
 * Turns the rows of an engine log into measured compressor points and averages them at the sweep's
 * speeds. loadLog gets the rows through the reader it is handed, filters them once, then measures
 * the kept rows once for each compressor map, or once without a map. It appends the points pass
 * after pass, and logSteps relies on that layout to pick out one pass by index. When the
 * volumetric efficiency is to come from the log, loadLog calls logSteps on its own points and
 * writes the resulting curve back into the request, so code that reads that curve has to run after
 * it.
 */
#include "log_points.h"

#include "map_match.h"
#include "text.h"

#include <algorithm>
#include <cmath>

namespace {

// How far from a single speed a point still counts as at it.
const double singleSpeedReachRpm = 250;

// The first channel of the kind wins. A missing channel gives NaN, the same as a cell without a
// number, so callers test both cases at once.
double valueAt(const LogData& data, LogKind kind, size_t row) {
    for (size_t k = 0; k < data.channels.size(); ++k)
        if (data.channels[k].kind == kind)
            return data.values[k][row];
    return NAN;
}

} // namespace

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is taken.
std::string logName(const MeasuredLog& log) {
    return printableText(log.path.substr(log.path.find_last_of('/') + 1));
}

// Gives one step for each speed, in the order of the speeds, which must be ascending for the
// binary search. The steps hold sums until the last loop divides them.
std::vector<LogStep> logSteps(const MeasuredLog& log, size_t pass,
                              const std::vector<double>& speeds) {
    std::vector<LogStep> steps;
    std::vector<double> ve(speeds.size(), 0);
    std::vector<size_t> withVe(speeds.size(), 0);
    for (double rpm : speeds)
        steps.push_back({rpm, 0, 0, 0, NAN});
    const size_t n = log.perPass();
    for (size_t i = pass * n; i < (pass + 1) * n && i < log.points.size(); ++i) {
        const LogPoint& p = log.points[i];
        if (speeds.empty())
            break;
        // The nearest speed, if the point lies within half the way to the next one.
        size_t s = size_t(std::lower_bound(speeds.begin(), speeds.end(), p.rpm) - speeds.begin());
        // Here s is the first speed not below the point. Past the end it falls back to the last
        // one, and a tie goes to the lower speed: with speeds 2000 and 2500, a point at 2250
        // counts for 2000.
        if (s == speeds.size())
            s = speeds.size() - 1;
        else if (s > 0 && p.rpm - speeds[s - 1] <= speeds[s] - p.rpm)
            s = s - 1;
        const size_t last = speeds.size() - 1;
        // The gap is the spacing on the side where the point lies. Beyond either end there is no
        // neighbour, so the clamped indexes reuse the nearest spacing: with 2000 and 2500 the
        // first speed reaches down to 1750.
        const double gap = last == 0 ? 2 * singleSpeedReachRpm
                           : p.rpm < speeds[s]
                               ? speeds[std::max<size_t>(s, 1)] - speeds[std::max<size_t>(s, 1) - 1]
                               : speeds[std::min(s + 1, last)] - speeds[std::min(s + 1, last) - 1];
        if (!(std::fabs(p.rpm - speeds[s]) <= gap / 2))
            continue;
        LogStep& step = steps[s];
        ++step.points;
        step.pressureRatio += p.air.pressureRatio;
        step.correctedFlow += p.air.correctedFlow;
        // The efficiency may be missing from a point, so it has a count of its own; dividing by
        // step.points would pull the mean down.
        if (std::isfinite(p.air.volEffPct))
            ve[s] += p.air.volEffPct, ++withVe[s];
    }
    for (size_t s = 0; s < steps.size(); ++s) {
        LogStep& step = steps[s];
        // A speed without points gets NaN, not a ratio and flow of 0 that would look measured.
        if (step.points == 0) {
            step.pressureRatio = step.correctedFlow = NAN;
            continue;
        }
        step.pressureRatio /= double(step.points);
        step.correctedFlow /= double(step.points);
        if (withVe[s])
            step.volEffPct = ve[s] / double(withVe[s]);
    }
    return steps;
}

// Fills log from scratch and changes r only at the very end. An empty path leaves the log blank
// and is no fault.
OptionFault loadLog(SweepRequest& r, const LogReader& read, MeasuredLog& log) {
    log = MeasuredLog();
    if (r.log.path.empty())
        return {};
    log.path = r.log.path;
    const LogRead file = read(r.log.path, r.log.picks);
    if (!file.error.empty())
        return {optionName(Option::log), "", file.error, false};
    const LogData& data = file.data;
    log.channels = data.channels;
    const std::string shown = printableText(r.log.path);
    const LogChannel* time = data.channel(LogKind::time);
    if (r.log.timeWindow && !time)
        return {optionName(Option::logTime), "", shown + ": the log has no time channel", false};
    const LogChannel* maf = data.channel(LogKind::airMass);
    const LogChannel* iat = data.channel(LogKind::intakeTemp);
    if (r.log.veFromLog && (!maf || !iat))
        return {optionName(Option::ve), "log",
                shown +
                    ": measuring the VE needs the log's air mass (MAF) and intake air "
                    "temperature channels" +
                    (maf   ? "; it has no intake air temperature"
                     : iat ? "; it has no air mass"
                           : "; it has neither"),
                true};
    // Full throttle by the throttle, else the pedal; every row when the log has neither.
    const LogKind throttle = data.channel(LogKind::throttle) ? LogKind::throttle : LogKind::pedal;
    const bool anyThrottle = data.channel(throttle) != nullptr;
    const LogChannel* manifold = data.channel(LogKind::manifold);
    const LogChannel* baro = data.channel(LogKind::baro);
    log.rows = data.lines.size();
    log.passes = std::max<size_t>(1, r.maps.size());
    struct Row {
        size_t index;
        LoggedAir logged;
    };
    // Rows that pass the filters, kept so that each map's pass measures the same ones.
    std::vector<Row> used;
    size_t atFullThrottle = 0;
    for (size_t i = 0; i < data.lines.size(); ++i) {
        const double rpm = valueAt(data, LogKind::rpm, i);
        double pressure = valueAt(data, LogKind::manifold, i);
        if (!std::isfinite(rpm) || !std::isfinite(pressure)) {
            if (log.skipped++ == 0)
                log.firstSkippedLine = data.lines[i];
            continue;
        }
        // Written as a negated comparison so that a NaN throttle drops the row; the time window
        // below does the same.
        if (anyThrottle && !(valueAt(data, throttle, i) >= r.log.wotPct))
            continue;
        const double t = time ? valueAt(data, LogKind::time, i) : NAN;
        if (r.log.timeWindow && !(t >= r.log.fromS && t <= r.log.toS))
            continue;
        ++atFullThrottle;
        double ambient = baro ? valueAt(data, LogKind::baro, i) : NAN;
        if (baro && baro->gauge) // a gauge barometer reads nothing: the sweep's stands
            ambient = NAN;
        // Also true for NaN, so a missing or unreadable barometer falls back to the sweep's
        // ambient.
        if (!(ambient > 0))
            ambient = r.ambientPsia;
        // The ambient must be settled first: a gauge reading of 10 psi at 14.5 becomes 24.5
        // absolute. The manifold pointer is not null here, since without that channel the pressure
        // is NaN and the row was skipped above.
        if (manifold->gauge)
            pressure += ambient;
        if (!(rpm > 0) || !(pressure > 0))
            continue;
        used.push_back({i,
                        {rpm, ambient, pressure, iat ? valueAt(data, LogKind::intakeTemp, i) : NAN,
                         maf ? valueAt(data, LogKind::airMass, i) : NAN}});
    }
    for (size_t pass = 0; pass < log.passes; ++pass) {
        const CompressorMap* map = r.maps.empty() ? nullptr : &r.maps[pass];
        for (const Row& row : used) {
            ChargeAirInputs in = loggedInputs(inputsAt(r, row.logged.rpm), row.logged);
            ChargeAir calculated;
            if (map && r.turboEffFromMap) {
                const MapMatch match = matchOnMap(in, *map, true);
                calculated = match.air;
                // The inputs take over the efficiency the match settled on, so that measureAir
                // works from the same one as the calculated air.
                in.turboEff = match.efficiencyUsed;
            } else {
                calculated = computeChargeAir(in);
            }
            const MeasuredAir air = measureAir(calculated, in, row.logged);
            // Boosted only: a compressor below a pressure ratio of 1 is no point on its map.
            if (!(air.pressureRatio >= 1))
                continue;
            LogPoint p{data.lines[row.index],
                       time ? valueAt(data, LogKind::time, row.index) : NAN,
                       row.logged.rpm,
                       row.logged.ambientPsia,
                       row.logged.manifoldPsia,
                       row.logged.intakeTempF,
                       air,
                       map ? int(pass) : -1,
                       {}};
            if (map)
                p.reading = readMap(*map, {air.correctedFlow, air.pressureRatio});
            log.points.push_back(p);
        }
    }
    if (log.points.empty()) {
        std::string why = shown + ": no row at full throttle with boost (" +
                          std::to_string(log.rows) + " rows read";
        if (anyThrottle)
            why += ", " + std::to_string(atFullThrottle) + " at " + formatNumber(r.log.wotPct) +
                   " % throttle or more";
        if (log.skipped)
            why += ", " + std::to_string(log.skipped) +
                   " without a number for the speed or "
                   "pressure";
        return {optionName(Option::log), "", why + ")", false};
    }
    if (r.log.veFromLog) {
        // The measured VE, averaged at each speed, is the curve: straight between.
        Curve measured;
        // Pass 0 alone feeds the curve, and speeds without a measured efficiency are left out of
        // it.
        for (const LogStep& step : logSteps(log, 0, r.speeds))
            if (std::isfinite(step.volEffPct))
                measured.points.push_back({step.rpm, step.volEffPct});
        if (measured.points.empty())
            return {optionName(Option::ve), "log",
                    shown + ": no measured point lies near the sweep's speeds", true};
        // Done last, so that each inputsAt call above saw the request's own curve.
        r.volEff = measured;
    }
    return {};
}
