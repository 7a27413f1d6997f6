/*
 * Turns a map's limits into points for a chart to join, with an empty list where there is nothing
 * to draw.
 */
#include "pictures/map_limits.h"

#include "model/map_line.h"

#include <cmath>

namespace {

// Points enough for a smooth line across a chart.
const size_t limitLinePoints = 40;

} // namespace

std::vector<MapPoint> speedLimitLine(const CompressorMap& map) {
    std::vector<MapPoint> line;
    // Negated so that a NaN limit returns here too.
    if (!(map.speedLimitRpm > 0))
        return line;
    for (const LinePoint& p : speedLineAt(map, map.speedLimitRpm, limitLinePoints))
        line.push_back(p.point);
    return line;
}

std::vector<MapPoint> surgeMarginLine(const CompressorMap& map, double pct) {
    std::vector<MapPoint> line;
    if (!std::isfinite(pct))
        return line;
    // At 15 percent a surge flow of 20 moves to 23, its pressure ratio unchanged.
    for (const MapPoint& p : map.surge)
        line.push_back({p.flow * (1 + pct / 100), p.ratio});
    return line;
}
