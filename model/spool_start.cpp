#include "model/spool_start.h"

#include "model/spool_parts.h"
#include "model/turbine.h"
#include "model/units.h"

#include <algorithm>

namespace {

// A part-load compressor is looked for up to this pressure ratio.
const double highestStartRatio = 6;
// The shaft's balance at part load is halved down to this share of the map's top speed.
const double startSpeedShare = 1e-9;

// The wall's steady temperature, K, with every turbo's exhaust (lb/min each) through it.
double steadyWallWith(const ExhaustWall& wall, double exhaustLbMin, const ChargeAirInputs& in,
                      double gasK, double ambientK) {
    const double kgS = exhaustLbMin * std::max(1, in.compressors) / lbMinPerKgS;
    return steadyWallK(wall, gasToWallWPerK(wall, kgS, gasK), gasK, ambientK);
}

// The compressor at a shaft speed passing the engine's flow: its outlet's gauge boost and
// the power it takes, W; at or below a ratio of 1 it is a restriction that does no work.
struct PartLoadCompressor {
    double boostPsi, powerW;
};

PartLoadCompressor compressorPassing(TracedMap& lines, const ChargeAirInputs& in,
                                     const ChargeAir& air, double shaftRpm, double flowLbMin) {
    const double noRise = -in.inletLossPsi; // the outlet at the inlet's pressure
    const double inletPsia = in.ambientPsia - in.inletLossPsi;
    // Rising boost passes less along the speed line, down to its surge end, where the
    // line's ratio ends: the boost is where it passes the engine's flow, else that end.
    auto enough = [&](double boost) {
        const CompressorReading c =
            readTraced(lines, shaftRpm, (in.ambientPsia + boost) / inletPsia);
        return c.zone == MapZone::surge ||
               compressorFlowAt(lines, in, air, shaftRpm, boost) <= flowLbMin;
    };
    if (enough(noRise))
        return {noRise, 0};
    double low = noRise, high = highestStartRatio * inletPsia - in.ambientPsia;
    if (enough(high))
        for (int i = 0; i < 100 && high - low > 1e-9 * inletPsia; ++i) {
            const double middle = (low + high) / 2;
            (enough(middle) ? high : low) = middle;
        }
    const double boost = low; // the last boost at which the line still passes more
    const Compressed c = compressedAt(lines, in, shaftRpm, boost, lines.standInPct);
    const double w = compressorPowerHp(flowLbMin, c.air.model.temp_air.f,
                                       c.air.model.temp_before_intercooler.f) *
                     wattsPerHp;
    return {boost, std::max(0.0, w)};
}

} // namespace

SpoolStart spoolStart(const SpoolSetup& s, TracedMap& lines, const SpoolTarget& at) {
    SpoolStart start;
    const ChargeAirInputs& in = at.in;
    const double dropPsi = dropPsiOf(in);
    const double gasF = std::isfinite(s.fromExhaustF) ? s.fromExhaustF : at.turbineInletF;
    // The engine's flow with the manifold at ambient; a throttle keeps the temperature
    // (an ideal gas's enthalpy), so at part load it takes in proportion to the pressure.
    const Compressed open = compressedAt(lines, in, 0, dropPsi, lines.standInPct);
    const double ambientK = kelvinOfF(open.air.model.temp_air.f);
    if (std::isnan(s.fromPsi)) {
        start.shaftRpm = steadyShaftRpm(lines, in, dropPsi);
        if (!(start.shaftRpm > 0)) {
            start.fault = "the compressor map gives no shaft speed with the manifold at ambient "
                          "pressure";
            return start;
        }
        start.manifoldPsia = in.ambientPsia;
        if (std::isfinite(s.fromExhaustF) && s.wall.massKg > 0) {
            const Compressed c = compressedAt(lines, in, start.shaftRpm, dropPsi, lines.standInPct);
            start.wallK = steadyWallWith(s.wall, exhaustFlowLbMin(c.engineFlowLbMin, s.afr), in,
                                         kelvinOfF(gasF), ambientK);
        }
        return start;
    }
    const double manifoldPsia = in.ambientPsia + s.fromPsi;
    const double engineFlow = open.engineFlowLbMin * manifoldPsia / in.ambientPsia;
    const double exhaustFlow = exhaustFlowLbMin(engineFlow, s.afr);
    // The shaft's speed where the wheel, passing the whole exhaust, gives what the compressor
    // and the bearings take: the surplus falls as the shaft speeds up. Where the wheel's map
    // gives no power (below its ratios), the fastest at which the compressor still does
    // no work: where it passes the engine's air without raising its pressure.
    auto surplus = [&](double rpm) {
        const double ratio = wheelRatioFor(s, at, rpm, exhaustFlow, gasF);
        const double turbineW = wheelAt(s, at, rpm, ratio, gasF).powerW;
        const double frictionW = s.frictionW * std::pow(rpm / lines.topRpm, 2);
        return turbineW - compressorPassing(lines, in, open.air, rpm, engineFlow).powerW -
               frictionW;
    };
    // Where the wheel would drive the shaft past the speed limit, the gate's controller
    // keeps it there, the gate passing what the wheel does not need.
    const double limitRpm = controlledTopRpm(*s.compressor, lines);
    double low = startSpeedShare * lines.topRpm, high = limitRpm;
    const bool atLimit = surplus(high) > 0;
    for (int i = 0; !atLimit && i < 100 && high - low > startSpeedShare * lines.topRpm; ++i) {
        const double middle = (low + high) / 2;
        (surplus(middle) >= 0 ? low : high) = middle;
    }
    start.shaftRpm = atLimit ? limitRpm : (low + high) / 2;
    const PartLoadCompressor c = compressorPassing(lines, in, open.air, start.shaftRpm, engineFlow);
    // The compressor's side, after its intercooler, must stand above the manifold's for the
    // throttle to hold it there.
    const double compressorSidePsia = in.ambientPsia + c.boostPsi - std::max(0.0, dropPsi);
    if (c.boostPsi > -in.inletLossPsi && compressorSidePsia < manifoldPsia) {
        start.fault = "the turbo makes only " + figure(compressorSidePsia - in.ambientPsia, 1) +
                      " psi after the intercooler with the manifold at " + figure(s.fromPsi, 1) +
                      " psi: no throttle holds it there";
        return start;
    }
    // At t = 0 the throttle opens fully: the two sides' gas mixes at once.
    const double sidePsia = std::max(compressorSidePsia, manifoldPsia);
    start.manifoldPsia = compressorSideShare * sidePsia + (1 - compressorSideShare) * manifoldPsia;
    double ratio = wheelRatioFor(s, at, start.shaftRpm, exhaustFlow, gasF);
    if (atLimit) {
        const double wanted = c.powerW + s.frictionW * std::pow(start.shaftRpm / lines.topRpm, 2);
        ratio = ratioFor(ratio, wanted,
                         [&](double r) { return wheelAt(s, at, start.shaftRpm, r, gasF).powerW; });
    }
    start.exhaustPsia = (in.ambientPsia + s.backPsi) * ratio;
    if (s.wall.massKg > 0)
        start.wallK = steadyWallWith(s.wall, exhaustFlow, in, kelvinOfF(gasF), ambientK);
    return start;
}
