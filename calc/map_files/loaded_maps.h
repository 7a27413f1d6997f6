// The maps a request's files gave, kept apart from what was asked: the compressor maps
// named apart, the turbine maps, and each turbine file's maps at every vane position.
#ifndef BRENVIK_CALC_LOADED_MAPS_H
#define BRENVIK_CALC_LOADED_MAPS_H

#include "model/compressor_map.h"
#include "model/turbine_map.h"
#include "model/vane_maps.h"

#include <cstddef>
#include <vector>

struct LoadedMaps {
    std::vector<CompressorMap> compressors; // one a --map, in order
    std::vector<TurbineMap> turbines;       // none, one for all, or one a compressor map
    std::vector<VaneMaps> vanes;            // one a turbine map; no positions without vanes
};

// The turbine map of a compressor map's rows (or the one block), or nullptr without one.
const TurbineMap* turbineMapFor(const LoadedMaps& maps, size_t pass);
// The maps at every vane position of the pass's turbine; nullptr for a table without vanes.
const VaneMaps* vaneMapsFor(const LoadedMaps& maps, size_t pass);

#endif
