#include "logged_points/log_points.h"

#include "model/map_match.h"
#include "model/units.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The highest pressure a logged sensor may read.
const double highestLoggedKpa = 10000; // kPa

// How far from a single speed a point still counts as at it.
const double singleSpeedReachRpm = 250;

double valueAt(const LogData& data, LogKind kind, size_t row) {
    for (size_t k = 0; k < data.channels.size(); ++k)
        if (data.channels[k].kind == kind)
            return data.values[k][row];
    return NAN;
}

} // namespace

std::string logName(const MeasuredLog& log) {
    return printableText(log.path.substr(log.path.find_last_of('/') + 1));
}

std::vector<LogStep> logSteps(const MeasuredLog& log, size_t pass,
                              const std::vector<double>& speeds) {
    std::vector<LogStep> steps;
    std::vector<double> ve(speeds.size(), 0), emap(speeds.size(), 0);
    std::vector<size_t> withVe(speeds.size(), 0), withEmap(speeds.size(), 0);
    for (double rpm : speeds)
        steps.push_back({rpm, 0, 0, 0, NAN});
    for (size_t i = 0; i < log.points.size(); ++i) {
        const LogPoint& p = log.points[i];
        const MeasuredAir& air = log.air(pass, i);
        if (speeds.empty())
            break;
        // The nearest speed, if the point lies within half the way to the next one.
        size_t s = size_t(std::lower_bound(speeds.begin(), speeds.end(), p.rpm) - speeds.begin());
        if (s == speeds.size())
            s = speeds.size() - 1;
        else if (s > 0 && p.rpm - speeds[s - 1] <= speeds[s] - p.rpm)
            s = s - 1;
        const size_t last = speeds.size() - 1;
        const double gap = last == 0 ? 2 * singleSpeedReachRpm
                           : p.rpm < speeds[s]
                               ? speeds[std::max<size_t>(s, 1)] - speeds[std::max<size_t>(s, 1) - 1]
                               : speeds[std::min(s + 1, last)] - speeds[std::min(s + 1, last) - 1];
        if (!(std::fabs(p.rpm - speeds[s]) <= gap / 2))
            continue;
        LogStep& step = steps[s];
        ++step.points;
        step.pressureRatio += air.pressureRatio;
        step.correctedFlow += air.correctedFlow;
        if (std::isfinite(air.volEffPct))
            ve[s] += air.volEffPct, ++withVe[s];
        if (std::isfinite(p.emapPsia))
            emap[s] += p.emapPsia - p.ambientPsia, ++withEmap[s];
    }
    for (size_t s = 0; s < steps.size(); ++s) {
        LogStep& step = steps[s];
        if (step.points > 0 && step.points < log.minHits) {
            step.tooFew = step.points;
            step.points = 0;
        }
        if (step.points == 0) {
            step.pressureRatio = step.correctedFlow = NAN;
            continue;
        }
        step.pressureRatio /= double(step.points);
        step.correctedFlow /= double(step.points);
        if (withEmap[s])
            step.emapPsi = emap[s] / double(withEmap[s]);
        if (withVe[s])
            step.volEffPct = ve[s] / double(withVe[s]);
    }
    return steps;
}

std::string logPointsLine(const MeasuredLog& log) {
    const std::string count = std::to_string(log.points.size());
    return "log " + logName(log) + ": " +
           (log.throttleKnown ? count + " points at full throttle"
                              : count + " points with boost; no throttle or pedal channel found, "
                                        "so every row with boost is taken");
}

namespace {

// Below this share of the ambient no absolute exhaust pressure reads.
const double absoluteExhaustShare = 0.9;

// An exhaust manifold's pressure never falls below the ambient (its gas flows out into
// it): a channel that says nothing of gauge but whose lowest tenth of readings reaches
// below 90 % of the ambient is gauge.
bool readsBelowAnyAbsolute(const LogData& data, double ambientPsia) {
    std::vector<double> readings;
    for (size_t i = 0; i < data.lines.size(); ++i)
        if (std::isfinite(valueAt(data, LogKind::emap, i)))
            readings.push_back(valueAt(data, LogKind::emap, i));
    if (readings.empty())
        return false;
    const auto low = readings.begin() + long(readings.size() / 10);
    std::nth_element(readings.begin(), low, readings.end());
    return *low < absoluteExhaustShare * ambientPsia;
}

} // namespace

OptionFault loadLog(const SweepRequest& r, const LoadedMaps& maps, const LogReader& read,
                    MeasuredLog& log) {
    log = MeasuredLog();
    if (r.log.path.empty())
        return {};
    log.path = r.log.path;
    const LogRead file = read(r.log.path, r.log.picks);
    if (!file.fault.empty())
        return {optionName(Option::log), "", file.fault, false};
    const LogData& data = file.data;
    log.channels = data.channels;
    log.readNote = data.note;
    log.minHits = r.log.minHits;
    for (LogChannel& c : log.channels)
        if (c.kind == LogKind::emap && !c.gauge)
            c.gauge = readsBelowAnyAbsolute(data, r.ambientPsia);
    const bool exhaustGauge =
        std::any_of(log.channels.begin(), log.channels.end(),
                    [](const LogChannel& c) { return c.kind == LogKind::emap && c.gauge; });
    const std::string shown = printableText(r.log.path);
    const LogChannel* time = data.channel(LogKind::time);
    if (r.log.timeWindow && !time)
        return {optionName(Option::logTime), "", shown + ": the log has no time channel", false};
    const bool steadyGate = std::isfinite(r.log.steadyPctPerS);
    if (steadyGate && !time)
        return {optionName(Option::logSteady), "", shown + ": the log has no time channel", false};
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
    log.throttleKnown = anyThrottle;
    if (steadyGate && !anyThrottle)
        return {optionName(Option::logSteady), "",
                shown + ": the log has neither a throttle nor a pedal channel to be steady", false};
    const LogChannel* manifold = data.channel(LogKind::manifold);
    const LogChannel* baro = data.channel(LogKind::baro);
    log.rows = data.lines.size();
    // The calculation's temperatures matter only to a point measured by speed density
    // without an intake temperature: only then does a map's efficiency move it.
    const bool mapMovesPoints = r.turboEffFromMap && !maf && !iat;
    // Room for every row, taken from the system only where it is used.
    log.points.reserve(data.lines.size());
    size_t atFullThrottle = 0;
    for (size_t i = 0; i < data.lines.size(); ++i) {
        const double rpm = valueAt(data, LogKind::rpm, i);
        double pressure = valueAt(data, LogKind::manifold, i);
        if (!std::isfinite(rpm) || !std::isfinite(pressure)) {
            if (log.skipped++ == 0)
                log.firstSkippedLine = data.lines[i];
            continue;
        }
        if (anyThrottle && !(valueAt(data, throttle, i) >= r.log.wotPct))
            continue;
        const double t = time ? valueAt(data, LogKind::time, i) : NAN;
        if (r.log.timeWindow && !(t >= r.log.fromS && t <= r.log.toS))
            continue;
        // Steady: the throttle moved no faster than the gate since the row before.
        if (steadyGate && i > 0) {
            const double dt = t - valueAt(data, LogKind::time, i - 1);
            const double moved =
                std::fabs(valueAt(data, throttle, i) - valueAt(data, throttle, i - 1));
            if (!(moved <= r.log.steadyPctPerS * dt)) {
                ++log.unsteady;
                continue;
            }
        }
        ++atFullThrottle;
        double ambient = baro ? valueAt(data, LogKind::baro, i) : NAN;
        if (baro && baro->gauge) // a gauge barometer reads nothing: the sweep's stands
            ambient = NAN;
        if (!(ambient > 0))
            ambient = r.ambientPsia;
        if (manifold->gauge)
            pressure += ambient;
        const LogChannel* exhaust = data.channel(LogKind::emap);
        double emap = exhaust ? valueAt(data, LogKind::emap, i) : NAN;
        if (exhaust && exhaustGauge)
            emap += ambient;
        // A pressure no engine's sensor reads is a fault of the log, not a point.
        for (const auto& [title, psia] : {std::pair<const char*, double>{"manifold", pressure},
                                          {"barometric", ambient},
                                          {"exhaust manifold", std::isfinite(emap) ? emap : 0}})
            if (psia > highestLoggedKpa * psiPerKpa)
                return {optionName(Option::log), "",
                        atLine(shown, data.lines[i]) + "the " + title +
                            " pressure is out of range (above " + formatNumber(highestLoggedKpa) +
                            " kPa)",
                        false};
        if (!(rpm > 0) || !(pressure > 0))
            continue;
        const LoggedAir logged = {rpm, ambient, pressure,
                                  iat ? valueAt(data, LogKind::intakeTemp, i) : NAN,
                                  maf ? valueAt(data, LogKind::airMass, i) : NAN};
        // Boosted only, by the row's own pressure: the manifold above the ambient. The
        // intercooler's loss the calculation adds never makes a row in vacuum boosted.
        if (!(pressure > ambient))
            continue;
        const ChargeAirInputs in = loggedInputs(inputsAt(r, rpm), logged);
        const MeasuredAir air = measureAir(computeChargeAir(in), in, logged);
        log.points.push_back(
            {data.lines[i], t, rpm, ambient, pressure, logged.intakeTempF, air, emap});
    }
    // On each map the same points, moved where its efficiency moves them.
    log.maps = maps.compressors.size();
    for (const CompressorMap& map : maps.compressors) {
        if (!mapMovesPoints)
            break;
        std::vector<MeasuredAir> moved;
        moved.reserve(log.points.size());
        for (const LogPoint& p : log.points) {
            const LoggedAir logged = {p.rpm, p.ambientPsia, p.manifoldPsia, NAN, NAN};
            ChargeAirInputs in = loggedInputs(inputsAt(r, p.rpm), logged);
            const MapMatch match = matchOnMap(in, map, true);
            in.turboEff = match.efficiencyUsed;
            moved.push_back(measureAir(match.air, in, logged));
        }
        log.airOnMap.push_back(std::move(moved));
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
        for (const LogStep& step : logSteps(log, 0, r.speeds))
            if (std::isfinite(step.volEffPct))
                measured.points.push_back({step.rpm, step.volEffPct});
        if (measured.points.empty())
            return {optionName(Option::ve), "log",
                    shown + ": no measured point lies near the sweep's speeds", true};
        log.measuredVe = measured;
    }
    return {};
}
