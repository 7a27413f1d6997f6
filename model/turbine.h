// The turbine that drives the compressor: the power the compressor takes, the exhaust
// pressure the turbine needs to give it, and whether it can at all.
#ifndef BRENVIK_MODEL_TURBINE_H
#define BRENVIK_MODEL_TURBINE_H

// One turbo's compressor and turbine at one engine speed.
struct TurbineInputs {
    double airFlowLbMin;      // through the compressor
    double afr;               // air-fuel ratio: the exhaust is the air and its fuel
    double compressorInletF;  // the ambient air
    double compressorOutletF; // the calculation's own
    double compressorOutletPsia;
    double inletF; // turbine inlet (exhaust gas) temperature
    double ambientPsia;
    double backPsi; // exhaust pressure after the turbine, above ambient
    double efficiencyPct;
    double mapEfficiencyFactor = 1; // a turbine map's efficiency is taken times this
};

enum class TurbineZone { ok, belowMap, choke, shortOfPower };

// No single turbine stage expands the exhaust further: a balance that asks more is a
// turbine short of power, not an exhaust pressure.
const double highestExpansionRatio = 10;

struct TurbineBalance {
    double exhaustFlowLbMin;
    double compressorPowerHp;
    double expansionRatio; // turbine inlet over outlet; infinite when short
    double inletPsia;      // turbine inlet (exhaust manifold), absolute
    double emapPsi;        // the same, gauge
    double driveRatio;     // turbine inlet over compressor outlet, both absolute
    TurbineZone zone;
};

// Exhaust through the turbo: the air and its fuel, lb/min.
double exhaustFlowLbMin(double airFlowLbMin, double afr);
// The power the compressor takes: air x 0.24 x its temperature rise, BTU/min, in hp.
double compressorPowerHp(double airFlowLbMin, double inletF, double outletF);
// The turbine's power, hp, with this flow at this expansion ratio.
double turbinePowerHp(double efficiencyPct, double flowLbMin, double inletF, double expansionRatio);

// The whole exhaust through the wheel (no wastegate): the expansion ratio at which the
// turbine gives the compressor its power, or short when no ratio can.
TurbineBalance balanceWithoutMap(const TurbineInputs& in);

#endif
