// A variable-vane turbine's table: a map at every vane position the bench measured, and
// the map at any position between them.
#ifndef BRENVIK_MODEL_VANE_MAPS_H
#define BRENVIK_MODEL_VANE_MAPS_H

#include "model/turbine_map.h"

#include <vector>

struct VaneMaps {
    std::vector<double> positions; // rising, as the table numbers them
    std::vector<TurbineMap> maps;  // one for each position
};

// The map at a position from the first to the last of the table's: the two positions
// around it and how far it lies from the lower to the upper; on a position, its map.
TurbineAtVane atVane(const VaneMaps& vanes, double position);

// The position at which the vanes are most closed: the end of the table whose map
// passes less flow (at its highest flow), the first or the last.
double mostClosedPosition(const VaneMaps& vanes);
double mostOpenPosition(const VaneMaps& vanes);

#endif
