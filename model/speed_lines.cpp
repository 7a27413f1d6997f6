/*
 * Reads a compressor speed line at a flow, also past its points, and carries it to other shaft
 * speeds by power laws. growthBetween fits the two exponents from a pair of lines; movedTo uses
 * them to take a flow back onto the line, read the ratio there and scale its pressure rise.
 * movedEfficiency then works from that flow on the line. Lines need at least one point, with flows
 * in rising order.
 */
#include "model/speed_lines.h"

#include "model/units.h"

#include <algorithm>
#include <cmath>

LineRatio lineRatioAt(const SpeedLine& line, double flow) {
    const std::vector<MapPoint>& p = line.points;
    if (flow < p.front().flow)
        return {p.front().ratio, true, false};
    for (size_t i = 0; i < p.size(); ++i) {
        // Exact matches go first, so a repeated flow takes its first point's ratio and the
        // division below never meets a zero width.
        if (flow == p[i].flow)
            return {p[i].ratio, false, true};
        if (i > 0 && flow < p[i].flow)
            return {p[i - 1].ratio + (p[i].ratio - p[i - 1].ratio) * (flow - p[i - 1].flow) /
                                         (p[i].flow - p[i - 1].flow),
                    false, false};
    }
    if (p.size() < 2)
        return {NAN, true, false};
    const MapPoint& a = p[p.size() - 2];
    const MapPoint& b = p.back();
    if (!(b.flow > a.flow) || !(b.ratio < a.ratio))
        return {NAN, true, false}; // a line that does not fall cannot be carried on
    const double ratio = b.ratio + (b.ratio - a.ratio) / (b.flow - a.flow) * (flow - b.flow);
    // From (30, 1.8) and (40, 1.4), flow 45 gives 1.2; flow 55 would give 0.8, hence NaN.
    return {ratio > 1 ? ratio : NAN, true, false};
}

// Needs one efficiency per point: both lists share an index.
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

double headOf(double ratio) {
    return std::pow(ratio, adiabaticExponent) - 1;
}

double ratioOfHead(double head) {
    return std::pow(1 + head, 1 / adiabaticExponent);
}

Growth growthBetween(const SpeedLine& a, const SpeedLine& b) {
    const double speeds = std::log(b.shaftRpm / a.shaftRpm);
    Growth g;
    // Slopes in log space: at doubled speed, mean flow 20 to 40 gives exponent 1.
    const double flow = std::log(b.meanFlow / a.meanFlow) / speeds;
    const double head = std::log(b.largestHead / a.largestHead) / speeds;
    // Both exponents are kept or neither; equal speeds give no finite slope.
    if (flow > 0 && head > 0 && std::isfinite(flow) && std::isfinite(head))
        g = {flow, head};
    return g;
}

Growth growthAtEnd(const CompressorMap& map, bool top) {
    const std::vector<SpeedLine>& lines = map.speedLines;
    if (lines.size() < 2)
        return {};
    return top ? growthBetween(lines[lines.size() - 2], lines.back())
               : growthBetween(lines[0], lines[1]);
}

Moved movedTo(const SpeedLine& line, const Growth& g, double rpm, double flow) {
    const double logScale = std::log(rpm / line.shaftRpm); // one logarithm for both powers
    // With the fan laws, flow 20 at half the line's speed is read at 40, and the head there is
    // quartered.
    const double back = flow * std::exp(-g.flow * logScale);
    const LineRatio at = lineRatioAt(line, back);
    // A NaN ratio becomes head 0, so that blends and speed searches still get a number.
    return {std::isnan(at.ratio) ? 0 : std::exp(g.head * logScale) * headOf(at.ratio), back,
            at.extended};
}

double lowSpeedLossOf(const std::vector<SpeedLine>& lines) {
    if (lines.size() < 2 || lines[0].efficiencyPct.empty() || lines[1].efficiencyPct.empty())
        return 0;
    auto peak = [](const SpeedLine& line) {
        return *std::max_element(line.efficiencyPct.begin(), line.efficiencyPct.end()) / 100;
    };
    const double low = lines[0].shaftRpm, high = lines[1].shaftRpm;
    // Subtracting the two lines' equations cancels 1/eta_0: peaks 50 % at 50000 rpm and 80 % at
    // 100000 give 0.75 / 3e-10 = 2.5e9.
    const double loss =
        (1 / peak(lines[0]) - 1 / peak(lines[1])) / (1 / (low * low) - 1 / (high * high));
    return std::isfinite(loss) && loss > 0 ? loss : 0;
}

double movedEfficiency(const CompressorMap& map, const SpeedLine& line, double flowOnLine,
                       double rpm) {
    const double along = efficiencyAlong(line, flowOnLine);
    if (!(rpm < line.shaftRpm))
        return along;
    const double gained =
        map.lowSpeedLoss * (1 / (rpm * rpm) - 1 / (line.shaftRpm * line.shaftRpm));
    // With that loss, 50 % at 50000 rpm becomes 100 / (2 + 3) = 20 % at 25000.
    return 100 / (100 / along + gained);
}
