#include "rows/turbine_row.h"

#include "turbine.h"
#include "turbine_map.h"

#include <cmath>

namespace {

// A boost is found to within this, then given to 0.01 psi below it.
const double reachableTolerancePsi = 0.004;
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
            fromMap ? NAN : r.turbine.efficiency.at(in.rpm),
            r.turbine.efficiencyFactor};
}

struct Balance {
    TurbineBalance balance;
    double wastegatePct, efficiencyPct, correctedFlow; // NaN without a map where none
    bool mapRead;
    MapReadingKind reading;
};

Balance balanceOf(const TurbineInputs& in, const TurbineAtVane* map, double shaftRpm) {
    if (!map)
        return {balanceWithoutMap(in), NAN, in.efficiencyPct, NAN, false, MapReadingKind::outside};
    const MappedTurbineBalance b = balanceWithMap(in, *map, shaftRpm);
    return {b.balance, b.wastegatePct, b.efficiencyPct, b.correctedFlow, true, b.kind};
}

// A solved vane position lies within 2^-50 of the table's range of the balance.
const int vaneHalvings = 50;

// The position at which the turbine with its wastegate shut gives the compressor's power:
// the most open that drives it (closed further, it drives more); the most closed where
// none drives it, the most open where even that drives it with the gate open.
double solvedVane(const TurbineInputs& in, const VaneMaps& vanes, double shaftRpm) {
    auto drives = [&](double position) {
        return balanceWithMap(in, atVane(vanes, position), shaftRpm).balance.zone !=
               TurbineZone::shortOfPower;
    };
    double closed = mostClosedPosition(vanes), open = mostOpenPosition(vanes);
    if (!drives(closed))
        return closed;
    if (drives(open))
        return open;
    for (int i = 0; i < vaneHalvings; ++i) {
        const double middle = (closed + open) / 2;
        (drives(middle) ? closed : open) = middle;
    }
    return closed;
}

// The position asked for at a speed: the schedule's, else the one the table was read at
// (picked, or its only one).
double scheduledVane(const SweepRequest& r, const VaneMaps& vanes, double rpm) {
    if (!r.turbine.vane.points.empty())
        return r.turbine.vane.at(rpm);
    return r.turbine.defaults.hasVane ? r.turbine.defaults.vane : vanes.positions.front();
}

} // namespace

namespace {

// Boosts are found to within this, then given to 0.01 psi below.
double roundedDown(double psi) {
    return std::floor(psi * reachableStepsPerPsi) / reachableStepsPerPsi;
}

// The highest boost between low and high for which `holds` is true, where it holds at
// low and not at high, to within the tolerance.
template <class Holds> double highestHolding(double low, double high, Holds holds) {
    while (high - low > reachableTolerancePsi) {
        const double middle = (low + high) / 2;
        (holds(middle) ? low : high) = middle;
    }
    return low;
}

// The highest boost from 0 to `top` for which `holds` is true (it holds below an edge
// and not above it), looked for outward from `start`, where the edge mostly lies near;
// NaN where it holds nowhere, `top` where it holds there.
const double firstStepPsi = 2;
template <class Holds> double edgeNear(double start, double top, Holds holds) {
    double low = std::min(start, top), high = top;
    if (holds(low)) {
        for (double step = firstStepPsi; low < top; step *= 2) {
            const double next = std::min(top, low + step);
            if (!holds(next)) {
                high = next;
                break;
            }
            low = next;
        }
        if (low >= top)
            return top;
    } else {
        high = low;
        while (low > reachableTolerancePsi && !holds(low))
            high = low, low /= 2;
        if (!holds(low))
            return NAN;
    }
    return highestHolding(low, high, holds);
}

// A boost where the map stops telling, at this share of its speed limit or more, stops
// at the speed limit.
const double speedLimitShare = 0.999;

// Going down from a boost where the compressor is not in its ok zone, the first boost
// where it is, looked for in these steps.
const double compressorStepPsi = 0.5;

} // namespace

TurbineAtRow turbineAtRow(const SweepRequest& r, const ChargeAirInputs& in,
                          const CompressedAir& row, const TurbineMap* turbineMap,
                          const VaneMaps* vanes, const AirAtBoost& airAt) {
    const ChargeAir& air = row.air;
    // The map at the row's vane position: the scheduled one, or where it is solved the
    // most closed for what the turbo makes at most.
    TurbineAtVane atPosition = turbineMap ? oneMap(*turbineMap) : TurbineAtVane{};
    double vane = NAN;
    if (vanes) {
        vane = r.turbine.vaneSolved ? mostClosedPosition(*vanes) : scheduledVane(r, *vanes, in.rpm);
        atPosition = atVane(*vanes, vane);
    }
    const TurbineAtVane* map = turbineMap ? &atPosition : nullptr;
    auto driven = [&](const CompressedAir& at) {
        return balanceOf(turbineInputs(r, in, at.air), map, at.shaftRpm).balance.zone !=
               TurbineZone::shortOfPower;
    };
    // Searches take the quicker air; a figure given is the air as a row at that boost has it.
    auto drivenAt = [&](double boostPsi) { return driven(airAt(boostPsi, true)); };
    auto compressorOkAt = [&](double boostPsi) {
        return airAt(boostPsi, true).limit == Limit::none;
    };
    TurbineAtRow reading;
    // The boost the turbine drives up to the asked one, then the highest of it with the
    // compressor in its ok zone.
    double reach = air.boostPsi;
    if (!driven(row))
        reach = roundedDown(highestHolding(0, air.boostPsi, drivenAt));
    if (!(reach == air.boostPsi && row.limit == Limit::none) && !compressorOkAt(reach)) {
        double below = reach;
        while (below > 0 && !compressorOkAt(below))
            below = std::max(0.0, below - compressorStepPsi);
        reach =
            compressorOkAt(below) ? roundedDown(highestHolding(below, reach, compressorOkAt)) : NAN;
    }
    reading.reachablePsi = reach;
    if (reach != air.boostPsi && std::isfinite(reach)) {
        const ChargeAir at = airAt(reach, false).air;
        reading.reachableAt = {at.correctedFlow, at.pressureRatio};
    }
    if (map) {
        // The wastegate shut: the turbo's own boost, no higher than the compressor map
        // tells (found first, so that the search never reads a stand-in efficiency),
        // itself no higher than the highest ratio of any map.
        auto reads = [&](double boostPsi) { return !airAt(boostPsi, true).outside; };
        const double top = air.inletPsia * highestPressureRatio - in.ambientPsia;
        const double ceiling = edgeNear(air.boostPsi, top, reads);
        double shut = NAN;
        Limit stop = Limit::map;
        if (std::isfinite(ceiling) && drivenAt(ceiling)) { // the map ends first
            shut = ceiling;
            const CompressedAir at = airAt(shut, false);
            stop = at.speedLimitRpm > 0 && at.shaftRpm >= at.speedLimitRpm * speedLimitShare
                       ? Limit::overspeed
                       : Limit::map;
        } else if (std::isfinite(ceiling)) { // the turbine's power ends first
            shut = edgeNear(std::min(air.boostPsi, ceiling), ceiling, drivenAt);
            if (std::isnan(shut))
                shut = 0; // short of power at any boost
            const Limit zone = airAt(shut, false).limit;
            stop = zone != Limit::none ? zone : Limit::turbine;
        }
        shut = roundedDown(shut);
        // Given where the boost is: at the manifold, after the intercooler's loss.
        reading.gateShutPsi = r.boostAtManifold ? shut - r.dropPsi : shut;
        reading.gateShutShaftRpm = std::isfinite(shut) ? airAt(shut, false).shaftRpm : NAN;
        reading.gateShutLimit = stop;
    }
    reading.vane = r.turbine.vaneSolved ? NAN : vane;
    if (row.standIn) // outside a measured map: no turbine figures at the asked boost
        return reading;
    const TurbineInputs turbine = turbineInputs(r, in, air);
    if (vanes && r.turbine.vaneSolved) {
        reading.vane = solvedVane(turbine, *vanes, row.shaftRpm);
        atPosition = atVane(*vanes, reading.vane);
    }
    const Balance found = balanceOf(turbine, map, row.shaftRpm);
    const TurbineBalance& balance = found.balance;
    reading.balanced = true;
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
