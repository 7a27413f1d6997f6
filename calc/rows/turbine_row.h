// A sweep row's turbine: the exhaust pressure that drives the compressor, or how short
// the turbine falls and the boost it can reach.
#ifndef BRENVIK_CALC_TURBINE_ROW_H
#define BRENVIK_CALC_TURBINE_ROW_H

#include "model/charge_air.h"
#include "request/request.h"
#include "rows/sweep_row.h"

#include <cmath>
#include <functional>
#include <vector>

// A row's charge air, the compressor's shaft speed (NaN when its map gives none), what
// keeps the compressor from this boost (none without a map), and whether its efficiency
// was a stand-in outside a measured map (then no turbine is balanced there).
struct CompressedAir {
    ChargeAir air;
    double shaftRpm;
    Limit limit = Limit::none;
    bool standIn = false;
    bool outside = false;                             // beyond what the compressor map tells
    double speedLimitRpm = 0;                         // the compressor map's, 0 when it states none
    MapReadingKind reading = MapReadingKind::outside; // how the compressor map was read
    double efficiencyPct = NAN;                       // the compressor's, used
};

// How thoroughly the row's charge air is worked out again at another boost (psi at the
// compressor outlet), with the map's efficiency where the row had it: like the row, from
// scratch; matched within the map's tolerance, started from the given efficiency (percent)
// or else the row's; its place on the map alone (the limit and whether the map tells
// anything there, no shaft speed); or its zone in one round at the row's efficiency,
// enough to tell where the point lies on the map away from its edges.
enum class AirDetail { likeTheRow, matched, placeOnMap, zoneInOneRound };
using AirAtBoost =
    std::function<CompressedAir(double boostPsi, AirDetail how, double efficiencyGuessPct)>;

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
