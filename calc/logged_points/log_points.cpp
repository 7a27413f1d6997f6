#include "logged_points/log_points.h"

#include "model/map_match.h"
#include "model/units.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The highest pressure a logged sensor may read.
const double highestLoggedKpa = 10000; // kPa

// How far from a single speed a point still counts as at it.
const double singleSpeedReachRpm = 250;

} // namespace

std::string logName(const MeasuredLog& log) {
    return printableText(log.path.substr(log.path.find_last_of('/') + 1));
}

const std::vector<LogStep>& logSteps(const MeasuredLog& log, size_t pass) {
    static const std::vector<LogStep> none;
    return pass < log.steps.size() ? log.steps[pass] : none;
}

std::string logPointsLine(const MeasuredLog& log) {
    const std::string count = std::to_string(log.pointCount);
    return "log " + logName(log) + ": " +
           (log.throttleKnown ? count + " points at full throttle"
                              : count + " points with boost; no throttle or pedal channel found, "
                                        "so every row with boost is taken");
}

namespace {

// Below this share of the ambient no absolute exhaust pressure reads.
const double absoluteExhaustShare = 0.9;

// The sums of one speed's points, for their averages. The exhaust's both ways, gauge
// or absolute, where its readings tell which only once all are read.
struct StepSums {
    size_t points = 0;
    double pressureRatio = 0, correctedFlow = 0, volEffPct = 0;
    double emapIfGauge = 0, emapIfAbsolute = 0; // psi gauge
    size_t withVe = 0, withEmap = 0;
};

// An exhaust pressure of a point, gauge, read either way.
struct EmapBothWays {
    double ifGauge, ifAbsolute; // psi gauge; NaN: none logged
};

// Adds a point to the sums of the speed nearest it, if it lies within half the way to
// the next speed.
void addToSteps(std::vector<StepSums>& sums, const std::vector<double>& speeds, double rpm,
                const MeasuredAir& air, EmapBothWays emap) {
    if (speeds.empty())
        return;
    size_t s = size_t(std::lower_bound(speeds.begin(), speeds.end(), rpm) - speeds.begin());
    if (s == speeds.size())
        s = speeds.size() - 1;
    else if (s > 0 && rpm - speeds[s - 1] <= speeds[s] - rpm)
        s = s - 1;
    const size_t last = speeds.size() - 1;
    const double gap = last == 0 ? 2 * singleSpeedReachRpm
                       : rpm < speeds[s]
                           ? speeds[std::max<size_t>(s, 1)] - speeds[std::max<size_t>(s, 1) - 1]
                           : speeds[std::min(s + 1, last)] - speeds[std::min(s + 1, last) - 1];
    if (!(std::fabs(rpm - speeds[s]) <= gap / 2))
        return;
    StepSums& step = sums[s];
    ++step.points;
    step.pressureRatio += air.pressureRatio;
    step.correctedFlow += air.correctedFlow;
    if (std::isfinite(air.volEffPct))
        step.volEffPct += air.volEffPct, ++step.withVe;
    if (std::isfinite(emap.ifGauge)) {
        step.emapIfGauge += emap.ifGauge, step.emapIfAbsolute += emap.ifAbsolute;
        ++step.withEmap;
    }
}

std::vector<LogStep> averaged(const std::vector<StepSums>& sums, const std::vector<double>& speeds,
                              size_t minHits, bool exhaustGauge) {
    std::vector<LogStep> steps;
    for (size_t s = 0; s < speeds.size(); ++s) {
        const StepSums& sum = sums[s];
        LogStep step;
        step.rpm = speeds[s];
        step.points = sum.points;
        if (step.points > 0 && step.points < minHits) {
            step.tooFew = step.points;
            step.points = 0;
        }
        if (step.points > 0) {
            step.pressureRatio = sum.pressureRatio / double(step.points);
            step.correctedFlow = sum.correctedFlow / double(step.points);
            if (sum.withEmap)
                step.emapPsi =
                    (exhaustGauge ? sum.emapIfGauge : sum.emapIfAbsolute) / double(sum.withEmap);
            if (sum.withVe)
                step.volEffPct = sum.volEffPct / double(sum.withVe);
        }
        steps.push_back(step);
    }
    return steps;
}

// Where each kind's channel stands among a log's channels; -1: none.
struct KindIndex {
    int at[size_t(LogKind::time) + 1];
    explicit KindIndex(const std::vector<LogChannel>& channels) {
        for (int& k : at)
            k = -1;
        for (size_t k = channels.size(); k-- > 0;)
            at[size_t(channels[k].kind)] = int(k);
    }
    double of(const double* values, LogKind kind) const {
        const int k = at[size_t(kind)];
        return k < 0 ? NAN : values[k];
    }
};

// An exhaust manifold's pressure never falls below the ambient (its gas flows out into
// it): a channel that says nothing of gauge but whose lowest tenth of readings reaches
// below 90 % of the ambient is gauge. The lowest tenth's top reading (the n/10-th
// smallest, from 0) is below that exactly when more than n/10 readings are.
struct ExhaustReadings {
    size_t readings = 0, below = 0;
    bool gauge() const { return readings > 0 && below > readings / 10; }
};

OptionFault logFault(Option option, const std::string& why) {
    return {optionName(option), "", why, false};
}

// The faults a log's channels alone make for the request, before any row is looked at.
OptionFault channelsFault(const SweepRequest& r, const LogData& data) {
    const std::string shown = printableText(r.log.path);
    const LogChannel* time = data.channel(LogKind::time);
    if (r.log.timeWindow && !time)
        return logFault(Option::logTime, shown + ": the log has no time channel");
    const bool steadyGate = std::isfinite(r.log.steadyPctPerS);
    if (steadyGate && !time)
        return logFault(Option::logSteady, shown + ": the log has no time channel");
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
    if (steadyGate && !data.channel(LogKind::throttle) && !data.channel(LogKind::pedal))
        return logFault(Option::logSteady,
                        shown +
                            ": the log has neither a throttle nor a pedal channel to be steady");
    return {};
}

// The log's rows measured one by one as they come, each kept as a point where asked;
// nothing of a row is kept otherwise but its share of the sums.
class RowMeasure {
  public:
    RowMeasure(const SweepRequest& r, const LoadedMaps& maps, bool keepPoints, MeasuredLog& log)
        : r_(r), maps_(maps), keepPoints_(keepPoints), log_(log) {}

    bool row(const LogData& head, const double* values, size_t line) {
        if (!index_ && !begin(head))
            return false;
        const KindIndex& at = *index_;
        const double emapRead = at.of(values, LogKind::emap);
        if (exhaustUndecided_ && std::isfinite(emapRead))
            ++exhaust_.readings, exhaust_.below += emapRead < absoluteExhaustShare * r_.ambientPsia;
        if (isFault(stopped_))
            return exhaustUndecided_; // read on only to tell the exhaust's gauge
        ++log_.rows;
        const double throttleNow = at.of(values, throttle_);
        const double t = at.of(values, LogKind::time);
        const bool firstRow = log_.rows == 1;
        const double throttleBefore = lastThrottle_, timeBefore = lastTime_;
        lastThrottle_ = throttleNow, lastTime_ = t;
        const double rpm = at.of(values, LogKind::rpm);
        double pressure = at.of(values, LogKind::manifold);
        if (!std::isfinite(rpm) || !std::isfinite(pressure)) {
            if (log_.skipped++ == 0)
                log_.firstSkippedLine = line;
            return true;
        }
        if (log_.throttleKnown && !(throttleNow >= r_.log.wotPct))
            return true;
        if (r_.log.timeWindow && !(t >= r_.log.fromS && t <= r_.log.toS))
            return true;
        // Steady: the throttle moved no faster than the gate since the row before.
        if (std::isfinite(r_.log.steadyPctPerS) && !firstRow) {
            const double dt = t - timeBefore;
            const double moved = std::fabs(throttleNow - throttleBefore);
            if (!(moved <= r_.log.steadyPctPerS * dt)) {
                ++log_.unsteady;
                return true;
            }
        }
        ++atFullThrottle_;
        double ambient = at.of(values, LogKind::baro);
        if (baroGauge_) // a gauge barometer reads nothing: the sweep's stands
            ambient = NAN;
        if (!(ambient > 0))
            ambient = r_.ambientPsia;
        if (manifoldGauge_)
            pressure += ambient;
        const EmapBothWays emap = {(emapRead + ambient) - ambient, emapRead - ambient};
        // A pressure no engine's sensor reads is a fault of the log, not a point: the
        // exhaust's, where it reads too high only as gauge, once its readings tell.
        const double emapHighest = std::isfinite(emapRead) ? emapRead : 0;
        for (const auto& [title, psia] :
             {std::pair<const char*, double>{"manifold", pressure},
              {"barometric", ambient},
              {"exhaust manifold", exhaustKnownGauge_ ? emapHighest + ambient : emapHighest}})
            if (psia > highestLoggedKpa * psiPerKpa) {
                stopped_ = outOfRange(line, title);
                return exhaustUndecided_;
            }
        if (exhaustUndecided_ && emapHighest + ambient > highestLoggedKpa * psiPerKpa &&
            !isFault(ifGauge_))
            ifGauge_ = outOfRange(line, "exhaust manifold");
        if (!(rpm > 0) || !(pressure > 0))
            return true;
        const LoggedAir logged = {rpm, ambient, pressure, at.of(values, LogKind::intakeTemp),
                                  at.of(values, LogKind::airMass)};
        // Boosted only, by the row's own pressure: the manifold above the ambient. The
        // intercooler's loss the calculation adds never makes a row in vacuum boosted.
        if (!(pressure > ambient))
            return true;
        const ChargeAirInputs in = loggedInputs(inputsAt(r_, rpm), logged);
        const MeasuredAir air = measureAir(computeChargeAir(in), in, logged);
        ++log_.pointCount;
        if (keepPoints_) // the exhaust as read: made absolute once its readings tell
            log_.points.push_back(
                {line, t, rpm, ambient, pressure, logged.intakeTempF, air, emapRead});
        if (!mapMovesPoints_ || maps_.compressors.empty()) {
            for (std::vector<StepSums>& pass : sums_)
                addToSteps(pass, r_.speeds, rpm, air, emap);
            return true;
        }
        // On each map the same point, moved where its efficiency moves it.
        for (size_t m = 0; m < maps_.compressors.size(); ++m) {
            const LoggedAir onMap = {rpm, ambient, pressure, NAN, NAN};
            ChargeAirInputs mapIn = loggedInputs(inputsAt(r_, rpm), onMap);
            const MapMatch match = matchOnMap(mapIn, maps_.compressors[m], true);
            mapIn.turboEff = match.efficiencyUsed;
            const MeasuredAir moved = measureAir(match.air, mapIn, onMap);
            addToSteps(sums_[m], r_.speeds, rpm, moved, emap);
            if (keepPoints_)
                log_.airOnMap[m].push_back(moved);
        }
        return true;
    }

    // After the last row (`file` the read's channels and note): the exhaust told, the
    // points' exhaust and the averages made; the fault that stopped the rows, if any.
    OptionFault finish(const LogData& file) {
        if (!index_ && !begin(file))
            return stopped_;
        const bool gauge = exhaustKnownGauge_ || (exhaustUndecided_ && exhaust_.gauge());
        if (gauge && isFault(ifGauge_))
            return ifGauge_;
        if (isFault(stopped_))
            return stopped_;
        for (LogChannel& c : log_.channels)
            if (c.kind == LogKind::emap)
                c.gauge = c.gauge || gauge;
        for (LogPoint& p : log_.points)
            if (gauge)
                p.emapPsia += p.ambientPsia;
        log_.readNote = file.note;
        for (const std::vector<StepSums>& pass : sums_)
            log_.steps.push_back(averaged(pass, r_.speeds, log_.minHits, gauge));
        return {};
    }

    size_t atFullThrottle() const { return atFullThrottle_; }

  private:
    // The channels found: what the rows are read by. False where they do not serve.
    bool begin(const LogData& head) {
        stopped_ = channelsFault(r_, head);
        if (isFault(stopped_))
            return false;
        index_ = std::make_unique<KindIndex>(head.channels);
        log_.channels = head.channels;
        // Full throttle by the throttle, else the pedal; every row when the log has neither.
        throttle_ = head.channel(LogKind::throttle) ? LogKind::throttle : LogKind::pedal;
        log_.throttleKnown = head.channel(throttle_) != nullptr;
        const LogChannel* baro = head.channel(LogKind::baro);
        baroGauge_ = baro && baro->gauge;
        manifoldGauge_ = head.channel(LogKind::manifold)->gauge;
        const LogChannel* exhaust = head.channel(LogKind::emap);
        exhaustKnownGauge_ = exhaust && exhaust->gauge;
        exhaustUndecided_ = exhaust && !exhaust->gauge;
        // The calculation's temperatures matter only to a point measured by speed density
        // without an intake temperature: only then does a map's efficiency move it.
        mapMovesPoints_ = r_.turboEffFromMap && !head.channel(LogKind::airMass) &&
                          !head.channel(LogKind::intakeTemp);
        log_.maps = maps_.compressors.size();
        sums_.assign(log_.passes(), std::vector<StepSums>(r_.speeds.size()));
        if (mapMovesPoints_ && keepPoints_)
            log_.airOnMap.assign(maps_.compressors.size(), {});
        return true;
    }

    OptionFault outOfRange(size_t line, const char* title) const {
        return logFault(Option::log, atLine(printableText(r_.log.path), line) + "the " + title +
                                         " pressure is out of range (above " +
                                         formatNumber(highestLoggedKpa) + " kPa)");
    }

    const SweepRequest& r_;
    const LoadedMaps& maps_;
    const bool keepPoints_;
    MeasuredLog& log_;
    std::unique_ptr<KindIndex> index_; // once the channels are known
    LogKind throttle_ = LogKind::throttle;
    bool baroGauge_ = false, manifoldGauge_ = false, mapMovesPoints_ = false;
    bool exhaustKnownGauge_ = false, exhaustUndecided_ = false;
    ExhaustReadings exhaust_;
    double lastThrottle_ = NAN, lastTime_ = NAN;
    size_t atFullThrottle_ = 0;
    std::vector<std::vector<StepSums>> sums_; // for each pass
    OptionFault stopped_;                     // what stopped the rows
    OptionFault ifGauge_;                     // the exhaust's reading too high, were it gauge
};

} // namespace

OptionFault loadLog(const SweepRequest& r, const LoadedMaps& maps, const LogReader& read,
                    bool keepPoints, MeasuredLog& log) {
    log = MeasuredLog();
    if (r.log.path.empty())
        return {};
    log.path = r.log.path;
    log.minHits = r.log.minHits;
    const std::string shown = printableText(r.log.path);
    RowMeasure measure(r, maps, keepPoints, log);
    LogRows rows;
    rows.row = [&measure](const LogData& head, const double* values, size_t line) {
        return measure.row(head, values, line);
    };
    const LogRead file = read(r.log.path, r.log.picks, rows);
    if (!file.fault.empty())
        return logFault(Option::log, file.fault);
    const OptionFault fault = measure.finish(file.data);
    if (isFault(fault))
        return fault;
    if (log.pointCount == 0) {
        std::string why = shown + ": no row at full throttle with boost (" +
                          std::to_string(log.rows) + " rows read";
        if (log.throttleKnown)
            why += ", " + std::to_string(measure.atFullThrottle()) + " at " +
                   formatNumber(r.log.wotPct) + " % throttle or more";
        if (log.skipped)
            why += ", " + std::to_string(log.skipped) +
                   " without a number for the speed or "
                   "pressure";
        return {optionName(Option::log), "", why + ")", false};
    }
    if (r.log.veFromLog) {
        // The measured VE, averaged at each speed, is the curve: straight between.
        Curve measured;
        for (const LogStep& step : logSteps(log, 0))
            if (std::isfinite(step.volEffPct))
                measured.points.push_back({step.rpm, step.volEffPct});
        if (measured.points.empty())
            return {optionName(Option::ve), "log",
                    shown + ": no measured point lies near the sweep's speeds", true};
        log.measuredVe = measured;
    }
    return {};
}
