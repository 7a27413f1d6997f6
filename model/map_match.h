// The engine's operating point on a compressor map, with the compressor efficiency
// read from the map where asked: the point moves with the efficiency (outlet
// temperature, density, flow), so the two are iterated until they agree.
#ifndef BRENVIK_MODEL_MAP_MATCH_H
#define BRENVIK_MODEL_MAP_MATCH_H

#include "model/boost_solve.h"
#include "model/compressor_map.h"

#include <cmath>

const int mostMatchRounds = 50;
const double matchTolerancePct = 0.01;

struct MapMatch {
    ChargeAir air;
    BoostSolution::Outcome outcome = BoostSolution::solved; // with a flow target
    MapReading reading{};
    double efficiencyUsed; // percent, the compressor efficiency of `air`
    // Where the map had no efficiency, the stand-in used: the lowest island's, or
    // outside a measured map the nearest speed line's.
    enum StandIn { none, lowestIsland, nearestLine } standIn = none;
    bool settled = true; // false when the rounds ran out
    int rounds = 0;
};

// With efficiencyFromMap, in.turboEff is ignored and taken from the map at the point,
// starting from `firstGuessPct` where given (a nearby point's, so that fewer rounds are
// needed); with a target flow (lb/min, above 0) the boost is solved for it in every round.
// At most `mostRounds`: one is a glance at where the point lies, with the first guess.
// With `wholeReading` false, a map of islands is read for its efficiency alone: the
// match's reading then holds only hasEfficiency and efficiencyPct (a caller that needs
// no speed there saves the search for it).
MapMatch matchOnMap(ChargeAirInputs in, const CompressorMap& map, bool efficiencyFromMap,
                    double targetEngineFlow = 0, double firstGuessPct = NAN,
                    int mostRounds = mostMatchRounds, bool wholeReading = true);

#endif
