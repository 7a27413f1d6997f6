// Reads a turbine map file: this program's CSV, one point a row on a flow curve that
// holds for every speed ("flow") or on speed lines ("speed RPM"), at a stated reference;
// a plot digitizer's "export all datasets" of the same curves (and "eff"); or a test
// bench's table.
#ifndef BRENVIK_CALC_TURBINE_FILE_H
#define BRENVIK_CALC_TURBINE_FILE_H

#include "turbine_map.h"

#include <string>

// A reference the files that state none take (--turbine-reference); there is no safe
// default for a turbine.
struct TurbineFileDefaults {
    bool hasReference = false;
    double referenceRankine = 0, referencePsia = 0;
    bool hasVane = false; // the vane position a table of several is read at (--vane)
    double vane = 0;
    bool flowInKgPerS = false; // the digitizer's files name no flow unit
};

struct TurbineMapLoad {
    TurbineMap map;
    std::string error; // "FILE:LINE: why" or "FILE: why"; empty when the map is good
};

// An empty map of this name at the defaults' reference, for a reader to fill.
TurbineMap turbineMapAtDefaults(const std::string& name, const TurbineFileDefaults& defaults);

// Flows in lb/min at the map's reference.
TurbineMapLoad parseTurbineText(const std::string& text, const std::string& name,
                                const TurbineFileDefaults& defaults);
// Either layout, told by the text: a bench's table or our CSV.
TurbineMapLoad parseTurbineMapText(const std::string& text, const std::string& name,
                                   const TurbineFileDefaults& defaults);
TurbineMapLoad loadTurbineFile(const std::string& path, const TurbineFileDefaults& defaults);

#endif
