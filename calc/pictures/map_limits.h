// A compressor map's limits drawn as lines: its speed limit, traced as a speed line by
// the rules a reading of the map follows, and a surge margin asked.
#ifndef BRENVIK_CALC_MAP_LIMITS_H
#define BRENVIK_CALC_MAP_LIMITS_H

#include "model/compressor_map.h"

#include <vector>

// The speed line at the maker's speed limit, surge end to choke end; empty where the
// map states no limit or says nothing at that speed.
std::vector<MapPoint> speedLimitLine(const CompressorMap& map);

// Where the surge margin is `pct` percent: the surge margin is the flow's excess over
// the surge line's at the same pressure ratio, in percent of the surge line's, so the
// line is the surge line's points with their flows (1 + pct/100) times theirs.
std::vector<MapPoint> surgeMarginLine(const CompressorMap& map, double pct);

#endif
