#include "model/compressor_map.h"

#include "model/speed_lines.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const double none = std::numeric_limits<double>::quiet_NaN();

// One coordinate of a map point: its flow or its ratio.
using Axis = double MapPoint::*;

// Where the line crosses `at` on the axis `along`, the largest value on the axis
// `across` of the crossings; NaN if the line never reaches `at`.
double crossing(const std::vector<MapPoint>& line, Axis along, Axis across, double at) {
    double found = none;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const MapPoint& a = line[i];
        const MapPoint& b = line[i + 1];
        if (at < std::min(a.*along, b.*along) || at > std::max(a.*along, b.*along))
            continue;
        const double value =
            a.*along == b.*along
                ? std::max(a.*across, b.*across)
                : a.*across + (b.*across - a.*across) * (at - a.*along) / (b.*along - a.*along);
        if (!(value <= found))
            found = value;
    }
    return found;
}

// The same, with the line's end nearest on the axis `along` standing for it beyond
// its ends.
double crossingHeld(const std::vector<MapPoint>& line, Axis along, Axis across, double at) {
    const double value = crossing(line, along, across, at);
    if (!std::isnan(value))
        return value;
    auto lower = [along](const MapPoint& a, const MapPoint& b) { return a.*along < b.*along; };
    const auto first = std::min_element(line.begin(), line.end(), lower);
    const auto last = std::max_element(line.begin(), line.end(), lower);
    return at < (*first).*along ? (*first).*across : (*last).*across;
}

double flowAtRatio(const std::vector<MapPoint>& line, double r) {
    return crossing(line, &MapPoint::ratio, &MapPoint::flow, r);
}

// A point beyond this share of the extent's flows from it lies beyond every crossing of
// the outline, however those are rounded.
const double extentSlack = 1e-9;

bool inside(const EfficiencyIsland& island, MapPoint p) {
    // Beyond the extent in ratio no edge straddles the point; beyond it in flow every
    // straddling edge (of which a closed outline has an even number) falls on one side.
    const double slack =
        extentSlack * (std::fabs(island.lowestFlow) + std::fabs(island.highestFlow));
    if (p.ratio < island.lowestRatio || p.ratio >= island.highestRatio ||
        p.flow < island.lowestFlow - slack || p.flow > island.highestFlow + slack)
        return false;
    const std::vector<MapPoint>& outline = island.outline;
    bool in = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const MapPoint& a = outline[i];
        const MapPoint& b = outline[j];
        if ((a.ratio > p.ratio) != (b.ratio > p.ratio) &&
            p.flow < (b.flow - a.flow) * (p.ratio - a.ratio) / (b.ratio - a.ratio) + a.flow)
            in = !in;
    }
    return in;
}

// A square of a distance summed from two rounded squares lies within this share of the
// exact one (a few units in the last place, with room to spare).
const double squareSlack = 1e-12;

// Distance to the closed outline, with flow and ratio scaled to the map's extent.
double distanceTo(const CompressorMap& map, const std::vector<MapPoint>& outline, MapPoint p) {
    const double px = p.flow / map.flowScale, py = p.ratio / map.ratioScale;
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const double ax = outline[j].flow / map.flowScale, ay = outline[j].ratio / map.ratioScale;
        const double bx = outline[i].flow / map.flowScale, by = outline[i].ratio / map.ratioScale;
        const double dx = bx - ax, dy = by - ay;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
        // The square, off by a few roundings at most, passes over a segment surely
        // farther than the nearest so far without the dearer hypot.
        if (ex * ex + ey * ey > best * best * (1 + squareSlack))
            continue;
        best = std::min(best, std::hypot(ex, ey));
    }
    return best;
}

} // namespace

bool islandEfficiencyAt(const CompressorMap& map, MapPoint p, double& efficiency) {
    const EfficiencyIsland* in = nullptr;
    for (const EfficiencyIsland& island : map.islands)
        if (inside(island, p) && (!in || island.efficiency >= in->efficiency))
            in = &island;
    if (!in)
        return false;
    // The next higher efficiency, at its nearest island.
    double nextEfficiency = none, nextDistance = none;
    for (const EfficiencyIsland& island : map.islands) {
        if (island.efficiency <= in->efficiency)
            continue;
        if (!std::isnan(nextEfficiency) && island.efficiency > nextEfficiency)
            continue;
        const double d = distanceTo(map, island.outline, p);
        if (std::isnan(nextEfficiency) || island.efficiency < nextEfficiency || d < nextDistance) {
            nextEfficiency = island.efficiency;
            nextDistance = d;
        }
    }
    if (std::isnan(nextEfficiency)) {
        efficiency = in->efficiency;
        return true;
    }
    const double d = distanceTo(map, in->outline, p);
    efficiency = d + nextDistance > 0
                     ? in->efficiency + (nextEfficiency - in->efficiency) * d / (d + nextDistance)
                     : in->efficiency;
    return true;
}

namespace {

// A point on `line` moved to `rpm`: its zone by the map's own drawn surge and choke lines
// where they reach its ratio (what a map draws is data: the extension moves speed lines
// only), else by the moved line's measured ends (where the surge and choke lines move);
// its speed and efficiency.
void readMoved(const CompressorMap& map, const SpeedLine& line, const Growth& g, double rpm,
               MapPoint p, MapReading& reading) {
    const double scale = std::pow(rpm / line.shaftRpm, g.flow);
    const double flowOnLine = p.flow / scale;
    const double drawnSurge = map.edgesFromLines ? NAN : flowAtRatio(map.surge, p.ratio);
    const double drawnChoke = map.edgesFromLines ? NAN : flowAtRatio(map.choke, p.ratio);
    const double surgeFlow =
        std::isfinite(drawnSurge) ? drawnSurge : line.points.front().flow * scale;
    const double chokeFlow =
        std::isfinite(drawnChoke) ? drawnChoke : line.points.back().flow * scale;
    reading.hasSurgeMargin = true;
    reading.surgeMarginPct = (p.flow - surgeFlow) / surgeFlow * 100;
    reading.zone = p.flow < surgeFlow   ? MapZone::surge
                   : p.flow > chokeFlow ? MapZone::choke
                                        : MapZone::ok;
    reading.kind = MapReadingKind::extrapolated;
    reading.hasShaftSpeed = true;
    reading.shaftRpm = rpm;
    if (isMeasured(map)) {
        reading.hasEfficiency = true;
        reading.efficiencyPct = movedEfficiency(map, line, flowOnLine, rpm);
    }
}

// The zone of a point between the speed lines (or of any point on a map without them)
// from the surge and choke lines; off the map where the surge line does not reach its
// ratio (below the surge line's lowest point, a map with speed lines goes on).
void zoneByLines(const CompressorMap& map, MapPoint p, MapReading& reading) {
    double surgeFlow = flowAtRatio(map.surge, p.ratio);
    if (std::isnan(surgeFlow) && !map.speedLines.empty() && !map.surge.empty()) {
        const MapPoint lowest = *std::min_element(
            map.surge.begin(), map.surge.end(),
            [](const MapPoint& a, const MapPoint& b) { return a.ratio < b.ratio; });
        if (p.ratio < lowest.ratio)
            surgeFlow = lowest.flow;
    }
    if (std::isnan(surgeFlow)) {
        reading.zone = MapZone::offMap;
        return;
    }
    reading.hasSurgeMargin = true;
    reading.surgeMarginPct = (p.flow - surgeFlow) / surgeFlow * 100;
    if (p.flow < surgeFlow)
        reading.zone = MapZone::surge;
    else if (!map.choke.empty() &&
             p.flow > crossingHeld(map.choke, &MapPoint::ratio, &MapPoint::flow, p.ratio))
        reading.zone = MapZone::choke;
    else
        reading.zone = MapZone::ok;
}

// The nearest speed lines under and over the point at its flow; either may be none.
struct Bracket {
    const SpeedLine* below = nullptr;
    const SpeedLine* above = nullptr;
    LineRatio belowAt{}, aboveAt{};
};

Bracket bracketOf(const CompressorMap& map, MapPoint p) {
    Bracket b;
    for (const SpeedLine& line : map.speedLines) {
        const LineRatio at = lineRatioAt(line, p.flow);
        if (std::isnan(at.ratio))
            continue;
        if (at.ratio <= p.ratio && (!b.below || line.shaftRpm > b.below->shaftRpm))
            b.below = &line, b.belowAt = at;
        if (at.ratio >= p.ratio && (!b.above || line.shaftRpm < b.above->shaftRpm))
            b.above = &line, b.aboveAt = at;
    }
    return b;
}

// Right of where every line (or the moved line) ends, nothing to read: the choke side,
// unless the map's own drawn choke line reaches the ratio further right; then off the map.
void beyondEveryLine(const CompressorMap& map, MapPoint p, MapReading& reading) {
    zoneByLines(map, p, reading);
    if (reading.zone == MapZone::ok)
        reading.zone = !map.edgesFromLines && p.flow <= flowAtRatio(map.choke, p.ratio)
                           ? MapZone::offMap
                           : MapZone::choke;
    reading.kind = MapReadingKind::outside;
}

// A map with speed lines: between two lines, interpolated by the ratio; below the lowest
// and above the highest (up to the stated speed limit) on lines moved by similarity;
// right of where every line ends, in choke with nothing to read.
void readAlongLines(const CompressorMap& map, MapPoint p, MapReading& reading) {
    const Bracket b = bracketOf(map, p);
    const SpeedLine* below = b.below;
    const SpeedLine* above = b.above;
    const LineRatio belowAt = b.belowAt, aboveAt = b.aboveAt;
    const SpeedLine& top = map.speedLines.back();
    if (!above && (!below || below != &top)) {
        beyondEveryLine(map, p, reading);
        return;
    }
    const double head = headOf(p.ratio);
    if (!above) { // above the highest line
        const Growth g = growthAtEnd(map, true);
        const double most = std::max(map.speedLimitRpm, top.shaftRpm);
        const double rpm = speedForHead(top.shaftRpm, most, head,
                                        [&](double n) { return movedTo(top, g, n, p.flow).head; });
        if (!std::isnan(rpm)) {
            readMoved(map, top, g, rpm, p, reading);
            return;
        }
        zoneByLines(map, p, reading);
        if (reading.zone != MapZone::offMap)
            reading.zone = MapZone::overspeed;
        reading.kind = MapReadingKind::outside;
        return;
    }
    if (!below) { // below the lowest line that reaches the point's flow
        const Growth g = growthAtEnd(map, false);
        const double rpm =
            speedForHead(above->shaftRpm * lowestSpeedScale, above->shaftRpm, head,
                         [&](double n) { return movedTo(*above, g, n, p.flow).head; });
        if (!std::isnan(rpm)) {
            readMoved(map, *above, g, rpm, p, reading);
        } else { // right of where the moved line ends
            beyondEveryLine(map, p, reading);
        }
        return;
    }
    zoneByLines(map, p, reading);
    if (below == above) { // on the line
        reading.kind = belowAt.extended  ? MapReadingKind::extrapolated
                       : belowAt.onPoint ? MapReadingKind::measured
                                         : MapReadingKind::interpolated;
        reading.hasShaftSpeed = true;
        reading.shaftRpm = below->shaftRpm;
        if (isMeasured(map)) {
            reading.hasEfficiency = true;
            reading.efficiencyPct = efficiencyAlong(*below, p.flow);
        }
    } else {
        const Blend blend{*below, *above, growthBetween(*below, *above)};
        double rpm = speedForHead(below->shaftRpm, above->shaftRpm, head,
                                  [&](double n) { return blend.headAt(n, p.flow); });
        if (std::isnan(rpm)) // the moved lines run out before the point: by the ratio
            rpm = below->shaftRpm + (above->shaftRpm - below->shaftRpm) *
                                        (p.ratio - belowAt.ratio) / (aboveAt.ratio - belowAt.ratio);
        const Moved low = movedTo(*below, blend.growth, rpm, p.flow);
        const Moved high = movedTo(*above, blend.growth, rpm, p.flow);
        reading.kind = low.extended || high.extended ? MapReadingKind::extrapolated
                                                     : MapReadingKind::interpolated;
        reading.hasShaftSpeed = true;
        reading.shaftRpm = rpm;
        if (isMeasured(map)) {
            const double t = blend.share(rpm);
            reading.hasEfficiency = true;
            reading.efficiencyPct = (1 - t) * efficiencyAlong(*below, low.flowOnLine) +
                                    t * efficiencyAlong(*above, high.flowOnLine);
        }
    }
    if (reading.zone == MapZone::offMap)
        reading.kind = MapReadingKind::outside;
}

} // namespace

namespace {

bool readable(MapPoint p) {
    return std::isfinite(p.flow) && std::isfinite(p.ratio) && p.ratio > 1 && p.flow > 0;
}

} // namespace

bool islandReadingAt(const CompressorMap& map, MapPoint p, double& efficiency) {
    efficiency = none;
    return readable(p) && islandEfficiencyAt(map, p, efficiency);
}

namespace {

// readMap but for a map of islands' efficiency.
MapReading readLines(const CompressorMap& map, MapPoint p) {
    MapReading reading{};
    reading.kind = MapReadingKind::outside;
    reading.zone = MapZone::offMap;
    reading.efficiencyPct = none;
    reading.shaftRpm = none;
    if (!readable(p))
        return reading;
    if (map.speedLines.empty()) {
        zoneByLines(map, p, reading);
        reading.kind = reading.zone == MapZone::offMap ? MapReadingKind::outside
                                                       : MapReadingKind::interpolated;
    } else {
        readAlongLines(map, p, reading);
    }
    if (reading.kind == MapReadingKind::outside) {
        reading.hasShaftSpeed = false;
        reading.shaftRpm = none;
        if (isMeasured(map)) {
            reading.hasEfficiency = false;
            reading.efficiencyPct = none;
        }
    }
    return reading;
}

} // namespace

MapReading readMap(const CompressorMap& map, MapPoint p) {
    MapReading reading = readLines(map, p);
    if (!isMeasured(map))
        reading.hasEfficiency = islandReadingAt(map, p, reading.efficiencyPct);
    return reading;
}

std::string mapNumbers(const CompressorMap& map) {
    std::string bytes;
    auto add = [&bytes](double x) { bytes.append(reinterpret_cast<const char*>(&x), sizeof x); };
    auto points = [&](const std::vector<MapPoint>& line) {
        add(double(line.size()));
        for (const MapPoint& p : line)
            add(p.flow), add(p.ratio);
    };
    points(map.surge);
    points(map.choke);
    add(double(map.speedLines.size()));
    for (const SpeedLine& line : map.speedLines) {
        add(line.shaftRpm);
        points(line.points);
        add(double(line.efficiencyPct.size()));
        for (double e : line.efficiencyPct)
            add(e);
    }
    add(double(map.islands.size()));
    for (const EfficiencyIsland& island : map.islands) {
        add(island.efficiency);
        points(island.outline);
    }
    add(map.speedLimitRpm), add(map.flowScale), add(map.ratioScale);
    add(map.edgesFromLines ? 1 : 0);
    return bytes;
}

MapPlace placeOn(const CompressorMap& map, MapPoint p) {
    // Between two lines the zone is the surge and choke lines' alone, and the map tells
    // what it can wherever it is on it; elsewhere both depend on the speed a line is moved
    // to, which only the whole reading finds.
    if (readable(p) && !map.speedLines.empty()) {
        const Bracket b = bracketOf(map, p);
        if (b.below && b.above) {
            MapReading reading{};
            zoneByLines(map, p, reading);
            return {reading.zone, reading.zone == MapZone::offMap};
        }
    }
    const MapReading reading = readLines(map, p);
    return {reading.zone, reading.kind == MapReadingKind::outside};
}

MapZone zoneAt(const CompressorMap& map, MapPoint p) {
    return placeOn(map, p).zone;
}

double nearestLineEfficiency(const CompressorMap& map, MapPoint p) {
    if (!isMeasured(map) || !std::isfinite(p.flow) || !std::isfinite(p.ratio))
        return none;
    const SpeedLine* nearest = nullptr;
    double distance = INFINITY;
    for (const SpeedLine& line : map.speedLines) {
        const double r = crossingHeld(line.points, &MapPoint::flow, &MapPoint::ratio, p.flow);
        if (std::fabs(r - p.ratio) < distance)
            nearest = &line, distance = std::fabs(r - p.ratio);
    }
    return nearest ? efficiencyAlong(*nearest, p.flow) : none;
}
bool isMeasured(const CompressorMap& map) {
    return !map.speedLines.empty() && !map.speedLines.front().efficiencyPct.empty();
}

double peakMeasuredEfficiency(const CompressorMap& map) {
    double peak = none;
    for (const SpeedLine& line : map.speedLines)
        for (double e : line.efficiencyPct)
            if (!(e <= peak))
                peak = e;
    return peak;
}

double lowestIslandEfficiency(const CompressorMap& map) {
    return map.islands.empty() ? none : map.islands.front().efficiency;
}

double islandStepPct(const CompressorMap& map) {
    if (map.islands.empty())
        return none;
    double step = INFINITY;
    for (size_t i = 1; i < map.islands.size(); ++i) { // sorted by efficiency
        const double gap = map.islands[i].efficiency - map.islands[i - 1].efficiency;
        if (gap > 0)
            step = std::min(step, gap);
    }
    return std::isfinite(step) ? step : singleIslandStepPct;
}

void sortMap(CompressorMap& map) {
    std::stable_sort(map.islands.begin(), map.islands.end(),
                     [](auto& a, auto& b) { return a.efficiency < b.efficiency; });
    std::stable_sort(map.speedLines.begin(), map.speedLines.end(),
                     [](auto& a, auto& b) { return a.shaftRpm < b.shaftRpm; });
    for (SpeedLine& line : map.speedLines) { // each line in rising flow, with its efficiencies
        std::vector<size_t> order(line.points.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&line](size_t a, size_t b) {
            return line.points[a].flow < line.points[b].flow;
        });
        SpeedLine sorted{line.shaftRpm, {}, {}};
        for (size_t i : order) {
            sorted.points.push_back(line.points[i]);
            if (i < line.efficiencyPct.size())
                sorted.efficiencyPct.push_back(line.efficiencyPct[i]);
        }
        if (!sorted.points.empty())
            sorted.meanFlow = (sorted.points.front().flow + sorted.points.back().flow) / 2;
        for (const MapPoint& p : sorted.points)
            sorted.largestHead = std::max(sorted.largestHead, headOf(p.ratio));
        line = sorted;
    }
    map.lowSpeedLoss = lowSpeedLossOf(map.speedLines);
    for (EfficiencyIsland& island : map.islands) {
        island.lowestFlow = island.lowestRatio = INFINITY;
        island.highestFlow = island.highestRatio = -INFINITY;
        for (const MapPoint& p : island.outline) {
            island.lowestFlow = std::min(island.lowestFlow, p.flow);
            island.highestFlow = std::max(island.highestFlow, p.flow);
            island.lowestRatio = std::min(island.lowestRatio, p.ratio);
            island.highestRatio = std::max(island.highestRatio, p.ratio);
        }
        const bool bounded =
            std::all_of(island.outline.begin(), island.outline.end(), [](const MapPoint& p) {
                return std::isfinite(p.flow) && std::isfinite(p.ratio);
            });
        if (!bounded) { // no extent to tell by
            island.lowestFlow = island.lowestRatio = -INFINITY;
            island.highestFlow = island.highestRatio = INFINITY;
        }
    }
    double maxFlow = 0, maxRatio = 0;
    for (const MapPoint& p : allPoints(map)) {
        maxFlow = std::max(maxFlow, p.flow);
        maxRatio = std::max(maxRatio, p.ratio);
    }
    map.flowScale = maxFlow > 0 ? maxFlow : 1;
    map.ratioScale = maxRatio > 1 ? maxRatio - 1 : 1;
}

std::vector<MapPoint> allPoints(const CompressorMap& map) {
    std::vector<MapPoint> points = map.surge;
    points.insert(points.end(), map.choke.begin(), map.choke.end());
    for (const EfficiencyIsland& island : map.islands)
        points.insert(points.end(), island.outline.begin(), island.outline.end());
    for (const SpeedLine& line : map.speedLines)
        points.insert(points.end(), line.points.begin(), line.points.end());
    return points;
}
