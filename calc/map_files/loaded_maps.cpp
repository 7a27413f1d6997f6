/*
 * Picks the turbine or vane maps for one pass: none stored gives nullptr, a single entry serves
 * every pass, and with several entries `pass` must be a valid index.
 */
#include "map_files/loaded_maps.h"

const VaneMaps* vaneMapsFor(const LoadedMaps& maps, size_t pass) {
    const std::vector<VaneMaps>& vanes = maps.vanes;
    const VaneMaps* found = vanes.empty()       ? nullptr
                            : vanes.size() == 1 ? &vanes.front()
                                                : &vanes[pass];
    return found && !found->positions.empty() ? found : nullptr;
}

const TurbineMap* turbineMapFor(const LoadedMaps& maps, size_t pass) {
    const std::vector<TurbineMap>& turbines = maps.turbines;
    return turbines.empty() ? nullptr : turbines.size() == 1 ? &turbines.front() : &turbines[pass];
}
