/*
 * Picks the two measured maps around a vane position, and tells the closed end of the table from
 * the open one by the highest merged flow of its first and last maps.
 */
#include "model/vane_maps.h"

#include <algorithm>

namespace {

double highestFlow(const TurbineMap& map) {
    double highest = 0;
    for (const TurbinePoint& p : map.merged.points)
        highest = std::max(highest, p.flow);
    return highest;
}

bool closedAtFirst(const VaneMaps& vanes) {
    return highestFlow(vanes.maps.front()) <= highestFlow(vanes.maps.back());
}

} // namespace

TurbineAtVane atVane(const VaneMaps& vanes, double position) {
    const std::vector<double>& p = vanes.positions;
    size_t upper = 0;
    while (upper + 1 < p.size() && p[upper] < position)
        ++upper;
    if (upper == 0 || p[upper] == position)
        return oneMap(vanes.maps[upper]);
    const double share =
        std::clamp((position - p[upper - 1]) / (p[upper] - p[upper - 1]), 0.0, 1.0);
    // The result points into vanes, which must outlive it; position 1.5 between 1 and 3 gives
    // share 0.25.
    return {&vanes.maps[upper - 1], &vanes.maps[upper], share};
}

double mostClosedPosition(const VaneMaps& vanes) {
    return closedAtFirst(vanes) ? vanes.positions.front() : vanes.positions.back();
}

double mostOpenPosition(const VaneMaps& vanes) {
    return closedAtFirst(vanes) ? vanes.positions.back() : vanes.positions.front();
}
