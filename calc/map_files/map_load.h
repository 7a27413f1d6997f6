// What reading a compressor or turbine map file gives, and what the reader takes for
// what a file leaves unsaid.
#ifndef BRENVIK_CALC_MAP_LOAD_H
#define BRENVIK_CALC_MAP_LOAD_H

#include "model/compressor_map.h"
#include "model/turbine_map.h"
#include "model/units.h"
#include "model/vane_maps.h"

#include <string>
#include <vector>

// What a file may leave unsaid: the digitizer's files name no flow unit, and any
// file may leave out its reference conditions.
struct MapFileDefaults {
    bool flowInKgPerS = false;
    bool hasReference = false; // given by hand: a test bench's table that states none needs it
    double referenceRankine = ::referenceRankine;
    double referencePsia = ::referencePsia;
};

struct MapLoad {
    CompressorMap map;
    std::string fault; // "FILE:LINE: why" or "FILE: why"; empty when the map is good
};

// A reference the files that state none take (--turbine-reference); there is no safe
// default for a turbine.
struct TurbineFileDefaults {
    bool hasReference = false;
    double referenceRankine = 0, referencePsia = 0;
    bool hasVane = false;   // the vane position a table of several is read at (--vane)
    double vane = 0;        // between the table's: the map is the nearest position's
    bool everyVane = false; // every position is read (a schedule or a search): no choice

    bool flowInKgPerS = false; // the digitizer's files name no flow unit
};

struct TurbineMapLoad {
    TurbineMap map;
    std::string fault; // "FILE:LINE: why" or "FILE: why"; empty when the map is good
    // A variable-vane table's map at each position; its positions in rising order even
    // where the load fails because none was picked among several; empty for other files.
    VaneMaps vanes;
};

// What any turbo's map may hold: a corrected shaft speed up to 400 000 rpm, a pressure
// ratio up to 10, a corrected flow up to 1000 lb/min (7.6 kg/s, twice the largest
// automotive and truck stages); an expansion ratio up to 20, as a maker's tool extends
// a gridded turbine map's lines (to 16 in a real export), though the balance reads no
// stage beyond 10. A file's number beyond these is refused where it stands.
const double highestMapSpeedRpm = 400000;
const double highestMapRatio = 10;
const double highestTurbineMapRatio = 20;
const double highestMapFlowLbMin = 1000;
// "" where a point's corrected speed (NaN: none), ratio (at most `mostRatio`) and flow
// (lb/min) lie within them, else why.
std::string outsideMapRange(double speedRpm, double ratio, const char* ratioName, double mostRatio,
                            double flowLbMin);

// An empty map of this name at the defaults' reference, for a reader to fill.
TurbineMap turbineMapAtDefaults(const std::string& name, const TurbineFileDefaults& defaults);

#endif
