#include "rows/turbine_row.h"

#include "turbine.h"
#include "turbine_map.h"

#include <cmath>

namespace {

// The reachable boost is found to within this, then given to 0.01 psi below it.
const double reachableTolerancePsi = 0.001;
const double reachableStepsPerPsi = 100;

TurbineInputs turbineInputs(const SweepRequest& r, const ChargeAirInputs& in,
                            const ChargeAir& air) {
    // From the turbine map unless an efficiency is given.
    const bool fromMap = r.turbine.efficiencyFromMap || r.turbine.efficiency.points.empty();
    return {air.massFlow,
            r.afr,
            air.model.temp_air.f,
            air.model.temp_before_intercooler.f,
            air.outletPsia,
            r.turbine.inletF.at(in.rpm),
            in.ambientPsia,
            r.turbine.backPsi,
            fromMap ? NAN : r.turbine.efficiency.at(in.rpm)};
}

struct Balance {
    TurbineBalance balance;
    double wastegatePct, efficiencyPct, correctedFlow; // NaN without a map where none
    bool mapRead;
    MapReadingKind reading;
};

Balance balanceOf(const TurbineInputs& in, const TurbineMap* map, double shaftRpm) {
    if (!map)
        return {balanceWithoutMap(in), NAN, in.efficiencyPct, NAN, false, MapReadingKind::outside};
    const MappedTurbineBalance b = balanceWithMap(in, *map, shaftRpm);
    return {b.balance, b.wastegatePct, b.efficiencyPct, b.correctedFlow, true, b.kind};
}

} // namespace

TurbineAtRow turbineAtRow(const SweepRequest& r, const ChargeAirInputs& in,
                          const CompressedAir& row, const TurbineMap* map,
                          const AirAtBoost& airAt) {
    const ChargeAir& air = row.air;
    const TurbineInputs turbine = turbineInputs(r, in, air);
    const Balance found = balanceOf(turbine, map, row.shaftRpm);
    const TurbineBalance& balance = found.balance;
    TurbineAtRow reading;
    if (balance.zone == TurbineZone::shortOfPower) {
        // The highest boost the turbine drives: none at a ratio of 1, the asked one too
        // much; halved until the bracket is narrow.
        double low = 0, high = air.boostPsi;
        while (high - low > reachableTolerancePsi) {
            const double middle = (low + high) / 2;
            const CompressedAir at = airAt(middle);
            const bool falls =
                balanceOf(turbineInputs(r, in, at.air), map, at.shaftRpm).balance.zone ==
                TurbineZone::shortOfPower;
            (falls ? high : low) = middle;
        }
        reading.reachablePsi = std::floor(low * reachableStepsPerPsi) / reachableStepsPerPsi;
        const ChargeAir at = airAt(reading.reachablePsi).air;
        reading.reachableAt = {at.correctedFlow, at.pressureRatio};
    }
    reading.exhaustFlowLbMin = balance.exhaustFlowLbMin;
    reading.compressorPowerHp = balance.compressorPowerHp;
    reading.inletF = turbine.inletF;
    reading.expansionRatio = balance.expansionRatio;
    reading.emapPsi = balance.emapPsi;
    reading.driveRatio = balance.driveRatio;
    reading.wastegatePct = found.wastegatePct; // a wastegate needs a turbine map
    reading.efficiencyPct = found.efficiencyPct;
    reading.correctedFlow = found.correctedFlow;
    reading.zone = balance.zone;
    reading.mapRead = found.mapRead;
    reading.reading = found.reading;
    return reading;
}

double boostThreshold(const std::vector<double>& speeds, const std::vector<bool>& reachedRows) {
    for (size_t i = speeds.size(); i-- > 0;)
        if (!reachedRows[i])
            return i + 1 < speeds.size() ? speeds[i + 1] : NAN;
    return speeds.empty() ? NAN : speeds.front();
}
