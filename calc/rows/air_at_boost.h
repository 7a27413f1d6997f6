// A sweep row's charge air worked out again at another boost, for the searches of the
// boosts the turbo reaches.
#ifndef BRENVIK_CALC_AIR_AT_BOOST_H
#define BRENVIK_CALC_AIR_AT_BOOST_H

#include "model/charge_air.h"
#include "model/reading_kind.h"
#include "rows/sweep_row.h"

#include <cmath>
#include <functional>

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

#endif
