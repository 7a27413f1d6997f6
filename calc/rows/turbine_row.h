// A sweep row's turbine: the exhaust pressure that drives the compressor, or how short
// the turbine falls and the boost it can reach.
#ifndef BRENVIK_CALC_TURBINE_ROW_H
#define BRENVIK_CALC_TURBINE_ROW_H

#include "charge_air.h"
#include "request/request.h"
#include "rows/sweep_row.h"

#include <functional>
#include <vector>

// A row's charge air and the compressor's shaft speed (NaN when its map gives none).
struct CompressedAir {
    ChargeAir air;
    double shaftRpm;
};

// The row's charge air again at another boost (psi at the compressor outlet), computed
// as the row was (with the map's efficiency where the row had it).
using AirAtBoost = std::function<CompressedAir(double boostPsi)>;

// The turbine at a row whose charge air is `row` at the inputs `in`, with the turbine
// map of the row's pass (or none): where it falls short of the compressor's power, the
// boost it can reach and where that lies on the compressor map.
TurbineAtRow turbineAtRow(const SweepRequest& request, const ChargeAirInputs& in,
                          const CompressedAir& row, const TurbineMap* map, const AirAtBoost& airAt);

// The lowest speed from which on every row reaches the asked boost: the speed after the
// last that does not, the first when all do, NaN when the last does not.
double boostThreshold(const std::vector<double>& speeds, const std::vector<bool>& reachedRows);

#endif
