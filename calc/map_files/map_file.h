// Reads a compressor map file: this program's CSV (curve, flow, pressure_ratio rows)
// or the combined CSV a plot digitizer writes with "export all datasets".
#ifndef BRENVIK_CALC_MAP_FILE_H
#define BRENVIK_CALC_MAP_FILE_H

#include "map_files/map_load.h"

#include <string>

// Flows are converted to lb/min corrected to 545 R and 13.95 psia.
MapLoad loadMapFile(const std::string& path, const MapFileDefaults& defaults);
MapLoad parseMapText(const std::string& text, const std::string& name,
                     const MapFileDefaults& defaults);

// Reads "298 K, 1 bar" (K, R, C or F; psia, psi, bar or kPa); on a fault says why.
std::string parseReference(const std::string& text, double& rankine, double& psia);

#endif
