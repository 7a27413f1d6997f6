// A compressor map's speed line at any shaft speed, traced by the rules a reading of the
// map follows: what a map says along one line by itself.
#ifndef BRENVIK_MODEL_MAP_LINE_H
#define BRENVIK_MODEL_MAP_LINE_H

#include "model/compressor_map.h"

#include <vector>

// A point of a speed line traced through the map, with what the map gives there.
struct LinePoint {
    MapPoint point;
    bool hasEfficiency;
    double efficiencyPct;
    MapReadingKind kind;
};

// The map's speed line at a shaft speed, from its surge end to its choke end, with at
// least `leastPoints` points: a measured line's own points and points between them;
// between two lines, both moved to the speed and blended; below the lowest line or above
// the highest (up to the speed limit) the nearest line moved. Empty where the map says
// nothing at that speed.
std::vector<LinePoint> speedLineAt(const CompressorMap& map, double rpm, size_t leastPoints);

#endif
