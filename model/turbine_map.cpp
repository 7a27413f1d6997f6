#include "model/turbine_map.h"

#include "model/false_position.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>

namespace {

// A solve stops after this many steps: halving alone would leave the bracket as narrow
// as a double allows.
const int mostSteps = 200;

// The ellipse law (Stodola's): a turbine passes a flow, at its inlet's pressure and
// temperature, in proportion to sqrt(1 - 1/ER^2): none at a ratio of 1, rising ever
// more slowly as its nozzles near choke.
double ellipseLaw(double ratio) {
    return std::sqrt(std::max(0.0, 1 - 1 / (ratio * ratio)));
}

TurbineReading alongLine(const std::vector<TurbinePoint>& points, double ratio) {
    const TurbinePoint& first = points.front();
    const TurbinePoint& last = points.back();
    if (ratio < first.ratio) // the ellipse law through the line's first point
        return {first.flow * ellipseLaw(ratio) / ellipseLaw(first.ratio), first.efficiencyPct,
                TurbineZone::belowMap, MapReadingKind::extrapolated};
    if (ratio > last.ratio)
        return {last.flow, last.efficiencyPct, TurbineZone::choke, MapReadingKind::extrapolated};
    size_t i = 1;
    while (i + 1 < points.size() && points[i].ratio < ratio)
        ++i;
    const TurbinePoint& a = points[i - 1];
    const TurbinePoint& b = points[i];
    const double t = b.ratio > a.ratio ? (ratio - a.ratio) / (b.ratio - a.ratio) : 0;
    const bool onPoint = ratio == a.ratio || ratio == b.ratio;
    return {a.flow + t * (b.flow - a.flow),
            a.efficiencyPct + t * (b.efficiencyPct - a.efficiencyPct), TurbineZone::ok,
            onPoint ? MapReadingKind::measured : MapReadingKind::interpolated};
}

// Between two readings: measured only where both lines were measured there and the
// speed is one of theirs; extrapolated where either was.
MapReadingKind between(MapReadingKind a, MapReadingKind b) {
    if (a == MapReadingKind::extrapolated || b == MapReadingKind::extrapolated)
        return MapReadingKind::extrapolated;
    return MapReadingKind::interpolated;
}

// Solves f(x) = 0 for a rising f between low and high, where f(low) < 0 <= f(high), to
// where the bracket is as narrow as a double allows: the end where f >= 0.
template <class F> double solveRising(double low, double high, F f) {
    return falsePosition(low, high, f(low), f(high), mostSteps, f, [](double) { return false; })
        .high;
}

} // namespace

void sortTurbineMap(TurbineMap& map) {
    auto byRatio = [](const TurbinePoint& a, const TurbinePoint& b) { return a.ratio < b.ratio; };
    std::sort(map.lines.begin(), map.lines.end(),
              [](const TurbineLine& a, const TurbineLine& b) { return a.speed < b.speed; });
    map.merged.clear();
    map.hasEfficiency = !map.lines.empty();
    for (TurbineLine& line : map.lines) {
        std::stable_sort(line.points.begin(), line.points.end(), byRatio);
        for (const TurbinePoint& p : line.points) {
            map.merged.push_back(p);
            map.hasEfficiency = map.hasEfficiency && std::isfinite(p.efficiencyPct);
        }
    }
    std::stable_sort(map.merged.begin(), map.merged.end(), byRatio);
}

TurbineReading readTurbine(const TurbineMap& map, double speed, double ratio) {
    if (map.lines.size() == 1 || !std::isfinite(speed))
        return alongLine(map.lines.size() == 1 ? map.lines.front().points : map.merged, ratio);
    for (const TurbineLine& line : map.lines)
        if (line.speed == speed)
            return alongLine(line.points, ratio);
    // The two lines around the speed; beyond them, the nearest.
    size_t upper = 0;
    while (upper < map.lines.size() && map.lines[upper].speed < speed)
        ++upper;
    if (upper == 0 || upper == map.lines.size()) { // beyond the lines: the nearest line's
        TurbineReading nearest = alongLine(map.lines[upper == 0 ? 0 : upper - 1].points, ratio);
        nearest.kind = MapReadingKind::extrapolated;
        return nearest;
    }
    const TurbineLine& a = map.lines[upper - 1];
    const TurbineLine& b = map.lines[upper];
    const TurbineReading ra = alongLine(a.points, ratio), rb = alongLine(b.points, ratio);
    const double t = (speed - a.speed) / (b.speed - a.speed);
    return {ra.correctedFlow + t * (rb.correctedFlow - ra.correctedFlow),
            ra.efficiencyPct + t * (rb.efficiencyPct - ra.efficiencyPct),
            t < 0.5 ? ra.zone : rb.zone, between(ra.kind, rb.kind)};
}

TurbineReading readTurbine(const TurbineAtVane& at, double speed, double ratio) {
    const TurbineReading a = readTurbine(*at.lower, speed, ratio);
    if (at.upperShare == 0)
        return a;
    const TurbineReading b = readTurbine(*at.upper, speed, ratio);
    const double t = at.upperShare;
    return {a.correctedFlow + t * (b.correctedFlow - a.correctedFlow),
            a.efficiencyPct + t * (b.efficiencyPct - a.efficiencyPct), t < 0.5 ? a.zone : b.zone,
            between(a.kind, b.kind)};
}

std::vector<TurbineLinePoint> turbineLineAt(const TurbineMap& map, double speed,
                                            size_t leastPoints) {
    if (map.lines.empty() || !std::isfinite(speed))
        return {};
    // The ratios of the measured points of the lines around the speed.
    std::vector<double> ratios;
    size_t upper = 0;
    while (upper < map.lines.size() && map.lines[upper].speed < speed)
        ++upper;
    const bool onLine = upper < map.lines.size() && map.lines[upper].speed == speed;
    for (size_t i :
         {upper == 0 || onLine ? upper : upper - 1, std::min(upper, map.lines.size() - 1)})
        for (const TurbinePoint& p : map.lines[i].points)
            ratios.push_back(p.ratio);
    if (map.lines.size() == 1)
        for (const TurbinePoint& p : map.lines[0].points)
            ratios.push_back(p.ratio);
    std::sort(ratios.begin(), ratios.end());
    ratios.erase(std::unique(ratios.begin(), ratios.end()), ratios.end());
    // Evenly between the measured ratios until there are enough.
    const size_t segments = ratios.size() - 1;
    const size_t parts =
        segments ? std::max<size_t>(1, (leastPoints + segments - 1) / segments) : 1;
    std::vector<TurbineLinePoint> out;
    for (size_t i = 0; i < ratios.size(); ++i)
        for (size_t k = 0; k < (i + 1 < ratios.size() ? parts : 1); ++k) {
            const double ratio =
                k == 0 ? ratios[i]
                       : ratios[i] + (ratios[i + 1] - ratios[i]) * double(k) / double(parts);
            out.push_back({ratio, readTurbine(map, map.lines.size() == 1 ? NAN : speed, ratio)});
        }
    return out;
}

namespace {

// The wheel at a row's inlet conditions, read from the map at its corrected speed.
struct Wheel {
    const TurbineInputs& in;
    const TurbineAtVane& at;
    double speed, flowFactor;

    Wheel(const TurbineInputs& inputs, const TurbineAtVane& vane, double shaftRpm)
        : in(inputs), at(vane) {
        const TurbineMap& map = *at.lower;
        const double inletRankine = in.inletF + rankineOffset;
        speed = shaftRpm * std::sqrt(map.referenceRankine / inletRankine);
        flowFactor =
            outletPsia() / map.referencePsia / std::sqrt(inletRankine / map.referenceRankine);
    }
    double outletPsia() const { return in.ambientPsia + in.backPsi; }
    TurbineReading reading(double ratio) const { return readTurbine(at, speed, ratio); }
    // The flow the wheel passes at a ratio (the map's, at the turbine's inlet), from the
    // map's reading there.
    double flowOf(const TurbineReading& t, double ratio) const {
        return t.correctedFlow * ratio * flowFactor;
    }
    double wheelFlow(double ratio) const { return flowOf(reading(ratio), ratio); }
    double efficiencyOf(const TurbineReading& t) const {
        return std::isfinite(in.efficiencyPct) ? in.efficiencyPct
                                               : t.efficiencyPct * in.mapEfficiencyFactor;
    }
    // What the wheel gives at a ratio with a flow, or with the flow it passes there: the
    // map read once.
    double power(double ratio, double flow) const {
        return turbinePowerHp(efficiencyOf(reading(ratio)), flow, in.inletF, ratio);
    }
    double wheelPower(double ratio) const {
        const TurbineReading t = reading(ratio);
        return turbinePowerHp(efficiencyOf(t), flowOf(t, ratio), in.inletF, ratio);
    }
    // The gate shut: the whole exhaust through the wheel. Its flow rises with the ratio
    // without end (the inlet pressure does), so a ratio passes it. Beyond the highest
    // ratio a stage expands, the gate passes what the wheel cannot.
    double shutRatio(double exhaustFlowLbMin) const {
        double high = 2;
        while (wheelFlow(high) < exhaustFlowLbMin && high < 1e12)
            high *= 2;
        return std::min(highestExpansionRatio, solveRising(1, high, [&](double ratio) {
                            return wheelFlow(ratio) - exhaustFlowLbMin;
                        }));
    }
};

} // namespace

bool turbineDrives(const TurbineInputs& in, const TurbineAtVane& at, double shaftRpm) {
    const Wheel wheel(in, at, shaftRpm);
    const double exhaust = exhaustFlowLbMin(in.airFlowLbMin, in.afr);
    return wheel.power(wheel.shutRatio(exhaust), exhaust) >=
           compressorPowerHp(in.airFlowLbMin, in.compressorInletF, in.compressorOutletF);
}

MappedTurbineBalance balanceWithMap(const TurbineInputs& in, const TurbineAtVane& at,
                                    double shaftRpm) {
    const Wheel wheel(in, at, shaftRpm);
    MappedTurbineBalance out{};
    TurbineBalance& b = out.balance;
    b.exhaustFlowLbMin = exhaustFlowLbMin(in.airFlowLbMin, in.afr);
    b.compressorPowerHp =
        compressorPowerHp(in.airFlowLbMin, in.compressorInletF, in.compressorOutletF);
    const double shut = wheel.shutRatio(b.exhaustFlowLbMin);
    double ratio = shut;
    if (!(wheel.power(shut, b.exhaustFlowLbMin) >= b.compressorPowerHp)) {
        b.zone = TurbineZone::shortOfPower;
    } else {
        // The gate opens until the wheel gives just the compressor's power.
        ratio = solveRising(1, shut,
                            [&](double r) { return wheel.wheelPower(r) - b.compressorPowerHp; });
    }
    const TurbineReading there = wheel.reading(ratio);
    if (b.zone != TurbineZone::shortOfPower)
        b.zone = there.zone;
    b.expansionRatio = ratio;
    b.inletPsia = ratio * wheel.outletPsia();
    b.emapPsi = b.inletPsia - in.ambientPsia;
    b.driveRatio = b.inletPsia / in.compressorOutletPsia;
    out.wastegatePct = b.zone == TurbineZone::shortOfPower
                           ? 0
                           : 100 * (1 - wheel.flowOf(there, ratio) / b.exhaustFlowLbMin);
    out.efficiencyPct = wheel.efficiencyOf(there);
    out.correctedFlow = there.correctedFlow;
    out.kind = there.kind;
    return out;
}
