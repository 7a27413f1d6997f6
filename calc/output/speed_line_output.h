// One speed line of a compressor or turbine map by itself (--speed-line): the points the
// rows would read there, with how each was read.
#ifndef BRENVIK_CALC_SPEED_LINE_OUTPUT_H
#define BRENVIK_CALC_SPEED_LINE_OUTPUT_H

#include "model/compressor_map.h"
#include "model/map_line.h"
#include "model/turbine_map.h"
#include "output/output.h"

#include <string>

// At least this many points a line, every measured point of a measured line among them.
const size_t speedLinePoints = 20;

// Flows at the map's own reference, in lb/min and kg/s.
CellTable compressorSpeedLine(const CompressorMap& map, double rpm);
CellTable turbineSpeedLine(const TurbineMap& map, double rpm);

// The table a tuner reads: each column's fixed decimals.
std::string speedLineText(const CellTable& table);

#endif
