#include "model/traced_compressor.h"

#include "model/map_line.h"

#include <algorithm>
#include <cmath>

namespace {

// A memo keeps the traced lines of this many maps: a window's, twice over.
const size_t tracedMemoEntries = 8;

// Two lines of as many points blended at share t of the way from the first to the second;
// one line by itself is both with t = 0.
struct Blended {
    const TracedLine& low;
    const TracedLine& high;
    double t;
    double flow(size_t i) const { return low.flow[i] + t * (high.flow[i] - low.flow[i]); }
    double ratio(size_t i) const { return low.ratio[i] + t * (high.ratio[i] - low.ratio[i]); }
    double efficiency(size_t i) const {
        return low.efficiencyPct[i] + t * (high.efficiencyPct[i] - low.efficiencyPct[i]);
    }
};

// A line read at a pressure ratio: on its falling part, from the choke end; a ratio above
// the line holds its surge end's flow, one below it its choke end's.
CompressorReading alongLine(const Blended& line, double ratio) {
    const size_t last = line.low.flow.size() - 1;
    if (ratio <= line.ratio(last))
        return {line.flow(last), line.efficiency(last),
                ratio < line.ratio(last) ? MapZone::choke : MapZone::ok};
    for (size_t i = last; i > 0; --i)
        if (line.ratio(i - 1) >= ratio) {
            const double r0 = line.ratio(i), r1 = line.ratio(i - 1);
            const double t = (ratio - r0) / (r1 - r0);
            return {line.flow(i) + t * (line.flow(i - 1) - line.flow(i)),
                    line.efficiency(i) + t * (line.efficiency(i - 1) - line.efficiency(i)),
                    MapZone::ok};
        }
    return {line.flow(0), line.efficiency(0), MapZone::surge};
}

CompressorReading alongLine(const TracedLine& line, double ratio) {
    return alongLine(Blended{line, line, 0}, ratio);
}

// The line again at tracedPoints flows evenly from its surge end to its choke end, each
// figure straight between the line's points: every traced line has its points at the same
// shares of its length, so that two blend point by point.
TracedLine evenly(const TracedLine& line) {
    TracedLine out{line.shaftRpm, {}, {}, {}};
    const double first = line.flow.front(), last = line.flow.back();
    size_t k = 1;
    for (size_t i = 0; i < tracedPoints; ++i) {
        const double flow = first + (last - first) * double(i) / double(tracedPoints - 1);
        while (k + 1 < line.flow.size() && line.flow[k] < flow)
            ++k;
        const double span = line.flow[k] - line.flow[k - 1];
        const double t = span > 0 ? std::clamp((flow - line.flow[k - 1]) / span, 0.0, 1.0) : 1;
        out.flow.push_back(flow);
        out.ratio.push_back(line.ratio[k - 1] + t * (line.ratio[k] - line.ratio[k - 1]));
        out.efficiencyPct.push_back(line.efficiencyPct[k - 1] +
                                    t * (line.efficiencyPct[k] - line.efficiencyPct[k - 1]));
    }
    return out;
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
        TracedLine read{traced.shaftRpm, {}, {}, {}};
        for (const LinePoint& p : speedLineAt(map, traced.shaftRpm, tracedPoints)) {
            const double efficiency = p.hasEfficiency ? p.efficiencyPct : standInPct;
            if (!std::isfinite(p.point.flow) || !std::isfinite(p.point.ratio) ||
                !std::isfinite(efficiency))
                continue;
            read.flow.push_back(p.point.flow);
            read.ratio.push_back(p.point.ratio);
            read.efficiencyPct.push_back(efficiency);
        }
        if (read.flow.size() >= 2)
            traced = evenly(read);
    }
    return lines[i].flow.size() >= 2 ? &lines[i] : nullptr;
}

const TracedLine* TracedMap::nearest(long from, int step) {
    for (long i = from; i >= 0 && i < long(tracedSpeeds); i += step)
        if (const TracedLine* found = line(size_t(i)))
            return found;
    return nullptr;
}

TracedMemo::Entry::Entry(const CompressorMap& m) : numbers(mapNumbers(m)), map(m), traced(map) {}

TracedMap& tracedFor(const CompressorMap& map, TracedMemo& memo) {
    const std::string numbers = mapNumbers(map);
    auto& entries = memo.entries;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->numbers == numbers) {
            std::rotate(entries.begin() + long(i), entries.begin() + long(i) + 1, entries.end());
            return entries.back()->traced;
        }
    if (entries.size() >= tracedMemoEntries)
        entries.erase(entries.begin());
    entries.push_back(std::make_unique<TracedMemo::Entry>(map));
    return entries.back()->traced;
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
    // The line at the shaft's speed, blended point by point from the two around it, read
    // at the ratio: its surge and choke ends lie between theirs.
    const double t = (shaftRpm - low->shaftRpm) / (high->shaftRpm - low->shaftRpm);
    return alongLine(Blended{*low, *high, t}, ratio);
}
