/*
 * Solves the turbine's balance in closed form, from a given efficiency and not a map's. The
 * exhaust flow and the compressor's demand come first, the power formula is then inverted for the
 * expansion ratio, and the pressures follow from that ratio.
 */
#include "model/turbine.h"

#include "model/units.h"

#include <cmath>

namespace {

// (γ − 1) / γ of the exhaust.
const double exhaustExponent = (exhaustGamma - 1) / exhaustGamma;

} // namespace

double exhaustFlowLbMin(double airFlowLbMin, double afr) {
    // 24 lb/min of air at a ratio of 12 carries 2 of fuel, so 26 leave.
    return airFlowLbMin * (1 + 1 / afr);
}

double compressorPowerHp(double airFlowLbMin, double inletF, double outletF) {
    return airFlowLbMin * airSpecificHeat * (outletF - inletF) / btuPerMinutePerHp;
}

double turbinePowerHp(double efficiencyPct, double flowLbMin, double inletF,
                      double expansionRatio) {
    return efficiencyPct / 100 * flowLbMin * exhaustSpecificHeat * (inletF + rankineOffset) *
           (1 - std::pow(expansionRatio, -exhaustExponent)) / btuPerMinutePerHp;
}

TurbineBalance balanceWithoutMap(const TurbineInputs& in) {
    TurbineBalance out{};
    out.exhaustFlowLbMin = exhaustFlowLbMin(in.airFlowLbMin, in.afr);
    out.compressorPowerHp =
        compressorPowerHp(in.airFlowLbMin, in.compressorInletF, in.compressorOutletF);
    // Pc = Pt(ER): 1 - ER^-k = Pc / (the turbine's power at an infinite ratio).
    const double most = turbinePowerHp(in.efficiencyPct, out.exhaustFlowLbMin, in.inletF, INFINITY);
    const double share = out.compressorPowerHp / most;
    const double outletPsia = in.ambientPsia + in.backPsi;
    // A share of 1 or more has no finite solution, and a NaN share fails the comparison too, so
    // both take the infinite ratio and end as short of power.
    const double ratio = share < 1 ? std::pow(1 - share, -1 / exhaustExponent) : INFINITY;
    if (!(ratio <= highestExpansionRatio)) {
        out.zone = TurbineZone::shortOfPower;
        // This replaces even a finite ratio over the limit, such as 12, and makes the pressures
        // and drive ratio below infinite too.
        out.expansionRatio = INFINITY;
    } else {
        out.zone = TurbineZone::ok;
        out.expansionRatio = ratio;
    }
    out.inletPsia = out.expansionRatio * outletPsia;
    out.emapPsi = out.inletPsia - in.ambientPsia;
    out.driveRatio = out.inletPsia / in.compressorOutletPsia;
    return out;
}
