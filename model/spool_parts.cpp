#include "model/spool_parts.h"

#include "model/turbine.h"

#include <cstdio>

namespace {

// A steady shaft speed is one at which the compressor passes the engine's flow within
// this share of it, found in at most this many steps.
const double steadyFlowShare = 1e-12;
const int steadySpeedSteps = 200;

// The compressor's corrected flow read on the map as the flow through it (lb/min).
double actualFlow(const ChargeAirInputs& in, const ChargeAir& air, double correctedFlow) {
    const double inletPsia = in.ambientPsia - in.inletLossPsi;
    return correctedFlow * (inletPsia / referencePsia) /
           std::sqrt(air.model.temp_air.r / referenceRankine);
}

double ratioOfBoost(const ChargeAirInputs& in, double boostPsi) {
    return (in.ambientPsia + boostPsi) / (in.ambientPsia - in.inletLossPsi);
}

} // namespace

Compressed compressedAt(TracedMap& lines, ChargeAirInputs in, double shaftRpm, double boostPsi,
                        double lastEfficiencyPct) {
    const CompressorReading c = readTraced(lines, shaftRpm, ratioOfBoost(in, boostPsi));
    // At or below a ratio of 1 the compressor is a restriction that does no work: the
    // charge as at a ratio of 1, no warmer than the inlet's air, the engine taking in
    // proportion to the manifold's pressure (a restriction keeps an ideal gas's
    // temperature).
    const double noRise = -in.inletLossPsi;
    in.boostUnit = BoostUnit::psi;
    in.boost = std::max(boostPsi, noRise);
    in.turboEff =
        std::isfinite(c.efficiencyPct) && c.efficiencyPct > 0 ? c.efficiencyPct : lastEfficiencyPct;
    const ChargeAir air = computeChargeAir(in);
    double engineFlow = air.engineMassFlow / std::max(1, in.compressors);
    if (boostPsi < noRise) {
        const double dropPsi = dropPsiOf(in);
        engineFlow *= std::max(0.0, in.ambientPsia + boostPsi - dropPsi) /
                      (in.ambientPsia + noRise - dropPsi);
    }
    return {c, air, actualFlow(in, air, c.correctedFlow), engineFlow};
}

double compressorFlowAt(TracedMap& lines, const ChargeAirInputs& in, const ChargeAir& air,
                        double shaftRpm, double boostPsi) {
    return actualFlow(in, air,
                      readTraced(lines, shaftRpm, ratioOfBoost(in, boostPsi)).correctedFlow);
}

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

namespace {

// The wheel's corrected speed, and its flow from the map's corrected flow.
double correctedSpeed(const TurbineMap& map, double shaftRpm, double inletRankine) {
    return shaftRpm * std::sqrt(map.referenceRankine / inletRankine);
}
double flowOfCorrected(const SpoolSetup& s, const SpoolTarget& at, double corrected, double ratio,
                       double inletRankine) {
    const TurbineMap& map = *at.turbine.lower;
    const double outletPsia = at.in.ambientPsia + s.backPsi;
    return corrected * ratio * outletPsia / map.referencePsia /
           std::sqrt(inletRankine / map.referenceRankine);
}

} // namespace

Wheel wheelAt(const SpoolSetup& s, const SpoolTarget& at, double shaftRpm, double ratio,
              double inletF) {
    if (!(ratio > 1))
        return {0, NAN, 0, TurbineZone::belowMap};
    const double inletRankine = inletF + rankineOffset;
    const TurbineReading t =
        readTurbine(at.turbine, correctedSpeed(*at.turbine.lower, shaftRpm, inletRankine), ratio);
    const double flow = flowOfCorrected(s, at, t.correctedFlow, ratio, inletRankine);
    const double efficiency = std::isfinite(at.turbineEfficiencyPct)
                                  ? at.turbineEfficiencyPct
                                  : t.efficiencyPct * s.mapEfficiencyFactor;
    return {flow, efficiency, turbinePowerHp(efficiency, flow, inletF, ratio) * wattsPerHp, t.zone};
}

double wheelFlowAt(const SpoolSetup& s, const SpoolTarget& at, double shaftRpm, double ratio,
                   double inletF) {
    if (!(ratio > 1))
        return 0;
    const double inletRankine = inletF + rankineOffset;
    const double corrected = turbineCorrectedFlow(
        at.turbine, correctedSpeed(*at.turbine.lower, shaftRpm, inletRankine), ratio);
    return flowOfCorrected(s, at, corrected, ratio, inletRankine);
}

double dropPsiOf(const ChargeAirInputs& in) {
    return in.dropUnit == PressureUnit::psi ? in.drop : in.drop * calculatorPsiPerBar;
}

std::string figure(double x, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
    return text;
}
