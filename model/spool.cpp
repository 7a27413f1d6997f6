#include "model/spool.h"

#include "model/false_position.h"
#include "model/map_line.h"
#include "model/traced_compressor.h"
#include "model/turbine.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// The wastegate's controller brings the shaft to the speed that holds the asked boost
// with this time constant: slower than the exhaust manifold, whose pressure the gate moves.
const double gateResponseS = 0.05;

// The controller aims this share under the speed limit: the exhaust manifold's lag lets
// the shaft pass its aim by a little.
const double speedLimitMargin = 0.0002;
// Within this share of the speed limit the controller watches the shaft's speed.
const double nearSpeedLimitShare = 0.9;

// A steady shaft speed is one at which the compressor passes the engine's flow within
// this share of it, found in at most this many steps.
const double steadyFlowShare = 1e-12;
const int steadySpeedSteps = 200;
// A ratio is looked for first within this factor of the step before's.
const double nearRatioShare = 1.02;
// Along a ramp, the steady speed at the asked boost is found every this many rpm of the
// engine and taken straight between.
const double holdStepRpm = 50;

double radiansPerS(double rpm) {
    return rpm * radiansPerRevolution / secondsPerMinute;
}

// psi per second that a net mass flow (lb/min) into a volume (L) of gas at T (°R) gives.
double pressureRisePsiPerS(double netLbMin, double rankine, double litres) {
    return airGasConstant * rankine * (netLbMin / secondsPerMinute) /
           (litres / litresPerCubicFoot) / squareInchesPerSquareFoot;
}

// The compressor's flow (lb/min) at a shaft speed with the engine's inputs at a boost,
// less the engine's: the efficiency the map gives there heats the charge.
struct Compressed {
    CompressorReading reading;
    ChargeAir air;
    double compressorFlowLbMin, engineFlowLbMin;
};

Compressed compressedAt(TracedMap& lines, ChargeAirInputs in, double shaftRpm, double boostPsi,
                        double lastEfficiencyPct) {
    in.boostUnit = BoostUnit::psi;
    in.boost = boostPsi;
    const double inletPsia = in.ambientPsia - in.inletLossPsi;
    const CompressorReading c =
        readTraced(lines, shaftRpm, (in.ambientPsia + boostPsi) / inletPsia);
    in.turboEff =
        std::isfinite(c.efficiencyPct) && c.efficiencyPct > 0 ? c.efficiencyPct : lastEfficiencyPct;
    const ChargeAir air = computeChargeAir(in);
    const double flow = c.correctedFlow * (inletPsia / referencePsia) /
                        std::sqrt(air.model.temp_air.r / referenceRankine);
    return {c, air, flow, air.engineMassFlow / std::max(1, in.compressors)};
}

// The shaft speed at which the compressor passes what the engine takes at a boost: where
// the shaft turns steadily with the charge air's pressure held. NaN above the map's top.
double steadyShaftRpm(TracedMap& lines, const ChargeAirInputs& in, double boostPsi) {
    const double standIn = lines.standInPct;
    double engineFlow = 0; // at the speed last looked at
    auto excess = [&](double rpm) {
        const Compressed c = compressedAt(lines, in, rpm, boostPsi, standIn);
        engineFlow = c.engineFlowLbMin;
        return c.compressorFlowLbMin - c.engineFlowLbMin;
    };
    // The two traced speeds around it first, so that few lines are traced; then halved.
    auto speedOf = [&](long i) {
        return i < 0 ? 0.0 : lines.topRpm * double(i + 1) / double(tracedSpeeds);
    };
    long below = -1, above = long(tracedSpeeds) - 1;
    if (!(excess(speedOf(above)) >= 0))
        return NAN;
    while (above - below > 1) {
        const long middle = (below + above) / 2;
        (excess(speedOf(middle)) < 0 ? below : above) = middle;
    }
    // Between two traced lines the excess is smooth: false position, to a flow met within
    // a share of the engine's that no printed figure shows.
    const double low = speedOf(below), high = speedOf(above);
    const double lowExcess = excess(low), highExcess = excess(high);
    if (!(lowExcess < 0)) // an engine that takes nothing
        return low;
    const Crossing c =
        falsePosition(low, high, lowExcess, highExcess, steadySpeedSteps, excess,
                      [&](double e) { return std::fabs(e) <= steadyFlowShare * engineFlow; });
    return c.met ? c.last : c.high;
}

struct Wheel {
    double flowLbMin, efficiencyPct, powerW;
    TurbineZone zone;
};

// The turbine's wheel at an expansion ratio, as the steady balance reads its map.
Wheel wheelAt(const SpoolSetup& s, const SpoolTarget& at, double shaftRpm, double ratio) {
    const TurbineMap& map = *at.turbine.lower;
    if (!(ratio > 1))
        return {0, NAN, 0, TurbineZone::belowMap};
    const double inletRankine = at.turbineInletF + rankineOffset;
    const double outletPsia = at.in.ambientPsia + s.backPsi;
    const double speed = shaftRpm * std::sqrt(map.referenceRankine / inletRankine);
    const TurbineReading t = readTurbine(at.turbine, speed, ratio);
    const double flow = t.correctedFlow * ratio * outletPsia / map.referencePsia /
                        std::sqrt(inletRankine / map.referenceRankine);
    const double efficiency = std::isfinite(at.turbineEfficiencyPct)
                                  ? at.turbineEfficiencyPct
                                  : t.efficiencyPct * s.mapEfficiencyFactor;
    return {flow, efficiency,
            turbinePowerHp(efficiency, flow, at.turbineInletF, ratio) * wattsPerHp, t.zone};
}

// A ratio's search by secant takes at most this many steps before it falls back on a bracket.
const int secantSteps = 8;

// The ratio in (1, high] at which `f`, rising, reaches `value`; high where it stays below.
// From `near` (the step before's) by the secant, its first step along `slope` (the last
// search's, kept for the next where it saw one); where that strays or stalls, bracketed within 2 %
// of `near`, where it mostly lies, else over the whole range. Each way stops where the value is met
// within 1e-12 of it.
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

} // namespace

double shaftRpmOfEnergy(double energyJ, double inertiaKgM2) {
    return std::sqrt(2 * std::max(0.0, energyJ) / inertiaKgM2) * secondsPerMinute /
           radiansPerRevolution;
}

SpoolTrace runSpool(const SpoolSetup& s) {
    SpoolTrace trace;
    if (!s.compressor || !s.targetAt || !(s.inertiaKgM2 > 0) || !(s.chargeVolumeL > 0) ||
        !(s.exhaustVolumeL > 0) || !(s.stepS > 0) || !(s.durationS > 0) || !(s.afr > 0)) {
        trace.fault = "the run needs a compressor map, an inertia, both volumes, a step, a "
                      "length and an air-fuel ratio, each above 0";
        return trace;
    }
    std::optional<TracedMap> own;
    TracedMap& lines = s.traced ? tracedFor(*s.compressor, *s.traced) : own.emplace(*s.compressor);
    if (!lines.nearest(long(tracedSpeeds) - 1, -1)) {
        trace.fault = "the compressor map gives no speed line with efficiencies to run on";
        return trace;
    }
    const double J = s.inertiaKgM2;
    const double dt = s.stepS;
    const double stepsAsked = std::ceil(s.durationS / dt - 1e-9);
    if (!(stepsAsked <= double(mostSpoolSteps))) {
        trace.fault = "the run would take " +
                      std::to_string(static_cast<long long>(std::min(stepsAsked, 1e18))) +
                      " steps, more than " + std::to_string(mostSpoolSteps) +
                      ": a longer step or a shorter run";
        return trace;
    }
    const size_t steps = size_t(stepsAsked);
    auto engineRpmAt = [&](double t) {
        return s.rpmPerS > 0 ? std::min(s.toRpm, s.fromRpm + s.rpmPerS * t) : s.fromRpm;
    };
    SpoolTarget at = s.targetAt(engineRpmAt(0));
    if (!at.turbine.lower) {
        trace.fault = "the run needs a turbine map";
        return trace;
    }
    const double dropPsi =
        at.in.dropUnit == PressureUnit::psi ? at.in.drop : at.in.drop * calculatorPsiPerBar;
    // The shaft turns steadily with the manifold at ambient pressure: the compressor makes
    // the intercooler's loss.
    trace.startShaftRpm = steadyShaftRpm(lines, at.in, dropPsi);
    if (!(trace.startShaftRpm > 0)) {
        trace.fault = "the compressor map gives no shaft speed with the manifold at ambient "
                      "pressure";
        return trace;
    }
    // The speed that holds the asked boost: for a step once, along a ramp every holdStepRpm.
    std::vector<double> holdRpm, holdShaftRpm;
    for (double rpm = s.fromRpm;; rpm = std::min(s.toRpm, rpm + holdStepRpm)) {
        const SpoolTarget there = s.targetAt(rpm);
        holdRpm.push_back(rpm);
        holdShaftRpm.push_back(
            std::isfinite(there.boostPsi) ? steadyShaftRpm(lines, there.in, there.boostPsi) : NAN);
        if (!(s.rpmPerS > 0) || rpm >= s.toRpm)
            break;
    }
    auto holdAt = [&](double rpm) {
        if (holdRpm.size() == 1 || rpm <= holdRpm.front())
            return holdShaftRpm.front();
        const size_t k =
            std::min(holdRpm.size() - 1, size_t((rpm - holdRpm.front()) / holdStepRpm) + 1);
        const double share = (rpm - holdRpm[k - 1]) / (holdRpm[k] - holdRpm[k - 1]);
        return holdShaftRpm[k - 1] + std::min(1.0, share) * (holdShaftRpm[k] - holdShaftRpm[k - 1]);
    };
    double energy = 0.5 * J * std::pow(radiansPerS(trace.startShaftRpm), 2);
    double manifoldPsia = at.in.ambientPsia;
    double exhaustPsia = NAN; // set once the first step knows the exhaust flow
    trace.steps.reserve(steps + 1);
    double efficiencyPct = lines.nearest(long(tracedSpeeds) - 1, -1)->efficiencyPct.front();
    bool holding = false; // the asked boost reached: the gate holds it from then on
    const bool springGate = std::isfinite(s.gateSpringPsi); // no controller holds the boost
    // The maker's speed limit, else the top of the traced map.
    const double speedLimitRpm =
        (s.compressor->speedLimitRpm > 0 ? s.compressor->speedLimitRpm : lines.topRpm) *
        (1 - speedLimitMargin);
    double heldRatio = NAN, heldSlope = NAN; // W per unit of ratio there
    for (size_t i = 0; i <= steps; ++i) {
        const double t = double(i) * dt;
        const double engineRpm = engineRpmAt(t);
        const bool wasHolding = holding;
        if (i > 0)
            at = s.targetAt(engineRpm);
        const double shaftRpm = shaftRpmOfEnergy(energy, J);
        const double omega = radiansPerS(shaftRpm);
        // The compressor at its speed and the ratio the charge air's pressure sets.
        const double boostPsi = manifoldPsia + dropPsi - at.in.ambientPsia;
        const Compressed c = compressedAt(lines, at.in, shaftRpm, boostPsi, efficiencyPct);
        efficiencyPct = c.air.model.turbo_eff;
        const ChargeAir& air = c.air;
        const int turbos = std::max(1, at.in.compressors);
        const double compressorFlow = c.compressorFlowLbMin, engineFlow = c.engineFlowLbMin;
        const double compressorW =
            std::max(0.0, compressorPowerHp(compressorFlow, air.model.temp_air.f,
                                            air.model.temp_before_intercooler.f)) *
            wattsPerHp;
        const double frictionW = s.frictionW * std::pow(shaftRpm / lines.topRpm, 2);
        const ChargeAirInputs& in = at.in;
        // The exhaust: the air and its fuel, into the manifold; through the wheel and the gate.
        const double exhaustIn = exhaustFlowLbMin(engineFlow, s.afr);
        const double turbineOutletPsia = in.ambientPsia + s.backPsi;
        if (std::isnan(exhaustPsia)) { // at the start, the wheel passes the whole exhaust
            double high = 2;
            while (wheelAt(s, at, shaftRpm, high).flowLbMin < exhaustIn && high < 1e6)
                high *= 2;
            exhaustPsia = turbineOutletPsia * ratioFor(high, exhaustIn, [&](double r) {
                              return wheelAt(s, at, shaftRpm, r).flowLbMin;
                          });
        }
        const double ratio = exhaustPsia / turbineOutletPsia;
        const Wheel wheel = wheelAt(s, at, shaftRpm, ratio);
        double gateFlow = 0;
        // The controller: from the asked boost on, the gate opens so far that the exhaust
        // manifold's pressure falls toward where the wheel gives what brings the shaft to
        // its steady speed there, within gateResponseS; and likewise near the compressor's
        // speed limit, at any boost. A spring-only gate holds nothing: only the limit.
        const double holdShaftRpm = holdAt(engineRpm);
        holding = !springGate && (holding || boostPsi >= at.boostPsi);
        // Where the map cannot pass the engine's flow at the asked boost, the speed limit.
        const double ceilingRpm = holding && std::isfinite(holdShaftRpm)
                                      ? std::min(holdShaftRpm, speedLimitRpm)
                                      : speedLimitRpm;
        if (holding || shaftRpm >= speedLimitRpm * nearSpeedLimitShare) {
            const double wanted =
                std::max(0.0, compressorW + frictionW +
                                  J * omega * (radiansPerS(ceilingRpm) - omega) / gateResponseS);
            // The gate passes what the wheel would not at the ratio that gives that power.
            // The wheel last read in the search is mostly the one at the ratio it gives.
            // While the engine's speed moves, so does that ratio at every step: the secant
            // from the step before's finds it in fewer readings. Held, the bracket's answer
            // settles bit for bit, and the steps left are copied.
            const bool speedMoves = s.rpmPerS > 0 && engineRpm < s.toRpm;
            Wheel lastRead{};
            double lastRatio = NAN;
            heldRatio = ratioFor(
                highestExpansionRatio, wanted,
                [&](double r) {
                    lastRead = wheelAt(s, at, shaftRpm, r);
                    lastRatio = r;
                    return lastRead.powerW;
                },
                heldRatio, speedMoves ? &heldSlope : nullptr);
            const Wheel held =
                lastRatio == heldRatio ? lastRead : wheelAt(s, at, shaftRpm, heldRatio);
            gateFlow = std::max(0.0, exhaustIn - held.flowLbMin);
        }
        if (springGate) // its share of the exhaust rises with the boost over the spring's
            gateFlow = std::max(
                gateFlow,
                exhaustIn * std::clamp((boostPsi - s.gateSpringPsi) / gateStrokePsi, 0.0, 1.0));
        SpoolStep step;
        step.timeS = t;
        step.engineRpm = engineRpm;
        step.shaftRpm = shaftRpm;
        step.boostPsi = boostPsi;
        step.manifoldPsia = manifoldPsia;
        step.emapPsi = exhaustPsia - in.ambientPsia;
        step.wastegatePct = exhaustIn > 0 ? 100 * gateFlow / exhaustIn : 0;
        step.compressorFlowLbMin = compressorFlow;
        step.engineFlowLbMin = engineFlow;
        step.compressorKw = compressorW / 1000;
        step.turbineKw = wheel.powerW / 1000;
        step.frictionKw = frictionW / 1000;
        step.compressorZone = c.reading.zone;
        step.turbineZone = wheel.zone;
        step.targetPsi = at.boostPsi;
        step.correctedFlowLbMin = c.reading.correctedFlow;
        step.pressureRatio = air.pressureRatio;
        trace.steps.push_back(step);
        // A surging compressor's boost is no answer: 90 % counts out of surge, from the
        // last step that surges on (a run riding the surge line is in and out of it).
        const bool surge = c.reading.zone == MapZone::surge;
        if (surge) {
            if (std::isnan(trace.surgeFromS))
                trace.surgeFromS = t;
            trace.surgeToS = t;
            trace.timeTo90S = trace.rpmAt90 = NAN;
        } else if (std::isnan(trace.timeTo90S) && at.boostPsi > 0 &&
                   boostPsi >= 0.9 * at.boostPsi) {
            trace.timeTo90S = t;
            trace.rpmAt90 = engineRpm;
        }
        if (i == steps)
            break;
        const double before[] = {energy, manifoldPsia, exhaustPsia, efficiencyPct, heldRatio};
        // The step: the shaft's energy, then each volume's mass.
        energy += dt * (wheel.powerW - compressorW - frictionW);
        manifoldPsia +=
            dt * pressureRisePsiPerS((compressorFlow - engineFlow) * turbos,
                                     air.model.temp_after_intercooler.r, s.chargeVolumeL);
        exhaustPsia += dt * pressureRisePsiPerS((exhaustIn - wheel.flowLbMin - gateFlow) * turbos,
                                                at.turbineInletF + rankineOffset, s.exhaustVolumeL);
        // Settled: the engine's speed held and every state as it was a step before, bit for
        // bit, so that every step left is this one again: copied, not worked out again (the
        // secant's slope plays no part with the speed held).
        const double after[] = {energy, manifoldPsia, exhaustPsia, efficiencyPct, heldRatio};
        const bool speedHeld = !(s.rpmPerS > 0) || engineRpm >= s.toRpm;
        if (speedHeld && holding == wasHolding && std::memcmp(before, after, sizeof before) == 0) {
            for (size_t k = i + 1; k <= steps; ++k) {
                trace.steps.push_back(step);
                trace.steps.back().timeS = double(k) * dt;
            }
            if (surge)
                trace.surgeToS = trace.steps.back().timeS;
            break;
        }
    }
    trace.endShaftRpm = trace.steps.back().shaftRpm;
    trace.endBoostPsi = trace.steps.back().boostPsi;
    return trace;
}
