/*
 * Traces one speed line through a compressor map as a list of points. A speed equal to a stored
 * line's walks that line; one below or above them all walks the nearest line, scaled by growth
 * exponents. Between two lines a blend of both gives the ratio at a flow; its ok stretch is
 * searched for and then sampled evenly, each sample read with readMap. The stored lines must
 * already be in rising speed, since the ends and neighbours are picked by position.
 */
#include "model/map_line.h"

#include "model/speed_lines.h"

#include <algorithm>
#include <cmath>

namespace {

// A line's points and, between each two, evenly spaced points enough to make `least`.
std::vector<double> flowsAlong(const SpeedLine& line, size_t least) {
    // The line needs at least one point, as the subtraction wraps on an empty one; a single point
    // gives just its own flow.
    const size_t segments = line.points.size() - 1;
    // Rounded up, so the total never falls short: 5 points and a least of 10 give 4 segments of 3
    // flows, 13 with the last point.
    const size_t between = segments ? (least + segments - 1) / segments : 0;
    std::vector<double> flows;
    for (size_t i = 0; i < segments; ++i)
        for (size_t k = 0; k < std::max<size_t>(1, between); ++k)
            flows.push_back(line.points[i].flow + (line.points[i + 1].flow - line.points[i].flow) *
                                                      double(k) /
                                                      double(std::max<size_t>(1, between)));
    flows.push_back(line.points.back().flow);
    return flows;
}

LinePoint pointRead(const CompressorMap& map, MapPoint p) {
    const MapReading r = readMap(map, p);
    return {p, r.hasEfficiency, r.hasEfficiency ? r.efficiencyPct : NAN, r.kind};
}

// A measured line, or a line moved to `rpm` with the growth `g`.
std::vector<LinePoint> alongLine(const CompressorMap& map, const SpeedLine& line, const Growth& g,
                                 double rpm, size_t least) {
    // At exactly 1 the points stay as they are, without a trip through head and back that could
    // round them.
    const double scale = rpm / line.shaftRpm;
    std::vector<LinePoint> out;
    for (double flow : flowsAlong(line, least)) {
        const LineRatio at = lineRatioAt(line, flow);
        LinePoint p{};
        p.point = scale == 1 ? MapPoint{flow, at.ratio}
                             : MapPoint{flow * std::pow(scale, g.flow),
                                        ratioOfHead(headOf(at.ratio) * std::pow(scale, g.head))};
        p.kind = scale != 1   ? MapReadingKind::extrapolated
                 : at.onPoint ? MapReadingKind::measured
                              : MapReadingKind::interpolated;
        // A measured map's efficiency is looked up by the flow on the unmoved line, while islands
        // are read at the moved point.
        if (isMeasured(map)) {
            p.hasEfficiency = true;
            p.efficiencyPct = movedEfficiency(map, line, flow, rpm);
        } else {
            p.hasEfficiency = islandEfficiencyAt(map, p.point, p.efficiencyPct);
        }
        if (!p.hasEfficiency)
            p.efficiencyPct = NAN;
        out.push_back(p);
    }
    return out;
}

// Halvings that find where a traced line crosses the surge or choke line.
const int edgeHalvings = 60;
// The flows a traced line is first looked at, between its lines' extreme flows.
const int tracingSamples = 400;

} // namespace

std::vector<LinePoint> speedLineAt(const CompressorMap& map, double rpm, size_t leastPoints) {
    const std::vector<SpeedLine>& lines = map.speedLines;
    // Written as !(rpm > 0) so that NaN is turned away too.
    if (lines.empty() || !(rpm > 0) || !std::isfinite(rpm))
        return {};
    for (const SpeedLine& line : lines)
        if (line.shaftRpm == rpm)
            return alongLine(map, line, Growth{}, rpm, leastPoints);
    if (rpm < lines.front().shaftRpm)
        return alongLine(map, lines.front(), growthAtEnd(map, false), rpm, leastPoints);
    // An unstated limit is 0, so nothing is traced above the highest line then.
    if (rpm > lines.back().shaftRpm)
        return rpm <= map.speedLimitRpm
                   ? alongLine(map, lines.back(), growthAtEnd(map, true), rpm, leastPoints)
                   : std::vector<LinePoint>{};
    // The speed is now strictly between the first and last lines, so the search stops inside the
    // list.
    size_t upper = 1;
    while (lines[upper].shaftRpm < rpm)
        ++upper;
    const SpeedLine& low = lines[upper - 1];
    const SpeedLine& high = lines[upper];
    const Blend blend{low, high, growthBetween(low, high)};
    // A head of zero or less becomes NaN, which okAt refuses before it asks for a zone.
    auto ratioAt = [&](double flow) {
        const double head = blend.headAt(rpm, flow);
        return head > 0 ? ratioOfHead(head) : NAN;
    };
    auto okAt = [&](double flow) {
        const double ratio = ratioAt(flow);
        return std::isfinite(ratio) && ratio > 1 && zoneAt(map, {flow, ratio}) == MapZone::ok;
    };
    // The first stretch of flows where the traced line is in the ok zone.
    const double from = std::min(low.points.front().flow, high.points.front().flow) / 2;
    // With first flows 20 and 30 and last flows 50 and 70, the search runs from 10 to 140 in steps
    // of 0.325.
    const double to = std::max(low.points.back().flow, high.points.back().flow) * 2;
    double first = NAN, last = NAN, previous = from;
    for (int i = 0; i <= tracingSamples; ++i) {
        const double flow = from + (to - from) * i / tracingSamples;
        const bool ok = okAt(flow);
        if (ok && std::isnan(first)) {
            // `in` stays ok and `out` not ok through the halvings; at the very first sample there
            // is no earlier flow to halve towards, so it is taken as it is.
            double out = previous, in = flow; // the surge end between them
            for (int k = 0; k < edgeHalvings && i > 0; ++k)
                (okAt((out + in) / 2) ? in : out) = (out + in) / 2;
            first = in;
        }
        if (!ok && !std::isnan(first)) {
            double in = previous, out = flow; // the choke end between them
            for (int k = 0; k < edgeHalvings; ++k)
                (okAt((out + in) / 2) ? in : out) = (out + in) / 2;
            last = in;
            break;
        }
        previous = flow;
    }
    // Also empty where the line is still ok at the last sample, as no choke end was found.
    if (std::isnan(first) || std::isnan(last) || !(last > first))
        return {};
    std::vector<LinePoint> out;
    // Two at least, or the division by count - 1 below would be by zero.
    const size_t count = std::max<size_t>(leastPoints, 2);
    for (size_t i = 0; i < count; ++i) {
        const double flow = first + (last - first) * double(i) / double(count - 1);
        out.push_back(pointRead(map, {flow, ratioAt(flow)}));
    }
    return out;
}
