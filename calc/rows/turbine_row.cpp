#include "rows/turbine_row.h"

#include "model/turbine.h"
#include "model/turbine_balance.h"
#include "rows/boost_edges.h"
#include "rows/gate_shut_scan.h"

#include <cmath>

namespace {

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

// Whether the turbine drives the compressor with its wastegate shut, as balanceOf tells.
bool drives(const TurbineInputs& in, const TurbineAtVane* map, double shaftRpm) {
    return map ? turbineDrives(in, *map, shaftRpm)
               : balanceWithoutMap(in).zone != TurbineZone::shortOfPower;
}

// A solved vane position lies within 2^-50 of the table's range of the balance.
const int vaneHalvings = 50;

// The position at which the turbine with its wastegate shut gives the compressor's power:
// the most open that drives it (closed further, it drives more); the most closed where
// none drives it, the most open where even that drives it with the gate open.
double solvedVane(const TurbineInputs& in, const VaneMaps& vanes, double shaftRpm) {
    auto drivesAt = [&](double position) {
        const TurbineAtVane at = atVane(vanes, position);
        return drives(in, &at, shaftRpm);
    };
    double closed = mostClosedPosition(vanes), open = mostOpenPosition(vanes);
    if (!drivesAt(closed))
        return closed;
    if (drivesAt(open))
        return open;
    for (int i = 0; i < vaneHalvings; ++i) {
        const double middle = (closed + open) / 2;
        (drivesAt(middle) ? closed : open) = middle;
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

// A boost found on the map's edge is stepped down this many steps at most to where the
// map tells afresh.
const int edgeSteps = 3;

// A search with nothing to start from starts at the asked boost in steps of this.
const double firstStepPsi = 2;
// From where the row before found its edge, in steps of this; from where the edge moves
// on as it moved from the row before that (the edges of a sweep's rows run smoothly), in
// steps of the least.
const double smallestHintedStepPsi = 0.02, hintedStepPsi = 0.25;

double startOf(const EdgeStart& edge, double otherwise) {
    if (!std::isfinite(edge.psi))
        return otherwise;
    return std::isfinite(edge.change) ? edge.psi + edge.change : edge.psi;
}

double stepOf(const EdgeStart& edge, double otherwise) {
    if (!std::isfinite(edge.psi))
        return otherwise;
    return std::min(std::isfinite(edge.change) ? smallestHintedStepPsi : hintedStepPsi, otherwise);
}

void recordEdge(EdgeStart& edge, double psi) {
    edge.change = std::isfinite(edge.psi) && std::isfinite(psi) ? psi - edge.psi : NAN;
    edge.psi = psi;
}

// The compressor's ok zone may be a narrow band of boost: it is looked for in steps of
// at most this.
const double compressorStepPsi = 0.5;

// A boost where the map stops telling, at this share of its speed limit or more, stops
// at the speed limit.
const double speedLimitShare = 0.999;

} // namespace

TurbineAtRow turbineAtRow(const SweepRequest& r, const ChargeAirInputs& in,
                          const CompressedAir& row, const TurbineMap* turbineMap,
                          const VaneMaps* vanes, const AirAtBoost& airAtBoost, SearchStart& start) {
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
        return drives(turbineInputs(r, in, at.air), map, at.shaftRpm);
    };
    auto airAt = [&](double boostPsi, AirDetail how) { return airAtBoost(boostPsi, how, NAN); };
    // Searches take the quicker air; a figure given is the air as a row at that boost has it.
    auto drivenAt = [&](double boostPsi) { return driven(airAt(boostPsi, AirDetail::matched)); };
    auto compressorOkAt = [&](double boostPsi) {
        return airAt(boostPsi, AirDetail::placeOnMap).limit == Limit::none;
    };
    TurbineAtRow reading;
    // The boost where the gate-shut boost and its band above are given: at the manifold,
    // after the intercooler's loss, where asked.
    const double toManifoldPsi = r.boostAtManifold ? r.dropPsi : 0;
    if (map) {
        // The wastegate shut: the turbo's own boost, no higher than the compressor map
        // tells, itself no higher than the highest ratio of any map.
        const double top = air.inletPsia * highestPressureRatio - in.ambientPsia;
        const ShutScan scan = scanGateShut(top, airAtBoost, [&](const CompressedAir& at) {
            return shutSurplusHp(turbineInputs(r, in, at.air), *map, at.shaftRpm);
        });
        double shut = scan.shutPsi;
        Limit stop = Limit::map;
        if (std::isfinite(shut)) {
            CompressedAir at = airAt(shut, AirDetail::likeTheRow);
            // Matched afresh, a boost on the map's edge may fall just beyond it: the step
            // below is then the last the map tells.
            for (int step = 0; scan.mapEndsFirst && at.outside && shut > 0 && step < edgeSteps;
                 ++step)
                at = airAt(shut = roundedDown(shut - 1 / reachableStepsPerPsi),
                           AirDetail::likeTheRow);
            reading.gateShutShaftRpm = at.shaftRpm;
            reading.gateShutReading =
                at.reading == MapReadingKind::extrapolated
                    ? MapReadingKind::extrapolated
                    : shutReading(turbineInputs(r, in, at.air), *map, at.shaftRpm);
            if (scan.mapEndsFirst)
                stop = at.speedLimitRpm > 0 && at.shaftRpm >= at.speedLimitRpm * speedLimitShare
                           ? Limit::overspeed
                           : Limit::map;
            else if (shut > 0)
                stop = at.limit != Limit::none ? at.limit : Limit::turbine;
            else
                stop = Limit::turbine; // short at the lowest boost the map reads
        }
        reading.gateShutPsi = shut - toManifoldPsi;
        reading.gateShutLimit = stop;
        reading.againFromPsi = scan.againFromPsi - toManifoldPsi;
        reading.againToPsi = scan.againToPsi - toManifoldPsi;
    }
    // The boost the turbine drives up to the asked one: with a map, up to the gate-shut
    // boost; without, the highest it drives, looked for from where the row before found
    // it. Then the highest of it with the compressor in its ok zone.
    double reach = air.boostPsi;
    if (map) {
        const double shut = reading.gateShutPsi + toManifoldPsi;
        if (shut < reach)
            reach = shut;
    } else if (!driven(row)) {
        reach = edgeNear(startOf(start.driven, air.boostPsi), air.boostPsi,
                         stepOf(start.driven, firstStepPsi), drivenAt);
        recordEdge(start.driven, reach);
        if (std::isnan(reach))
            reach = 0; // short of power at any boost
    }
    // At the asked boost the row says where the compressor is.
    const bool compressorOk =
        reach == air.boostPsi ? row.limit == Limit::none : compressorOkAt(reach);
    if (!compressorOk) {
        // The highest band of boost where it is, looked for from the top in steps: a
        // glance at each, a search to be sure where the glance finds it.
        const double lowest = 1 / reachableStepsPerPsi;
        double below = reach;
        bool okSeen = false;
        while (!okSeen && below > lowest) {
            below = std::max(lowest, below - compressorStepPsi);
            okSeen = airAt(below, AirDetail::zoneInOneRound).limit == Limit::none &&
                     compressorOkAt(below);
        }
        // A glance near the edge may miss it: the edge is looked for up from there, asked
        // first where the row before's moves on to.
        reach = okSeen ? edgeNear(below, reach, compressorStepPsi, compressorOkAt,
                                  compressorStepPsi, startOf(start.compressorOk, NAN))
                       : NAN;
        recordEdge(start.compressorOk, reach);
    }
    reading.reachablePsi = reach;
    if (reach != air.boostPsi && std::isfinite(reach)) {
        const CompressedAir at = airAt(reach, AirDetail::likeTheRow);
        reading.reachableAt = {at.air.correctedFlow, at.air.pressureRatio};
        if (map && reach > 0) // the turbine's balance there, the gate shut at the edge
            reading.reachableReading =
                balanceWithMap(turbineInputs(r, in, at.air), *map, at.shaftRpm).kind;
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
    if (reach == air.boostPsi)
        reading.reachableReading = found.reading;
    return reading;
}

std::vector<BoostBand> boostBands(const std::vector<double>& speeds,
                                  const std::vector<bool>& reachedRows,
                                  const std::vector<Limit>& limits) {
    std::vector<BoostBand> bands;
    for (size_t i = 0; i < speeds.size(); ++i) {
        if (!reachedRows[i])
            continue;
        if (i == 0 || !reachedRows[i - 1])
            bands.push_back({speeds[i], speeds[i]});
        bands.back().toRpm = speeds[i];
        if (i + 1 < speeds.size() && !reachedRows[i + 1]) {
            bands.back().stopRpm = speeds[i + 1];
            bands.back().stop = limits[i + 1];
        }
    }
    return bands;
}
