#include "compressor_map.h"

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

double ratioAtFlow(const std::vector<MapPoint>& line, double f) {
    return crossing(line, &MapPoint::flow, &MapPoint::ratio, f);
}

bool inside(const std::vector<MapPoint>& outline, MapPoint p) {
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
        best = std::min(best, std::hypot(px - (ax + t * dx), py - (ay + t * dy)));
    }
    return best;
}

bool efficiencyAt(const CompressorMap& map, MapPoint p, double& efficiency) {
    const EfficiencyIsland* in = nullptr;
    for (const EfficiencyIsland& island : map.islands)
        if (inside(island.outline, p) && (!in || island.efficiency >= in->efficiency))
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

// Along a measured line by flow, straight between its points, held beyond its ends.
double efficiencyAlong(const SpeedLine& line, double flow) {
    const std::vector<MapPoint>& p = line.points;
    if (flow <= p.front().flow)
        return line.efficiencyPct.front();
    for (size_t i = 1; i < p.size(); ++i)
        if (flow <= p[i].flow)
            return p[i].flow == p[i - 1].flow
                       ? line.efficiencyPct[i]
                       : line.efficiencyPct[i - 1] +
                             (line.efficiencyPct[i] - line.efficiencyPct[i - 1]) *
                                 (flow - p[i - 1].flow) / (p[i].flow - p[i - 1].flow);
    return line.efficiencyPct.back();
}

// A measured map's efficiency: along the speed lines just below and above the point
// (each line's ratio at the point's flow, held beyond its ends), then between them by
// the point's ratio; the nearest line's alone below the lowest or above the highest.
double measuredEfficiencyAt(const CompressorMap& map, MapPoint p) {
    const SpeedLine* below = nullptr;
    const SpeedLine* above = nullptr;
    double belowRatio = 0, aboveRatio = 0;
    for (const SpeedLine& line : map.speedLines) {
        const double r = crossingHeld(line.points, &MapPoint::flow, &MapPoint::ratio, p.flow);
        if (r <= p.ratio && (!below || line.shaftRpm > below->shaftRpm))
            below = &line, belowRatio = r;
        if (r > p.ratio && (!above || line.shaftRpm < above->shaftRpm))
            above = &line, aboveRatio = r;
    }
    if (!below)
        return efficiencyAlong(*above, p.flow);
    if (!above)
        return efficiencyAlong(*below, p.flow);
    const double low = efficiencyAlong(*below, p.flow), high = efficiencyAlong(*above, p.flow);
    return low + (high - low) * (p.ratio - belowRatio) / (aboveRatio - belowRatio);
}

bool shaftSpeedAt(const CompressorMap& map, MapPoint p, double& rpm) {
    const SpeedLine* below = nullptr;
    const SpeedLine* above = nullptr;
    double belowRatio = 0, aboveRatio = 0;
    for (const SpeedLine& line : map.speedLines) {
        const double r = ratioAtFlow(line.points, p.flow);
        if (std::isnan(r))
            continue;
        if (r <= p.ratio && (!below || line.shaftRpm > below->shaftRpm)) {
            below = &line;
            belowRatio = r;
        }
        if (r >= p.ratio && (!above || line.shaftRpm < above->shaftRpm)) {
            above = &line;
            aboveRatio = r;
        }
    }
    if (!below || !above)
        return false;
    rpm = aboveRatio == belowRatio
              ? below->shaftRpm
              : below->shaftRpm + (above->shaftRpm - below->shaftRpm) * (p.ratio - belowRatio) /
                                      (aboveRatio - belowRatio);
    return true;
}

} // namespace

MapReading readMap(const CompressorMap& map, MapPoint p) {
    MapReading reading{};
    const double surgeFlow = flowAtRatio(map.surge, p.ratio);
    if (std::isnan(surgeFlow) || !std::isfinite(p.flow)) {
        reading.zone = MapZone::offMap;
    } else {
        reading.hasSurgeMargin = true;
        reading.surgeMarginPct = (p.flow - surgeFlow) / surgeFlow * 100;
        if (p.flow < surgeFlow)
            reading.zone = MapZone::surge;
        else if (!map.choke.empty() &&
                 p.flow > crossingHeld(map.choke, &MapPoint::ratio, &MapPoint::flow, p.ratio))
            reading.zone = MapZone::choke;
        else if (!map.speedLines.empty() &&
                 p.ratio > crossingHeld(map.speedLines.back().points, &MapPoint::flow,
                                        &MapPoint::ratio, p.flow))
            reading.zone = MapZone::overspeed;
        else
            reading.zone = MapZone::ok;
    }
    if (isMeasured(map)) {
        reading.hasEfficiency = std::isfinite(p.flow) && std::isfinite(p.ratio);
        reading.efficiencyPct = reading.hasEfficiency ? measuredEfficiencyAt(map, p) : none;
    } else {
        reading.hasEfficiency = efficiencyAt(map, p, reading.efficiencyPct);
    }
    reading.hasShaftSpeed = map.speedLines.size() >= 2 && shaftSpeedAt(map, p, reading.shaftRpm);
    return reading;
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
