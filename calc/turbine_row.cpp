/*
 * Works out a sweep row's turbine cells and, over all rows, the speed from which the turbine keeps
 * up. turbineCells gathers a row's inputs, balances turbine against compressor with or without a
 * map, and, when the power falls short, searches for the highest boost that can be driven by
 * asking airAt for the air at trial boosts. The caller collects each row's isShort, in the order
 * of the speeds, for boostThreshold.
 */
#include "turbine_row.h"

#include "turbine.h"
#include "turbine_map.h"

#include <cmath>

namespace {

// The reachable boost is found to within this, then given to 0.01 psi below it.
const double reachableTolerancePsi = 0.001;
const double reachableStepsPerPsi = 100;

// The values are listed by position, so their order must follow TurbineInputs' fields. Inlet
// temperature and a given efficiency are read off their curves at the row's rpm; the air-fuel
// ratio and back pressure are the request's single values.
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
};

// Gives both ways of balancing one shape. Without a map the shaft speed is not used, and the
// efficiency shown is the one put in.
Balance balanceOf(const TurbineInputs& in, const TurbineMap* map, double shaftRpm) {
    if (!map)
        return {balanceWithoutMap(in), NAN, in.efficiencyPct, NAN};
    const MappedTurbineBalance b = balanceWithMap(in, *map, shaftRpm);
    return {b.balance, b.wastegatePct, b.efficiencyPct, b.correctedFlow};
}

} // namespace

// The order must match the cells turbineCells returns, which are paired with these columns by
// position.
const std::vector<Column>& turbineColumns() {
    static const std::vector<Column> columns = {{"exhaust_flow_lb_min", 2},
                                                {"compressor_power_hp", 1},
                                                {"turbine_inlet_f", 0},
                                                {"expansion_ratio", 2},
                                                {"emap_psi", 1},
                                                {"drive_ratio", 2},
                                                {"wastegate_pct", 1},
                                                {"turbine_eff_pct", 1},
                                                {"turbine_corrected_flow", 2},
                                                {"turbine_zone"},
                                                {"reachable_psi", 2}};
    return columns;
}

// Sets isShort and reachableAt on every call, whatever they held before.
std::vector<Cell> turbineCells(const SweepRequest& r, const ChargeAirInputs& in,
                               const CompressedAir& row, const TurbineMap* map,
                               const AirAtBoost& airAt, bool& isShort, MapPoint& reachableAt) {
    const ChargeAir& air = row.air;
    const TurbineInputs turbine = turbineInputs(r, in, air);
    const Balance found = balanceOf(turbine, map, row.shaftRpm);
    const TurbineBalance& balance = found.balance;
    isShort = balance.zone == TurbineZone::shortOfPower;
    double reachable = NAN;
    if (isShort) {
        // The highest boost the turbine drives: none at a ratio of 1, the asked one too
        // much; halved until the bracket is narrow.
        double low = 0, high = air.boostPsi;
        // high is short of power throughout, while low is 0 or a boost found not to be short. Each
        // trial needs its own air, as flow and shaft speed change with boost. From 20 psi the
        // bracket takes 15 halvings to reach 0.0006 psi.
        while (high - low > reachableTolerancePsi) {
            const double middle = (low + high) / 2;
            const CompressedAir at = airAt(middle);
            const bool falls =
                balanceOf(turbineInputs(r, in, at.air), map, at.shaftRpm).balance.zone ==
                TurbineZone::shortOfPower;
            (falls ? high : low) = middle;
        }
        // Rounded down so as not to promise more than was found: 12.3478 becomes 12.34.
        reachable = std::floor(low * reachableStepsPerPsi) / reachableStepsPerPsi;
        // Computed again at the rounded boost, so that the point and the reachable_psi cell agree.
        const ChargeAir at = airAt(reachable).air;
        reachableAt = {at.correctedFlow, at.pressureRatio};
    } else {
        reachableAt = {NAN, NAN};
    }
    return {finiteCell(balance.exhaustFlowLbMin),
            finiteCell(balance.compressorPowerHp),
            finiteCell(turbine.inletF),
            finiteCell(balance.expansionRatio),
            finiteCell(balance.emapPsi),
            finiteCell(balance.driveRatio),
            finiteCell(found.wastegatePct), // a wastegate needs a turbine map
            finiteCell(found.efficiencyPct),
            finiteCell(found.correctedFlow),
            Cell{Cell::text, 0, turbineZoneName(balance.zone), ""},
            finiteCell(reachable)};
}

// Looks from the last speed down for a short row and returns the speed after it. With 2000, 2500,
// 3000 and the first two short, that is 3000; a short row above a good one moves the threshold
// past both. NaN when the last row is short or there are none, the first speed when no row is
// short. Expects rising speeds and a flag for each.
double boostThreshold(const std::vector<double>& speeds, const std::vector<bool>& shortRows) {
    for (size_t i = speeds.size(); i-- > 0;)
        if (shortRows[i])
            return i + 1 < speeds.size() ? speeds[i + 1] : NAN;
    return speeds.empty() ? NAN : speeds.front();
}
