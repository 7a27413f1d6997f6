// Reads a turbine map file: this program's CSV, one point a row on a flow curve that
// holds for every speed ("flow") or on speed lines ("speed RPM"), at a stated reference;
// a plot digitizer's "export all datasets" of the same curves (and "eff"); or a test
// bench's table.
#ifndef BRENVIK_CALC_TURBINE_FILE_H
#define BRENVIK_CALC_TURBINE_FILE_H

#include "map_files/map_load.h"

#include <string>

// Flows in lb/min at the map's reference.
TurbineMapLoad parseTurbineText(const std::string& text, const std::string& name,
                                const TurbineFileDefaults& defaults);
// Either layout, told by the text: a bench's table or our CSV.
TurbineMapLoad parseTurbineMapText(const std::string& text, const std::string& name,
                                   const TurbineFileDefaults& defaults);
TurbineMapLoad loadTurbineFile(const std::string& path, const TurbineFileDefaults& defaults);

#endif
