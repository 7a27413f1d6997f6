// The parts of the turbo a run in time reads at every step: the compressor on its traced
// map with the engine's charge air, the turbine's wheel on its map, and the searches for
// the shaft's steady speed and for the ratio that gives a flow or a power.
#ifndef BRENVIK_MODEL_SPOOL_PARTS_H
#define BRENVIK_MODEL_SPOOL_PARTS_H

#include "model/charge_air.h"
#include "model/false_position.h"
#include "model/spool_setup.h"
#include "model/traced_compressor.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <string>

inline double kelvinOfF(double f) {
    return (f - fahrenheitAtZeroCelsius) * fiveNinths + kelvinAtZeroCelsius;
}

inline double radiansPerS(double rpm) {
    return rpm * radiansPerRevolution / secondsPerMinute;
}

// psi per second that a net mass flow (lb/min) into a volume (L) of gas at T (°R) gives.
inline double pressureRisePsiPerS(double netLbMin, double rankine, double litres) {
    return airGasConstant * rankine * (netLbMin / secondsPerMinute) /
           (litres / litresPerCubicFoot) / squareInchesPerSquareFoot;
}

// The compressor's flow (lb/min) at a shaft speed with the engine's inputs at a boost,
// beside the engine's: the efficiency the map gives there heats the charge.
struct Compressed {
    CompressorReading reading;
    ChargeAir air;
    double compressorFlowLbMin, engineFlowLbMin;
};

Compressed compressedAt(TracedMap& lines, ChargeAirInputs in, double shaftRpm, double boostPsi,
                        double lastEfficiencyPct);

// The compressor's flow (lb/min) at a shaft speed and the ratio of a boost, its efficiency
// aside: for the slope of the flow along the speed line.
double compressorFlowAt(TracedMap& lines, const ChargeAirInputs& in, const ChargeAir& air,
                        double shaftRpm, double boostPsi);

// The shaft speed at which the compressor passes what the engine takes at a boost: where
// the shaft turns steadily with the charge air's pressure held. NaN above the map's top.
double steadyShaftRpm(TracedMap& lines, const ChargeAirInputs& in, double boostPsi);

struct Wheel {
    double flowLbMin, efficiencyPct, powerW;
    TurbineZone zone;
};

// The turbine's wheel at an expansion ratio with the gas at its inlet at `inletF`, as the
// steady balance reads its map.
Wheel wheelAt(const SpoolSetup& s, const SpoolTarget& at, double shaftRpm, double ratio,
              double inletF);
// Its flow alone (lb/min), for the slope of the flow with the ratio.
double wheelFlowAt(const SpoolSetup& s, const SpoolTarget& at, double shaftRpm, double ratio,
                   double inletF);

// The expansion ratio at which the wheel passes a flow (lb/min) with its gate shut.
double wheelRatioFor(const SpoolSetup& s, const SpoolTarget& at, double shaftRpm, double flowLbMin,
                     double inletF);

// The controller aims this share under the speed limit: the exhaust manifold's lag lets
// the shaft pass its aim by a little.
const double speedLimitMargin = 0.0002;
// The shaft speed the wastegate's controller keeps under: the maker's speed limit, else
// the top of the traced map, less the margin.
inline double controlledTopRpm(const CompressorMap& map, const TracedMap& lines) {
    return (map.speedLimitRpm > 0 ? map.speedLimitRpm : lines.topRpm) * (1 - speedLimitMargin);
}

// A number with fixed decimals, for a run's messages.
std::string figure(double x, int decimals);

// The intercooler's loss in psi, whichever unit the inputs give it in.
double dropPsiOf(const ChargeAirInputs& in);

// A ratio is looked for first within this factor of the step before's.
const double nearRatioShare = 1.02;
// A ratio's search by secant takes at most this many steps before it falls back on a bracket.
const int secantSteps = 8;

// The ratio in (1, high] at which `f`, rising, reaches `value`; high where it stays below.
// From `near` (the step before's) by the secant, its first step along `slope` (the last
// search's, kept for the next where it saw one); where that strays or stalls, bracketed
// within 2 % of `near`, where it mostly lies, else over the whole range. Each way stops
// where the value is met within 1e-12 of it.
template <class F>
double ratioFor(double high, double value, F f, double near = NAN, double* slope = nullptr) {
    double lastX = NAN, lastE = NAN, slopeSeen = NAN; // the secant through the last two asked
    auto excess = [&](double r) {
        const double e = f(r) - value;
        if (std::isfinite(lastX) && r != lastX)
            slopeSeen = (e - lastE) / (r - lastX);
        lastX = r, lastE = e;
        return e;
    };
    auto met = [&](double e) { return std::fabs(e) <= 1e-12 * value; };
    auto answer = [&](double r) { // keeps the slope seen for the next search
        if (slope && slopeSeen > 0 && std::isfinite(slopeSeen))
            *slope = slopeSeen;
        return r;
    };
    if (slope && *slope > 0 && std::isfinite(*slope) && near > 1 && near <= high) {
        double x = near, e = excess(x), s = *slope;
        if (met(e))
            return answer(x);
        for (int i = 0; i < secantSteps && s > 0 && std::isfinite(s); ++i) {
            x -= e / s;
            if (!(x > 1 && x <= high))
                break;
            e = excess(x);
            if (met(e))
                return answer(x);
            s = slopeSeen;
        }
    }
    if (std::isfinite(near)) {
        const double a = std::max(1.0, near / nearRatioShare),
                     b = std::min(high, near * nearRatioShare);
        const double below = excess(a), above = excess(b);
        if (below < 0 && above > 0) {
            const Crossing c = falsePosition(a, b, below, above, 200, excess, met);
            return answer(c.met ? c.last : c.high);
        }
    }
    const double below = excess(1), above = excess(high);
    if (!(above > 0))
        return answer(high);
    if (!(below < 0))
        return answer(1);
    const Crossing c = falsePosition(1.0, high, below, above, 200, excess, met);
    return answer(c.met ? c.last : c.high);
}

inline double wheelRatioFor(const SpoolSetup& s, const SpoolTarget& at, double shaftRpm,
                            double flowLbMin, double inletF) {
    double high = 2;
    while (wheelFlowAt(s, at, shaftRpm, high, inletF) < flowLbMin && high < 1e6)
        high *= 2;
    return ratioFor(high, flowLbMin,
                    [&](double r) { return wheelFlowAt(s, at, shaftRpm, r, inletF); });
}

#endif
