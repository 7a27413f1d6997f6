// A turbine map's wheel balanced against the compressor: the ratio at which the wastegate
// shuts, the power the wheel gives there, and the gate's share of the exhaust.
#ifndef BRENVIK_MODEL_TURBINE_BALANCE_H
#define BRENVIK_MODEL_TURBINE_BALANCE_H

#include "model/turbine_map.h"

// With a turbine map the wastegate shares the exhaust: the flow the wheel passes at a
// ratio, from the map at the turbine's inlet conditions, sets the ratio at which the
// gate shuts; the turbine is short when even then it cannot drive the compressor.
struct MappedTurbineBalance {
    TurbineBalance balance;
    double wastegatePct;  // the exhaust the gate passes
    double efficiencyPct; // used
    double correctedFlow; // through the wheel, at the map's reference
    MapReadingKind kind;  // how the map was read there
};

// `shaftRpm` is the compressor's (NaN when the compressor map gives none);
// `efficiencyPct` a given efficiency, or NaN for the map's. The positions of one table
// share its reference.
MappedTurbineBalance balanceWithMap(const TurbineInputs& in, const TurbineAtVane& at,
                                    double shaftRpm);
// The power the wheel with its gate shut gives beyond what the compressor takes, hp.
double shutSurplusHp(const TurbineInputs& in, const TurbineAtVane& at, double shaftRpm);
// Whether the wheel with its gate shut drives the compressor (its surplus is 0 or more):
// balanceWithMap's zone is other than short of power, told without opening the gate.
bool turbineDrives(const TurbineInputs& in, const TurbineAtVane& at, double shaftRpm);
// How the map is read with the gate shut: at the ratio the whole exhaust sets.
MapReadingKind shutReading(const TurbineInputs& in, const TurbineAtVane& at, double shaftRpm);

#endif
