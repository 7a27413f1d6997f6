// A sweep row's turbine: the exhaust pressure that drives the compressor, or how short
// the turbine falls and the boost it can reach.
#ifndef BRENVIK_CALC_TURBINE_ROW_H
#define BRENVIK_CALC_TURBINE_ROW_H

#include "model/charge_air.h"
#include "request/request.h"
#include "rows/air_at_boost.h"
#include "rows/sweep_row.h"

#include <cmath>
#include <functional>
#include <vector>

// Where the row before in a sweep found the edges of its boosts, for the next row's
// searches to start from: the boosts found do not depend on it, only their cost.
struct EdgeStart {
    double psi = NAN;    // the edge the row before found
    double change = NAN; // how far it moved from the row before that (up above 0)
};
struct SearchStart {
    EdgeStart driven;       // without a turbine map, the highest boost the turbine drives
    EdgeStart compressorOk; // the top of the compressor's ok band, on a row beyond it
};

// The turbine at a row whose charge air is `row` at the inputs `in`, with the turbine
// map of the row's pass (or none) and, for a variable-vane table, the maps of its
// positions (or none): the balance at the asked boost, the boost the turbo reaches with
// the compressor in its ok zone and where that lies on the compressor map, and with a
// turbine map the boost it makes with the wastegate shut: the first boost, up from the
// lowest the compressor map reads, where the shut turbine falls short of the compressor.
TurbineAtRow turbineAtRow(const SweepRequest& request, const ChargeAirInputs& in,
                          const CompressedAir& row, const TurbineMap* map, const VaneMaps* vanes,
                          const AirAtBoost& airAtBoost, SearchStart& start);

// The bands of speeds that reach the asked boost, from the bottom; each row's limit
// tells what stops the speed after a band.
std::vector<BoostBand> boostBands(const std::vector<double>& speeds,
                                  const std::vector<bool>& reachedRows,
                                  const std::vector<Limit>& limits);

#endif
