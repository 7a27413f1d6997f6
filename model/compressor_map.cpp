#include "compressor_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const double none = std::numeric_limits<double>::quiet_NaN();

// Where the line crosses the ratio r, the largest flow of the crossings; NaN if the
// line never reaches r.
double flowAtRatio(const std::vector<MapPoint>& line, double r) {
    double flow = none;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const MapPoint& a = line[i];
        const MapPoint& b = line[i + 1];
        if (r < std::min(a.ratio, b.ratio) || r > std::max(a.ratio, b.ratio))
            continue;
        const double f = a.ratio == b.ratio
                             ? std::max(a.flow, b.flow)
                             : a.flow + (b.flow - a.flow) * (r - a.ratio) / (b.ratio - a.ratio);
        if (!(f <= flow))
            flow = f;
    }
    return flow;
}

// Where the line crosses the flow f, the largest ratio of the crossings; NaN if the
// line never reaches f.
double ratioAtFlow(const std::vector<MapPoint>& line, double f) {
    double ratio = none;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const MapPoint& a = line[i];
        const MapPoint& b = line[i + 1];
        if (f < std::min(a.flow, b.flow) || f > std::max(a.flow, b.flow))
            continue;
        const double r = a.flow == b.flow
                             ? std::max(a.ratio, b.ratio)
                             : a.ratio + (b.ratio - a.ratio) * (f - a.flow) / (b.flow - a.flow);
        if (!(r <= ratio))
            ratio = r;
    }
    return ratio;
}

// The end of the line nearest in ratio stands for it beyond its ends.
double flowAtRatioHeld(const std::vector<MapPoint>& line, double r) {
    const double flow = flowAtRatio(line, r);
    if (!std::isnan(flow))
        return flow;
    const auto lowest = std::min_element(line.begin(), line.end(),
                                         [](auto& a, auto& b) { return a.ratio < b.ratio; });
    const auto highest = std::max_element(line.begin(), line.end(),
                                          [](auto& a, auto& b) { return a.ratio < b.ratio; });
    return r < lowest->ratio ? lowest->flow : highest->flow;
}

double ratioAtFlowHeld(const std::vector<MapPoint>& line, double f) {
    const double ratio = ratioAtFlow(line, f);
    if (!std::isnan(ratio))
        return ratio;
    const auto leftmost = std::min_element(line.begin(), line.end(),
                                           [](auto& a, auto& b) { return a.flow < b.flow; });
    const auto rightmost = std::max_element(line.begin(), line.end(),
                                            [](auto& a, auto& b) { return a.flow < b.flow; });
    return f < leftmost->flow ? leftmost->ratio : rightmost->ratio;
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

const char* zoneName(MapZone zone) {
    switch (zone) {
    case MapZone::ok:
        return "ok";
    case MapZone::surge:
        return "surge";
    case MapZone::choke:
        return "choke";
    case MapZone::overspeed:
        return "overspeed";
    case MapZone::offMap:
        break;
    }
    return "off-map";
}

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
        else if (!map.choke.empty() && p.flow > flowAtRatioHeld(map.choke, p.ratio))
            reading.zone = MapZone::choke;
        else if (!map.speedLines.empty() &&
                 p.ratio > ratioAtFlowHeld(map.speedLines.back().points, p.flow))
            reading.zone = MapZone::overspeed;
        else
            reading.zone = MapZone::ok;
    }
    reading.hasEfficiency = efficiencyAt(map, p, reading.efficiencyPct);
    reading.hasShaftSpeed = map.speedLines.size() >= 2 && shaftSpeedAt(map, p, reading.shaftRpm);
    return reading;
}

double lowestIslandEfficiency(const CompressorMap& map) {
    return map.islands.empty() ? none : map.islands.front().efficiency;
}

void sortMap(CompressorMap& map) {
    std::stable_sort(map.islands.begin(), map.islands.end(),
                     [](auto& a, auto& b) { return a.efficiency < b.efficiency; });
    std::stable_sort(map.speedLines.begin(), map.speedLines.end(),
                     [](auto& a, auto& b) { return a.shaftRpm < b.shaftRpm; });
    double maxFlow = 0, maxRatio = 0;
    auto extend = [&](const std::vector<MapPoint>& points) {
        for (const MapPoint& p : points) {
            maxFlow = std::max(maxFlow, p.flow);
            maxRatio = std::max(maxRatio, p.ratio);
        }
    };
    extend(map.surge);
    extend(map.choke);
    for (const auto& island : map.islands)
        extend(island.outline);
    for (const auto& line : map.speedLines)
        extend(line.points);
    map.flowScale = maxFlow > 0 ? maxFlow : 1;
    map.ratioScale = maxRatio > 1 ? maxRatio - 1 : 1;
}
