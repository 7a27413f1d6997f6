// Reads a compressor map as makers' test benches export it: speed (NC or RPM), corrected
// flow (WC), pressure ratio (PRC) and efficiency (ETAC) of each measured point.
#ifndef BRENVIK_CALC_GAS_STAND_COMPRESSOR_H
#define BRENVIK_CALC_GAS_STAND_COMPRESSOR_H

#include "map_files/map_load.h"

#include <string>

// Each speed's points, in rising flow, form its speed line; the lowest-flow point of
// each line the surge line, the highest-flow point the choke line. Flows in lb/min at
// our reference; the table's own reference, else the defaults' (--map-reference).
MapLoad parseGasStandCompressor(const std::string& text, const std::string& name,
                                const MapFileDefaults& defaults);

#endif
