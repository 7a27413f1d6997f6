#include "model/turbine_balance.h"

#include "model/false_position.h"
#include "model/units.h"

#include <cmath>

namespace {

// A solve stops after this many steps: halving alone would leave the bracket as narrow
// as a double allows.
const int mostSteps = 200;

// Solves f(x) = 0 for a rising f between low and high, where f(low) < 0 <= f(high), to
// where the bracket is as narrow as a double allows: the end where f >= 0.
template <class F> double solveRising(double low, double high, F f) {
    return falsePosition(low, high, f(low), f(high), mostSteps, f, [](double) { return false; })
        .high;
}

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
    double flowOf(double correctedFlow, double ratio) const {
        return correctedFlow * ratio * flowFactor;
    }
    double wheelFlow(double ratio) const {
        return flowOf(turbineCorrectedFlow(at, speed, ratio), ratio);
    }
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
        return turbinePowerHp(efficiencyOf(t), flowOf(t.correctedFlow, ratio), in.inletF, ratio);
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

double shutSurplusHp(const TurbineInputs& in, const TurbineAtVane& at, double shaftRpm) {
    const Wheel wheel(in, at, shaftRpm);
    const double exhaust = exhaustFlowLbMin(in.airFlowLbMin, in.afr);
    return wheel.power(wheel.shutRatio(exhaust), exhaust) -
           compressorPowerHp(in.airFlowLbMin, in.compressorInletF, in.compressorOutletF);
}

bool turbineDrives(const TurbineInputs& in, const TurbineAtVane& at, double shaftRpm) {
    return shutSurplusHp(in, at, shaftRpm) >= 0;
}

MapReadingKind shutReading(const TurbineInputs& in, const TurbineAtVane& at, double shaftRpm) {
    const Wheel wheel(in, at, shaftRpm);
    return wheel.reading(wheel.shutRatio(exhaustFlowLbMin(in.airFlowLbMin, in.afr))).kind;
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
    out.wastegatePct =
        b.zone == TurbineZone::shortOfPower
            ? 0
            : 100 * (1 - wheel.flowOf(there.correctedFlow, ratio) / b.exhaustFlowLbMin);
    out.efficiencyPct = wheel.efficiencyOf(there);
    out.correctedFlow = there.correctedFlow;
    out.kind = there.kind;
    return out;
}
