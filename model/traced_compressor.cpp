#include "traced_compressor.h"

#include "map_line.h"

#include <algorithm>
#include <cmath>

namespace {

// A line read at a pressure ratio: on its falling part, from the choke end; a ratio above
// the line holds its surge end's flow, one below it its choke end's.
CompressorReading alongLine(const TracedLine& line, double ratio) {
    const size_t n = line.flow.size();
    if (ratio <= line.ratio.back())
        return {line.flow.back(), line.efficiencyPct.back(),
                ratio < line.ratio.back() ? MapZone::choke : MapZone::ok};
    for (size_t i = n - 1; i > 0; --i)
        if (line.ratio[i - 1] >= ratio) {
            const double t = (ratio - line.ratio[i]) / (line.ratio[i - 1] - line.ratio[i]);
            return {line.flow[i] + t * (line.flow[i - 1] - line.flow[i]),
                    line.efficiencyPct[i] + t * (line.efficiencyPct[i - 1] - line.efficiencyPct[i]),
                    MapZone::ok};
        }
    return {line.flow.front(), line.efficiencyPct.front(), MapZone::surge};
}

} // namespace

TracedMap::TracedMap(const CompressorMap& m)
    : map(m), topRpm(m.speedLimitRpm), lines(tracedSpeeds), done(tracedSpeeds, 0),
      standInPct(lowestIslandEfficiency(m)) {
    for (const SpeedLine& line : m.speedLines)
        topRpm = std::max(topRpm, line.shaftRpm);
}

const TracedLine* TracedMap::line(size_t i) {
    if (!done[i]) {
        done[i] = 1;
        TracedLine& traced = lines[i];
        traced.shaftRpm = topRpm * double(i + 1) / double(tracedSpeeds);
        for (const LinePoint& p : speedLineAt(map, traced.shaftRpm, tracedPoints)) {
            const double efficiency = p.hasEfficiency ? p.efficiencyPct : standInPct;
            if (!std::isfinite(p.point.flow) || !std::isfinite(p.point.ratio) ||
                !std::isfinite(efficiency))
                continue;
            traced.flow.push_back(p.point.flow);
            traced.ratio.push_back(p.point.ratio);
            traced.efficiencyPct.push_back(efficiency);
        }
    }
    return lines[i].flow.size() >= 2 ? &lines[i] : nullptr;
}

const TracedLine* TracedMap::nearest(long from, int step) {
    for (long i = from; i >= 0 && i < long(tracedSpeeds); i += step)
        if (const TracedLine* found = line(size_t(i)))
            return found;
    return nullptr;
}

CompressorReading readTraced(TracedMap& traced, double shaftRpm, double ratio) {
    const double place = shaftRpm / traced.topRpm * double(tracedSpeeds) - 1;
    const long below = std::isfinite(place) ? long(std::floor(std::max(-1.0, place))) : -1;
    const TracedLine* low = traced.nearest(std::min(below, long(tracedSpeeds) - 1), -1);
    if (low && shaftRpm == low->shaftRpm) // on a traced line: the next one is not needed
        return alongLine(*low, ratio);
    const TracedLine* high = traced.nearest(below + 1, 1);
    if (!low || (high && shaftRpm <= low->shaftRpm)) {
        const TracedLine* lowest = low ? low : high;
        CompressorReading r = alongLine(*lowest, ratio);
        r.correctedFlow *= std::max(0.0, shaftRpm) / lowest->shaftRpm;
        return r;
    }
    if (!high || shaftRpm >= high->shaftRpm) {
        const TracedLine* highest = high ? high : low;
        CompressorReading r = alongLine(*highest, ratio);
        if (shaftRpm > highest->shaftRpm)
            r.zone = MapZone::overspeed;
        return r;
    }
    const double t = (shaftRpm - low->shaftRpm) / (high->shaftRpm - low->shaftRpm);
    const CompressorReading a = alongLine(*low, ratio), b = alongLine(*high, ratio);
    return {a.correctedFlow + t * (b.correctedFlow - a.correctedFlow),
            a.efficiencyPct + t * (b.efficiencyPct - a.efficiencyPct), t < 0.5 ? a.zone : b.zone};
}
