#include "model/turbine_map.h"

#include "model/units.h"

#include <algorithm>
#include <cmath>

namespace {

// The ellipse law (Stodola's): a turbine passes a flow, at its inlet's pressure and
// temperature, in proportion to sqrt(1 - 1/ER^2): none at a ratio of 1, rising ever
// more slowly as its nozzles near choke.
double ellipseLaw(double ratio) {
    return std::sqrt(std::max(0.0, 1 - 1 / (ratio * ratio)));
}

// A line whose last two points differ by less than this share of flow shows choke.
const double chokeFlowShare = 0.01;

// A line shows choke where its last two points differ by less than chokeFlowShare in flow.
void markChoke(TurbineLine& line) {
    const size_t n = line.points.size();
    line.choked = n >= 2 && std::abs(line.points[n - 1].flow - line.points[n - 2].flow) <
                                chokeFlowShare * line.points[n - 1].flow;
}

// The blade speed ratio's stand-in at a corrected speed and ratio: the speed over the
// isentropic spouting velocity's ratio term, sqrt(1 - ER^-(g-1)/g).
double bladeX(double speed, double ratio) {
    const double k = (exhaustGamma - 1) / exhaustGamma;
    return speed / std::sqrt(1 - std::pow(ratio, -k));
}

// The efficiency at a ratio off a line's end (or at another speed): the end's, times the
// law's change from there; the end's held where there is no law to move it by. An end
// far down the law's slope would be scaled up without bound: no moved efficiency rises
// above the highest the map measured.
double movedEfficiency(const TurbineMap& map, double endPct, double endSpeed, double endRatio,
                       double speed, double ratio) {
    const double from = efficiencyLawPct(map, endSpeed, endRatio);
    if (!(from > 0) || !std::isfinite(speed) || !std::isfinite(endSpeed))
        return endPct;
    return std::min(endPct * efficiencyLawPct(map, speed, ratio) / from, map.highestEfficiencyPct);
}

// `withEfficiency` false: the flow alone (the efficiency NaN), for a solve on the flow.
TurbineReading alongLine(const TurbineMap& map, const TurbineLine& line, double ratio,
                         bool withEfficiency = true) {
    const std::vector<TurbinePoint>& points = line.points;
    const TurbinePoint& first = points.front();
    const TurbinePoint& last = points.back();
    if (ratio < first.ratio || ratio > last.ratio) { // the ellipse law through the end
        const TurbinePoint& end = ratio < first.ratio ? first : last;
        const TurbineZone zone = ratio < first.ratio ? TurbineZone::belowMap
                                 : line.choked       ? TurbineZone::choke
                                                     : TurbineZone::ok;
        return {end.flow * ellipseLaw(ratio) / ellipseLaw(end.ratio),
                withEfficiency ? movedEfficiency(map, end.efficiencyPct, line.speed, end.ratio,
                                                 line.speed, ratio)
                               : NAN,
                zone, MapReadingKind::extrapolated};
    }
    size_t i = 1;
    while (i + 1 < points.size() && points[i].ratio < ratio)
        ++i;
    const TurbinePoint& a = points[i - 1];
    const TurbinePoint& b = points[i];
    const double t = b.ratio > a.ratio ? (ratio - a.ratio) / (b.ratio - a.ratio) : 0;
    const bool onPoint = ratio == a.ratio || ratio == b.ratio;
    return {a.flow + t * (b.flow - a.flow),
            a.efficiencyPct + t * (b.efficiencyPct - a.efficiencyPct), TurbineZone::ok,
            onPoint ? MapReadingKind::measured : MapReadingKind::interpolated};
}

// A line read at another speed beyond the lines: its flow, its efficiency moved by the
// law, extrapolated.
TurbineReading movedLine(const TurbineMap& map, const TurbineLine& line, double speed, double ratio,
                         bool withEfficiency) {
    TurbineReading r = alongLine(map, line, ratio, withEfficiency);
    if (withEfficiency)
        r.efficiencyPct = movedEfficiency(map, r.efficiencyPct, line.speed, ratio, speed, ratio);
    r.kind = MapReadingKind::extrapolated;
    return r;
}

// Fits eta = a x + b x^2 by least squares over every measured point with a speed and an
// efficiency: the law's peak is at x = -a / 2b, of -a^2 / 4b, where b < 0 < a.
void fitEfficiencyLaw(TurbineMap& map) {
    map.peakEfficiencyPct = map.peakX = NAN;
    double xx = 0, xxx = 0, xxxx = 0, ex = 0, exx = 0;
    for (const TurbineLine& line : map.lines)
        for (const TurbinePoint& p : line.points) {
            const double x = bladeX(line.speed, p.ratio);
            if (!std::isfinite(x) || !std::isfinite(p.efficiencyPct))
                continue;
            xx += x * x, xxx += x * x * x, xxxx += x * x * x * x;
            ex += p.efficiencyPct * x, exx += p.efficiencyPct * x * x;
        }
    const double det = xx * xxxx - xxx * xxx;
    if (!(det > 0))
        return;
    const double a = (ex * xxxx - exx * xxx) / det, b = (xx * exx - xxx * ex) / det;
    if (!(a > 0 && b < 0))
        return;
    map.peakX = -a / (2 * b);
    map.peakEfficiencyPct = -a * a / (4 * b);
}

// Between two readings: measured only where both lines were measured there and the
// speed is one of theirs; extrapolated where either was.
MapReadingKind between(MapReadingKind a, MapReadingKind b) {
    if (a == MapReadingKind::extrapolated || b == MapReadingKind::extrapolated)
        return MapReadingKind::extrapolated;
    return MapReadingKind::interpolated;
}

TurbineReading readLines(const TurbineMap& map, double speed, double ratio, bool withEfficiency) {
    if (map.lines.size() == 1 && !std::isfinite(speed))
        return alongLine(map, map.lines.front(), ratio, withEfficiency);
    if (!std::isfinite(speed)) // every point as one curve, of no known speed
        return alongLine(map, map.merged, ratio, withEfficiency);
    if (!std::isfinite(map.lines.front().speed)) // a flow curve for every speed
        return alongLine(map, map.lines.front(), ratio, withEfficiency);
    for (const TurbineLine& line : map.lines)
        if (line.speed == speed)
            return alongLine(map, line, ratio, withEfficiency);
    // The two lines around the speed; beyond them, the nearest moved to the speed.
    size_t upper = 0;
    while (upper < map.lines.size() && map.lines[upper].speed < speed)
        ++upper;
    if (upper == 0 || upper == map.lines.size())
        return movedLine(map, map.lines[upper == 0 ? 0 : upper - 1], speed, ratio, withEfficiency);
    const TurbineLine& a = map.lines[upper - 1];
    const TurbineLine& b = map.lines[upper];
    const double t = (speed - a.speed) / (b.speed - a.speed);
    // The flow straight between the lines at the same ratio.
    const TurbineReading ra = alongLine(map, a, ratio, false), rb = alongLine(map, b, ratio, false);
    // The region the two lines' measured ratios span at this speed, and how far along it
    // the ratio lies (0 at its low edge, 1 at its high one).
    auto spanOf = [](const TurbineLine& line, double share) {
        return line.points.front().ratio +
               share * (line.points.back().ratio - line.points.front().ratio);
    };
    auto atSpeed = [t](double x, double y) { return x + t * (y - x); };
    const double lowest = atSpeed(a.points.front().ratio, b.points.front().ratio);
    const double highest = atSpeed(a.points.back().ratio, b.points.back().ratio);
    const double along = highest > lowest ? (ratio - lowest) / (highest - lowest) : 0;
    // The efficiency straight between the lines at the same share of their spans: a
    // line's efficiency takes its shape from where along it a point lies.
    const double efficiency = withEfficiency
                                  ? atSpeed(alongLine(map, a, spanOf(a, along)).efficiencyPct,
                                            alongLine(map, b, spanOf(b, along)).efficiencyPct)
                                  : NAN;
    TurbineZone zone = TurbineZone::ok;
    if (ratio < lowest)
        zone = TurbineZone::belowMap;
    else if (ratio > highest && (t < 0.5 ? a : b).choked)
        zone = TurbineZone::choke;
    return {atSpeed(ra.correctedFlow, rb.correctedFlow), efficiency, zone,
            ratio < lowest || ratio > highest ? MapReadingKind::extrapolated
                                              : MapReadingKind::interpolated};
}

} // namespace

void sortTurbineMap(TurbineMap& map) {
    auto byRatio = [](const TurbinePoint& a, const TurbinePoint& b) { return a.ratio < b.ratio; };
    std::sort(map.lines.begin(), map.lines.end(),
              [](const TurbineLine& a, const TurbineLine& b) { return a.speed < b.speed; });
    map.merged = {NAN, {}};
    map.hasEfficiency = !map.lines.empty();
    map.highestEfficiencyPct = NAN;
    for (TurbineLine& line : map.lines) {
        std::stable_sort(line.points.begin(), line.points.end(), byRatio);
        markChoke(line);
        for (const TurbinePoint& p : line.points) {
            map.merged.points.push_back(p);
            map.hasEfficiency = map.hasEfficiency && std::isfinite(p.efficiencyPct);
            if (!(p.efficiencyPct <= map.highestEfficiencyPct))
                map.highestEfficiencyPct = p.efficiencyPct;
        }
    }
    std::stable_sort(map.merged.points.begin(), map.merged.points.end(), byRatio);
    markChoke(map.merged);
    fitEfficiencyLaw(map);
}

double efficiencyLawPct(const TurbineMap& map, double speed, double ratio) {
    if (!std::isfinite(map.peakX))
        return NAN;
    // At a ratio of 1 the blade speed ratio is endless: the wheel gives nothing.
    const double s = bladeX(speed, ratio) / map.peakX;
    return s < 2 ? map.peakEfficiencyPct * (2 * s - s * s) : 0;
}

double efficiencyOnCurve(const std::vector<TurbinePoint>& curve, double ratio) {
    if (ratio <= curve.front().ratio)
        return curve.front().efficiencyPct;
    if (ratio >= curve.back().ratio)
        return curve.back().efficiencyPct;
    size_t i = 1;
    while (curve[i].ratio < ratio)
        ++i;
    const TurbinePoint& a = curve[i - 1];
    const TurbinePoint& b = curve[i];
    return a.efficiencyPct +
           (ratio - a.ratio) / (b.ratio - a.ratio) * (b.efficiencyPct - a.efficiencyPct);
}

TurbineReading readTurbine(const TurbineMap& map, double speed, double ratio) {
    TurbineReading r = readLines(map, speed, ratio, true);
    if (!map.efficiencyCurve.empty())
        r.efficiencyPct = efficiencyOnCurve(map.efficiencyCurve, ratio);
    return r;
}

double turbineCorrectedFlow(const TurbineAtVane& at, double speed, double ratio) {
    const double a = readLines(*at.lower, speed, ratio, false).correctedFlow;
    if (at.upperShare == 0)
        return a;
    const double b = readLines(*at.upper, speed, ratio, false).correctedFlow;
    return a + at.upperShare * (b - a);
}

TurbineReading readTurbine(const TurbineAtVane& at, double speed, double ratio) {
    const TurbineReading a = readTurbine(*at.lower, speed, ratio);
    if (at.upperShare == 0)
        return a;
    const TurbineReading b = readTurbine(*at.upper, speed, ratio);
    const double t = at.upperShare;
    return {a.correctedFlow + t * (b.correctedFlow - a.correctedFlow),
            a.efficiencyPct + t * (b.efficiencyPct - a.efficiencyPct), t < 0.5 ? a.zone : b.zone,
            between(a.kind, b.kind)};
}

std::vector<TurbineLinePoint> turbineLineAt(const TurbineMap& map, double speed,
                                            size_t leastPoints) {
    if (map.lines.empty() || !std::isfinite(speed))
        return {};
    // The ratios of the measured points of the lines around the speed and of its own.
    std::vector<double> ratios;
    for (size_t i = 0; i < map.lines.size(); ++i) {
        const double at = map.lines[i].speed;
        const bool below =
            at < speed && (i + 1 == map.lines.size() || map.lines[i + 1].speed >= speed);
        const bool above = at > speed && (i == 0 || map.lines[i - 1].speed <= speed);
        if (below || above || at == speed || map.lines.size() == 1)
            for (const TurbinePoint& p : map.lines[i].points)
                ratios.push_back(p.ratio);
    }
    std::sort(ratios.begin(), ratios.end());
    ratios.erase(std::unique(ratios.begin(), ratios.end()), ratios.end());
    // Evenly between the measured ratios until there are enough.
    const size_t segments = ratios.size() - 1;
    const size_t parts =
        segments ? std::max<size_t>(1, (leastPoints + segments - 1) / segments) : 1;
    std::vector<TurbineLinePoint> out;
    for (size_t i = 0; i < ratios.size(); ++i)
        for (size_t k = 0; k < (i + 1 < ratios.size() ? parts : 1); ++k) {
            const double ratio =
                k == 0 ? ratios[i]
                       : ratios[i] + (ratios[i + 1] - ratios[i]) * double(k) / double(parts);
            out.push_back({ratio, readTurbine(map, map.lines.size() == 1 ? NAN : speed, ratio)});
        }
    return out;
}
