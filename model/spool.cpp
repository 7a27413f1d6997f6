#include "model/spool.h"

#include "model/spool_parts.h"
#include "model/spool_start.h"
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

// Within this share of the speed limit the controller watches the shaft's speed.
const double nearSpeedLimitShare = 0.9;

// Along a ramp, the steady speed at the asked boost is found every this many rpm of the
// engine and taken straight between.
const double holdStepRpm = 50;

// A calm run (every state but the wall's moving by less than calmShare of itself a row)
// steps at most coarseStepS at a time, at most this share of the controller's response
// time, and so short that moving vanes' feedback gains at most this much a step.
const double calmShare = 1e-6;
const double coarseStepS = 0.01;
const double coarseShareOfResponse = 0.2;
const double coarseShareOfVaneTravel = 0.5;

// A row taken straight between two rows, its zones the first's, its powers the first's
// (held over the coarse step that spans them).
SpoolStep stepBetween(const SpoolStep& a, const SpoolStep& b, double share) {
    auto mix = [&](double x, double y) { return x + share * (y - x); };
    SpoolStep m = a;
    m.engineRpm = mix(a.engineRpm, b.engineRpm);
    m.boostPsi = mix(a.boostPsi, b.boostPsi);
    m.manifoldPsia = mix(a.manifoldPsia, b.manifoldPsia);
    m.emapPsi = mix(a.emapPsi, b.emapPsi);
    m.wastegatePct = mix(a.wastegatePct, b.wastegatePct);
    m.compressorFlowLbMin = mix(a.compressorFlowLbMin, b.compressorFlowLbMin);
    m.engineFlowLbMin = mix(a.engineFlowLbMin, b.engineFlowLbMin);
    m.targetPsi = mix(a.targetPsi, b.targetPsi);
    m.correctedFlowLbMin = mix(a.correctedFlowLbMin, b.correctedFlowLbMin);
    m.pressureRatio = mix(a.pressureRatio, b.pressureRatio);
    m.wallC = mix(a.wallC, b.wallC);
    m.wallHeatKw = mix(a.wallHeatKw, b.wallHeatKw);
    m.turbineInletF = mix(a.turbineInletF, b.turbineInletF);
    m.vane = mix(a.vane, b.vane);
    return m;
}

// Moving vanes open at their full rate where the gate would pass this share of the exhaust,
// in proportion below it.
const double vaneBand = 0.1;

// The slope of a flow with its volume's pressure is read over this share of the pressure.
const double slopeShare = 1e-4;

// The model's own step is at most this long, s: a step the record keeps longer is taken in
// as many sub-steps. The shaft's and the charge air's time constants at the least inertia
// and volumes a run takes are some milliseconds.
const double maxSubStepS = 0.001;

// A run has settled where its boost and its wall each moved by less than this share in
// the last second (the boost of at least settledLeastPsi).
const double settledShare = 0.001;
const double settledLeastPsi = 1;

// A volume's pressure over one step of dt: dp/dt = f − λ·(p − p₀) taken as exact for f and
// λ held over the step (the exponential step), so that a volume whose time constant 1/λ
// is shorter than the step settles at its balance instead of swinging about it.
double pressureStep(double rate, double lambda, double dt) {
    return lambda > 0 ? rate / lambda * -std::expm1(-lambda * dt) : rate * dt;
}

// Backward Euler's p' = p + h·rate(p'), the rate falling as p' rises and at or above 0 at
// `floor`, below p: looked for between them by false position, to 1e-12 of p.
template <class Rate> double implicitStep(double p, double floor, double h, const Rate& rate) {
    auto excess = [&](double x) { return x - p - h * rate(x); };
    const double below = excess(floor), above = excess(p);
    if (!(below < 0) || !(above > 0))
        return !(below < 0) ? floor : p;
    const Crossing c = falsePosition(floor, p, below, above, 200, excess,
                                     [&](double e) { return std::fabs(e) <= 1e-12 * p; });
    return c.met ? c.last : c.high;
}

// Where a run's states leave what is physical: when, and what.
std::string stateFault(double t, const std::string& what) {
    return "the run left its physical states at " + figure(t, 3) + " s: " + what;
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
    // The engine's speed stops moving here; the run may end where it has settled after it.
    const double speedHeldS = s.rpmPerS > 0 ? (s.toRpm - s.fromRpm) / s.rpmPerS : 0;
    const double lengthS = speedHeldS + s.durationS;
    const double stepsAsked = std::ceil(speedHeldS / dt - 1e-9) + 1;
    if (!(stepsAsked <= double(mostSpoolSteps))) {
        trace.fault = "the run would take " +
                      std::to_string(static_cast<long long>(std::min(stepsAsked, 1e18))) +
                      " steps, more than " + std::to_string(mostSpoolSteps) +
                      ": a longer step or a shorter run";
        return trace;
    }
    const size_t steps = size_t(std::min(double(mostSpoolSteps), std::ceil(lengthS / dt - 1e-9)));
    // Each step in sub-steps of at most maxSubStepS: the shaft and the volumes' pull on
    // each other are then followed alike whatever step the record keeps.
    const size_t subSteps = size_t(std::ceil(dt / maxSubStepS - 1e-9));
    const double h = dt / double(subSteps);
    auto engineRpmAt = [&](double t) {
        return s.rpmPerS > 0 ? std::min(s.toRpm, s.fromRpm + s.rpmPerS * t) : s.fromRpm;
    };
    SpoolTarget at = s.targetAt(engineRpmAt(0));
    if (s.movingVanes && !s.movingVanes->maps.empty()) {
        at.vane = mostClosedPosition(*s.movingVanes);
        at.turbine = atVane(*s.movingVanes, at.vane);
    }
    if (!at.turbine.lower) {
        trace.fault = "the run needs a turbine map";
        return trace;
    }
    const SpoolStart start = spoolStart(s, lines, at);
    if (!start.fault.empty()) {
        trace.fault = start.fault;
        trace.leftState = std::isfinite(s.fromPsi) ? SpoolState::start : SpoolState::none;
        return trace;
    }
    trace.startShaftRpm = start.shaftRpm;
    const double dropPsi = dropPsiOf(at.in);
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
    // The states: the shaft's energy, the two volumes' pressures and the wall's temperature.
    double energy = 0.5 * J * std::pow(radiansPerS(start.shaftRpm), 2);
    double manifoldPsia = start.manifoldPsia;
    double exhaustPsia = start.exhaustPsia; // NaN: set once the first step knows the flow
    double wallK = start.wallK;             // NaN: at its steady temperature at the first step
    double steadyK = NAN;                   // the wall's steady temperature, the last found
    const bool hasWall = s.wall.massKg > 0;
    trace.steps.reserve(steps + 1);
    double efficiencyPct = lines.nearest(long(tracedSpeeds) - 1, -1)->efficiencyPct.front();
    bool holding = false; // the asked boost reached: the gate holds it from then on
    // Moving vanes: from the most closed end; their speed in positions a second.
    const double closedVane = s.movingVanes ? mostClosedPosition(*s.movingVanes) : NAN;
    const double openVane = s.movingVanes ? mostOpenPosition(*s.movingVanes) : NAN;
    const double closedToOpen = openVane > closedVane ? 1 : -1;
    const double vaneSpeed = s.vaneTravelPerS * std::fabs(openVane - closedVane);
    double vane = closedVane;
    // The controller asks the shaft to close on its aim within this time: no sooner than
    // moving vanes can travel end to end.
    const double responseS =
        s.movingVanes ? std::max(gateResponseS, 1 / s.vaneTravelPerS) : gateResponseS;
    const bool springGate = std::isfinite(s.gateSpringPsi); // no controller holds the boost
    // The maker's speed limit, else the top of the traced map.
    const double speedLimitRpm = controlledTopRpm(*s.compressor, lines);
    double heldRatio = NAN, heldSlope = NAN; // W per unit of ratio there
    double lastShort90 = NAN; // the sub-step before's boost less 90 % of its ask, and when
    double lastWatchedS = 0;
    const double tooFastRpm = shaftOverspeedShare * lines.topRpm;
    // The boost and the wall a whole second before, for settling, from when the speed holds.
    double secondBoostPsi = NAN, secondWallK = NAN, nextCheckS = speedHeldS;

    // The turbo at time t with the states as they stand: its step's record, and the rates
    // of the states with their slopes.
    struct Rates {
        SpoolStep step;
        double shaftW;                     // the shaft's net power
        double vaneRate;                   // toward the open end, positions a second
        double chargeRate, chargeLambda;   // psi/s, 1/s
        double exhaustRate, exhaustLambda; // psi/s, 1/s
        double gasToWall, gasK, ambientK;  // what the wall is heated by (W/K) and loses to
        // What the exhaust's rate at another pressure of its own is worked out from, all
        // else held: psi/s a lb/min, and the flow the gate leaves the wheel, lb/min.
        double exhaustPerLbMin, exhaustShutIn;
        double exhaustFloorPsia; // the turbine's outlet: no wheel passes gas below it
    };
    auto ratesAt = [&](double t, bool first) {
        const double engineRpm = engineRpmAt(t);
        if (!first)
            at = s.targetAt(engineRpm);
        if (s.movingVanes) {
            at.turbine = atVane(*s.movingVanes, vane);
            at.vane = vane;
        }
        const double shaftRpm = shaftRpmOfEnergy(energy, J);
        const double omega = radiansPerS(shaftRpm);
        // The compressor at its speed and the ratio the charge air's pressure sets.
        const double boostPsi = manifoldPsia + dropPsi - at.in.ambientPsia;
        const Compressed c = compressedAt(lines, at.in, shaftRpm, boostPsi, efficiencyPct);
        efficiencyPct = c.air.model.turbo_eff;
        const ChargeAir& air = c.air;
        const ChargeAirInputs& in = at.in;
        const int turbos = std::max(1, in.compressors);
        const double compressorFlow = c.compressorFlowLbMin, engineFlow = c.engineFlowLbMin;
        const double compressorW =
            std::max(0.0, compressorPowerHp(compressorFlow, air.model.temp_air.f,
                                            air.model.temp_before_intercooler.f)) *
            wattsPerHp;
        const double frictionW = s.frictionW * std::pow(shaftRpm / lines.topRpm, 2);
        // The exhaust: the air and its fuel, into the manifold; through the wheel and the gate.
        const double exhaustIn = exhaustFlowLbMin(engineFlow, s.afr);
        const double exhaustKgS = exhaustIn * turbos / lbMinPerKgS;
        // The wall takes from the gas what it takes beyond its steady loss: the gas reaches
        // the wheel that much cooler (warmer, from a wall hotter than its steady state).
        const double gasK = kelvinOfF(at.turbineInletF);
        const double ambientK = kelvinOfF(air.model.temp_air.f);
        double inletF = at.turbineInletF, wallW = 0, g = 0;
        if (hasWall) {
            g = gasToWallWPerK(s.wall, exhaustKgS, gasK);
            steadyK = steadyWallK(s.wall, g, gasK, ambientK, steadyK);
            if (std::isnan(wallK))
                wallK = steadyK;
            wallW = g * (gasK - wallK);
            const double capacityWPerK =
                exhaustKgS * exhaustSpecificHeat * joulesPerKgKelvinPerBtuPerLbF;
            if (capacityWPerK > 0)
                inletF -= g * (steadyK - wallK) / capacityWPerK * fahrenheitPerCelsius;
        }
        const double turbineOutletPsia = in.ambientPsia + s.backPsi;
        if (std::isnan(exhaustPsia)) { // at the start, the wheel passes the whole exhaust
            exhaustPsia = turbineOutletPsia * wheelRatioFor(s, at, shaftRpm, exhaustIn, inletF);
        }
        const double ratio = exhaustPsia / turbineOutletPsia;
        const Wheel wheel = wheelAt(s, at, shaftRpm, ratio, inletF);
        double gateFlow = 0, vaneRate = 0;
        // The controller: from the asked boost on, the gate opens so far that the exhaust
        // manifold's pressure falls toward where the wheel gives what brings the shaft to
        // its steady speed there, within gateResponseS; and likewise near the compressor's
        // speed limit, at any boost. A spring-only gate holds nothing: only the limit.
        const double holdShaftRpm = holdAt(engineRpm);
        holding = !springGate && (holding || boostPsi >= at.boostPsi);
        // Moving vanes are steered from the start: toward the shaft's hold speed they
        // open as the power it still wants falls, so that they are on their way before
        // the asked boost is reached.
        const bool steering = holding || (s.movingVanes && !springGate);
        // Where the map cannot pass the engine's flow at the asked boost, the speed limit.
        const double ceilingRpm = steering && std::isfinite(holdShaftRpm)
                                      ? std::min(holdShaftRpm, speedLimitRpm)
                                      : speedLimitRpm;
        if (steering || shaftRpm >= speedLimitRpm * nearSpeedLimitShare) {
            const double wanted =
                std::max(0.0, compressorW + frictionW +
                                  J * omega * (radiansPerS(ceilingRpm) - omega) / responseS);
            // The gate passes what the wheel would not at the ratio that gives that power.
            // The wheel last read in the search is mostly the one at the ratio it gives.
            // While the engine's speed moves, so does that ratio at every step: the secant
            // from the step before's finds it in fewer readings.
            const bool speedMoves = s.rpmPerS > 0 && engineRpm < s.toRpm;
            Wheel lastRead{};
            double lastRatio = NAN;
            heldRatio = ratioFor(
                highestExpansionRatio, wanted,
                [&](double r) {
                    lastRead = wheelAt(s, at, shaftRpm, r, inletF);
                    lastRatio = r;
                    return lastRead.powerW;
                },
                heldRatio, speedMoves || hasWall ? &heldSlope : nullptr);
            const Wheel held =
                lastRatio == heldRatio ? lastRead : wheelAt(s, at, shaftRpm, heldRatio, inletF);
            // Moving vanes take what the gate would pass first: they open while it would
            // pass any, at the full rate where that is vaneBand of the exhaust, and close
            // where the wheel is short; the gate opens only with the vanes fully open.
            const double need = exhaustIn - held.flowLbMin;
            if (s.movingVanes) {
                vaneRate = vaneSpeed * std::clamp(need / (vaneBand * exhaustIn), -1.0, 1.0);
                gateFlow = vane == openVane ? std::max(0.0, need) : 0;
            } else {
                gateFlow = std::max(0.0, need);
            }
        } else if (s.movingVanes) {
            vaneRate = -vaneSpeed; // spooling: toward the most closed
        }
        if (springGate) // its share of the exhaust rises with the boost over the spring's
            gateFlow = std::max(
                gateFlow,
                exhaustIn * std::clamp((boostPsi - s.gateSpringPsi) / gateStrokePsi, 0.0, 1.0));
        Rates r;
        SpoolStep& step = r.step;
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
        step.wallC = hasWall ? wallK - kelvinAtZeroCelsius : NAN;
        step.wallHeatKw = wallW / 1000;
        step.turbineInletF = inletF;
        step.vane = at.vane;
        r.shaftW = wheel.powerW - compressorW - frictionW;
        r.vaneRate = vaneRate;
        // Each volume's rate and the slopes of its flows with its own pressure: the engine
        // takes in proportion to the charge's pressure, the compressor passes less as it
        // rises, the wheel more as the exhaust's does.
        const double chargeRankine = air.model.temp_after_intercooler.r;
        const double chargeDp = slopeShare * manifoldPsia;
        const double compressorSlope =
            (compressorFlowAt(lines, in, air, shaftRpm, boostPsi + chargeDp) - compressorFlow) /
            chargeDp;
        r.chargeRate = pressureRisePsiPerS((compressorFlow - engineFlow) * turbos, chargeRankine,
                                           s.chargeVolumeL);
        r.chargeLambda = pressureRisePsiPerS(
            (engineFlow / manifoldPsia - std::min(0.0, compressorSlope)) * turbos, chargeRankine,
            s.chargeVolumeL);
        const double exhaustRankine = inletF + rankineOffset;
        const double exhaustDp = slopeShare * exhaustPsia;
        const double wheelSlope = std::max(
            0.0,
            (wheelFlowAt(s, at, shaftRpm, (exhaustPsia + exhaustDp) / turbineOutletPsia, inletF) -
             wheel.flowLbMin) /
                exhaustDp);
        r.exhaustRate = pressureRisePsiPerS((exhaustIn - wheel.flowLbMin - gateFlow) * turbos,
                                            exhaustRankine, s.exhaustVolumeL);
        r.exhaustLambda =
            pressureRisePsiPerS(wheelSlope * turbos, exhaustRankine, s.exhaustVolumeL);
        r.gasToWall = g, r.gasK = gasK, r.ambientK = ambientK;
        r.exhaustPerLbMin = pressureRisePsiPerS(turbos, exhaustRankine, s.exhaustVolumeL);
        r.exhaustShutIn = exhaustIn - gateFlow;
        r.exhaustFloorPsia = turbineOutletPsia;
        return r;
    };

    // A surging compressor's boost is no answer: 90 % counts out of surge, from the last
    // sub-step that surges on (a run riding the surge line is in and out of it).
    auto watch = [&](const SpoolStep& step) {
        const double t = step.timeS;
        if (step.compressorZone == MapZone::surge) {
            if (std::isnan(trace.surgeFromS))
                trace.surgeFromS = t;
            trace.surgeToS = t;
            trace.timeTo90S = trace.rpmAt90 = NAN;
        } else if (std::isnan(trace.timeTo90S) && step.targetPsi > 0 &&
                   step.boostPsi >= 0.9 * step.targetPsi) {
            // Between this sub-step and the one before, where the boost crossed 90 % of the ask.
            const double short90 = step.boostPsi - 0.9 * step.targetPsi;
            const double share = lastShort90 < 0 ? -lastShort90 / (short90 - lastShort90) : 1;
            trace.timeTo90S = t > 0 ? t - (t - lastWatchedS) * (1 - share) : t;
            trace.rpmAt90 = engineRpmAt(trace.timeTo90S);
        }
        lastShort90 = step.boostPsi - 0.9 * step.targetPsi;
        lastWatchedS = t;
    };

    // The states over a step of h from the rates r at time t; false where they left the
    // physical (the trace then says so).
    auto advance = [&](const Rates& r, double h, double t) {
        energy += h * r.shaftW;
        manifoldPsia += pressureStep(r.chargeRate, r.chargeLambda, h);
        // Falling where the wheel's flow bends, the exponential step can pass the balance
        // and the turbine's outlet: there, the implicit step, which cannot.
        const double exhaustNext = exhaustPsia + pressureStep(r.exhaustRate, r.exhaustLambda, h);
        auto exhaustRateAt = [&](double p) { // the states as r read them, but the exhaust's
            return r.exhaustPerLbMin *
                   (r.exhaustShutIn - wheelFlowAt(s, at, r.step.shaftRpm, p / r.exhaustFloorPsia,
                                                  r.step.turbineInletF));
        };
        exhaustPsia = exhaustNext > r.exhaustFloorPsia || !(exhaustPsia > r.exhaustFloorPsia)
                          ? exhaustNext
                          : implicitStep(exhaustPsia, r.exhaustFloorPsia, h, exhaustRateAt);
        if (s.movingVanes)
            vane = std::clamp(vane + closedToOpen * r.vaneRate * h, std::min(closedVane, openVane),
                              std::max(closedVane, openVane));
        if (hasWall)
            wallK = wallAfterK(s.wall, wallK, r.gasToWall, r.gasK, r.ambientK, h);
        // States no turbo reaches stop the run: never a figure from them.
        const double nextShaftRpm = shaftRpmOfEnergy(energy, J);
        const SpoolState left = !(manifoldPsia > 0)             ? SpoolState::charge
                                : !(exhaustPsia > 0)            ? SpoolState::exhaust
                                : !(nextShaftRpm <= tooFastRpm) ? SpoolState::shaft
                                                                : SpoolState::none;
        if (left == SpoolState::none)
            return true;
        trace.leftState = left;
        trace.fault = stateFault(
            t + h, left == SpoolState::charge
                       ? "the charge air's pressure fell to " + figure(manifoldPsia, 1) + " psia"
                   : left == SpoolState::exhaust ? "the exhaust manifold's pressure fell to " +
                                                       figure(exhaustPsia, 1) + " psia"
                                                 : "the shaft reached " + figure(nextShaftRpm, 0) +
                                                       " rpm, past 1.5 times the map's top speed");
        trace.steps.clear();
        return false;
    };
    // Calm, every state but the wall's still to calmShare a step, the run takes coarse
    // steps of as many rows as fit in coarseStepS, and the rows between are taken
    // straight between theirs (the shaft's energy, so that the powers still add up).
    const double coarseS = std::min(
        {coarseStepS, coarseShareOfResponse * responseS,
         s.movingVanes ? coarseShareOfVaneTravel * vaneBand / s.vaneTravelPerS : INFINITY});
    const size_t coarseRows = size_t(std::floor(coarseS / dt + 1e-9));
    bool calm = false;
    std::optional<Rates> pending; // the next row's rates, worked out by a coarse step
    for (size_t i = 0;;) {
        const double t = double(i) * dt;
        const bool wasHolding = holding;
        Rates r = pending ? std::move(*pending) : ratesAt(t, i == 0);
        pending.reset();
        trace.steps.push_back(r.step);
        if (i == steps) {
            watch(r.step);
            break;
        }
        const double before[] = {energy,        manifoldPsia, exhaustPsia, wallK,
                                 efficiencyPct, heldRatio,    vane};
        const size_t rows = calm && coarseRows > 1 ? std::min(coarseRows, steps - i) : 1;
        if (rows > 1) {
            const double coarseH = double(rows) * dt, fromEnergy = energy;
            watch(r.step);
            if (!advance(r, coarseH, t))
                return trace;
            Rates next = ratesAt(t + coarseH, false);
            const SpoolStep first = trace.steps.back();
            for (size_t k = 1; k < rows; ++k) {
                const double share = double(k) / double(rows);
                SpoolStep between = stepBetween(first, next.step, share);
                between.timeS = t + double(k) * dt;
                between.shaftRpm = shaftRpmOfEnergy(fromEnergy + share * (energy - fromEnergy), J);
                trace.steps.push_back(between);
            }
            pending = std::move(next);
        } else {
            // The step's sub-steps: the record keeps the first's state and their mean
            // powers, which the shaft's energy gains exactly.
            double turbineJ = 0, compressorJ = 0, frictionJ = 0;
            for (size_t k = 0; k < subSteps; ++k) {
                if (k > 0)
                    r = ratesAt(t + double(k) * h, false);
                watch(r.step);
                turbineJ += h * r.step.turbineKw * 1000;
                compressorJ += h * r.step.compressorKw * 1000;
                frictionJ += h * r.step.frictionKw * 1000;
                if (!advance(r, h, t + double(k) * h))
                    return trace;
            }
            SpoolStep& recorded = trace.steps.back();
            recorded.turbineKw = turbineJ / dt / 1000;
            recorded.compressorKw = compressorJ / dt / 1000;
            recorded.frictionKw = frictionJ / dt / 1000;
        }
        i += rows;
        const double next = double(i) * dt;
        const double after[] = {energy,        manifoldPsia, exhaustPsia, wallK,
                                efficiencyPct, heldRatio,    vane};
        if (next < speedHeldS)
            continue;
        auto still = [&](int k) {
            return std::fabs(after[k] - before[k]) <=
                   calmShare * double(rows) * std::fabs(before[k]);
        };
        calm = holding == wasHolding && still(0) && still(1) && still(2) &&
               (!s.movingVanes || still(6));
        // Settled: every state as it was a step before, bit for bit, or the boost and the
        // wall moving by less than settledShare a second.
        if (std::memcmp(before, after, sizeof before) == 0) {
            trace.steps.push_back(pending ? pending->step : ratesAt(next, false).step);
            trace.steps.back().timeS = next;
            watch(trace.steps.back());
            break;
        }
        if (next >= nextCheckS) {
            const double boostPsi = manifoldPsia + dropPsi - at.in.ambientPsia;
            const bool boostStill = std::fabs(boostPsi - secondBoostPsi) <=
                                    settledShare * std::max(settledLeastPsi, std::fabs(boostPsi));
            const bool wallStill =
                !hasWall || std::fabs(wallK - secondWallK) <= settledShare * wallK;
            if (boostStill && wallStill) {
                trace.steps.push_back(pending ? pending->step : ratesAt(next, false).step);
                watch(trace.steps.back());
                break;
            }
            secondBoostPsi = boostPsi, secondWallK = wallK;
            while (nextCheckS <= next)
                nextCheckS += 1;
        }
    }
    trace.endShaftRpm = trace.steps.back().shaftRpm;
    trace.endBoostPsi = trace.steps.back().boostPsi;
    return trace;
}
