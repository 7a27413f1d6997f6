// A tiny hand-made compressor map whose answers are plain to see: surge at flow 10 and
// choke at flow 30, islands as nested squares, two flat speed lines.
#ifndef BRENVIK_TESTS_BOX_MAP_H
#define BRENVIK_TESTS_BOX_MAP_H

#include "model/compressor_map.h"

#include <vector>

inline std::vector<MapPoint> square(double flowFrom, double flowTo, double ratioFrom,
                                    double ratioTo) {
    return {{flowFrom, ratioFrom}, {flowTo, ratioFrom}, {flowTo, ratioTo}, {flowFrom, ratioTo}};
}

// Surge at flow 10 and choke at flow 30, from a ratio of 1 to 3; islands as nested
// squares about (20, 2); speed lines flat at ratios 1.5 and 2.5.
inline CompressorMap boxMap() {
    CompressorMap map;
    map.name = "box";
    map.surge = {{10, 1}, {10, 2}, {10, 3}};
    map.choke = {{30, 1}, {30, 3}};
    map.islands = {{70, square(14, 26, 1.4, 2.6)},
                   {60, square(12, 28, 1.2, 2.8)},
                   {80, square(16, 24, 1.6, 2.4)}};
    map.speedLines = {{200000, {{10, 2.5}, {30, 2.5}}, {}}, {100000, {{10, 1.5}, {30, 1.5}}, {}}};
    sortMap(map);
    return map;
}

#endif
