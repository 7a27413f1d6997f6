#include "turbine_map.h"

#include "units.h"

#include <algorithm>
#include <cmath>

namespace {

// Halving a bracket this many times leaves it as narrow as a double allows.
const int mostHalvings = 200;

TurbineReading alongLine(const std::vector<TurbinePoint>& points, double ratio) {
    const TurbinePoint& first = points.front();
    const TurbinePoint& last = points.back();
    if (ratio < first.ratio) // straight to no flow at a ratio of 1
        return {first.flow * std::max(0.0, ratio - 1) / (first.ratio - 1), first.efficiencyPct,
                TurbineZone::belowMap};
    if (ratio > last.ratio)
        return {last.flow, last.efficiencyPct, TurbineZone::choke};
    size_t i = 1;
    while (i + 1 < points.size() && points[i].ratio < ratio)
        ++i;
    const TurbinePoint& a = points[i - 1];
    const TurbinePoint& b = points[i];
    const double t = b.ratio > a.ratio ? (ratio - a.ratio) / (b.ratio - a.ratio) : 0;
    return {a.flow + t * (b.flow - a.flow),
            a.efficiencyPct + t * (b.efficiencyPct - a.efficiencyPct), TurbineZone::ok};
}

// Solves f(x) = 0 for a rising f between low and high, where f(low) < 0 <= f(high).
template <class F> double halve(double low, double high, F f) {
    for (int i = 0; i < mostHalvings; ++i) {
        const double middle = (low + high) / 2;
        if (middle <= low || middle >= high)
            break;
        (f(middle) < 0 ? low : high) = middle;
    }
    return high;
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
    // The two lines around the speed; beyond them, the nearest.
    size_t upper = 0;
    while (upper < map.lines.size() && map.lines[upper].speed < speed)
        ++upper;
    if (upper == 0 || upper == map.lines.size())
        return alongLine(map.lines[upper == 0 ? 0 : upper - 1].points, ratio);
    const TurbineLine& a = map.lines[upper - 1];
    const TurbineLine& b = map.lines[upper];
    const TurbineReading ra = alongLine(a.points, ratio), rb = alongLine(b.points, ratio);
    const double t = (speed - a.speed) / (b.speed - a.speed);
    return {ra.correctedFlow + t * (rb.correctedFlow - ra.correctedFlow),
            ra.efficiencyPct + t * (rb.efficiencyPct - ra.efficiencyPct),
            t < 0.5 ? ra.zone : rb.zone};
}

MappedTurbineBalance balanceWithMap(const TurbineInputs& in, const TurbineMap& map,
                                    double shaftRpm) {
    MappedTurbineBalance out{};
    TurbineBalance& b = out.balance;
    b.exhaustFlowLbMin = exhaustFlowLbMin(in.airFlowLbMin, in.afr);
    b.compressorPowerHp =
        compressorPowerHp(in.airFlowLbMin, in.compressorInletF, in.compressorOutletF);
    const double outletPsia = in.ambientPsia + in.backPsi;
    const double inletRankine = in.inletF + rankineOffset;
    const double speed = shaftRpm * std::sqrt(map.referenceRankine / inletRankine);
    const double flowFactor =
        outletPsia / map.referencePsia / std::sqrt(inletRankine / map.referenceRankine);
    auto reading = [&](double ratio) { return readTurbine(map, speed, ratio); };
    // The flow the wheel passes at a ratio: the map's, at the turbine's inlet.
    auto wheelFlow = [&](double ratio) {
        return reading(ratio).correctedFlow * ratio * flowFactor;
    };
    auto efficiency = [&](double ratio) {
        return std::isfinite(in.efficiencyPct) ? in.efficiencyPct : reading(ratio).efficiencyPct;
    };
    auto power = [&](double ratio, double flow) {
        return turbinePowerHp(efficiency(ratio), flow, in.inletF, ratio);
    };
    // The gate shut: the whole exhaust through the wheel. Its flow rises with the ratio
    // without end (the inlet pressure does), so a ratio passes it.
    double high = 2;
    while (wheelFlow(high) < b.exhaustFlowLbMin && high < 1e12)
        high *= 2;
    // Beyond the highest ratio a stage expands, the gate passes what the wheel cannot.
    const double shut = std::min(highestExpansionRatio, halve(1, high, [&](double ratio) {
                                     return wheelFlow(ratio) - b.exhaustFlowLbMin;
                                 }));
    double ratio = shut;
    if (!(power(shut, b.exhaustFlowLbMin) >= b.compressorPowerHp)) {
        b.zone = TurbineZone::shortOfPower;
    } else {
        // The gate opens until the wheel gives just the compressor's power.
        ratio =
            halve(1, shut, [&](double r) { return power(r, wheelFlow(r)) - b.compressorPowerHp; });
        b.zone = reading(ratio).zone;
    }
    b.expansionRatio = ratio;
    b.inletPsia = ratio * outletPsia;
    b.emapPsi = b.inletPsia - in.ambientPsia;
    b.driveRatio = b.inletPsia / in.compressorOutletPsia;
    out.wastegatePct =
        b.zone == TurbineZone::shortOfPower ? 0 : 100 * (1 - wheelFlow(ratio) / b.exhaustFlowLbMin);
    out.efficiencyPct = efficiency(ratio);
    out.correctedFlow = reading(ratio).correctedFlow;
    return out;
}
