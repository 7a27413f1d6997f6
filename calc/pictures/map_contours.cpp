#include "pictures/map_contours.h"

#include "pictures/plot_labels.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

// The grid the map is read on, in pixels: fine enough for smooth lines.
const double gridPixels = 8;
// Contours every so many points, wider where the efficiencies span more than this.
const double fineStepPct = 2, wideStepPct = 5, widestFineSpanPct = 16;
const double contourFontSize = smallTextSize;
// Corner-cutting rounds a contour's line is smoothed by.
const int smoothingRounds = 2;
// A closed contour's fill: the lowest level's opacity, and what the highest adds.
const double leastFill = 0.03, moreFill = 0.07;

struct Grid {
    int columns, rows; // cells
    double cellW, cellH;
    std::vector<double> values; // (columns + 1) x (rows + 1) nodes, NaN where none
    double at(int i, int j) const { return values[size_t(j) * size_t(columns + 1) + size_t(i)]; }
};

// The efficiency at each node where the map gives one from its measured lines.
Grid readGrid(const CompressorMap& map, const PlotFrame& f) {
    Grid g;
    g.columns = std::max(1, int(f.plotW / gridPixels));
    g.rows = std::max(1, int(f.plotH / gridPixels));
    g.cellW = f.plotW / g.columns;
    g.cellH = f.plotH / g.rows;
    for (int j = 0; j <= g.rows; ++j) {
        const double ratio = f.y.to - double(j) / g.rows * (f.y.to - f.y.from);
        for (int i = 0; i <= g.columns; ++i) {
            const double flow = f.x.from + double(i) / g.columns * (f.x.to - f.x.from);
            const MapReading r = readMap(map, {flow, ratio});
            const bool measured = r.hasEfficiency && (r.kind == MapReadingKind::measured ||
                                                      r.kind == MapReadingKind::interpolated);
            g.values.push_back(measured ? r.efficiencyPct : NAN);
        }
    }
    return g;
}

// Where the level crosses the edge between two nodes, as a share of the way.
double crossing(double a, double b, double level) {
    return (level - a) / (b - a);
}

// Marching squares over one level: each cell whose four nodes are read gives the pieces
// of the line through it.
std::vector<ContourSegment> trace(const Grid& g, double level) {
    std::vector<ContourSegment> out;
    for (int j = 0; j < g.rows; ++j)
        for (int i = 0; i < g.columns; ++i) {
            const double v[4] = {g.at(i, j), g.at(i + 1, j), g.at(i + 1, j + 1), g.at(i, j + 1)};
            if (!(std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) &&
                  std::isfinite(v[3])))
                continue;
            const double x = chartLeft + i * g.cellW, y = chartTop + j * g.cellH;
            // The corners in turn: top left, top right, bottom right, bottom left.
            const double cx[4] = {x, x + g.cellW, x + g.cellW, x};
            const double cy[4] = {y, y, y + g.cellH, y + g.cellH};
            std::vector<std::pair<double, double>> points; // where the level crosses an edge
            for (int e = 0; e < 4; ++e) {
                const int n = (e + 1) % 4;
                if ((v[e] >= level) != (v[n] >= level)) {
                    const double t = crossing(v[e], v[n], level);
                    points.push_back({cx[e] + t * (cx[n] - cx[e]), cy[e] + t * (cy[n] - cy[e])});
                }
            }
            if (points.size() == 2) {
                out.push_back(
                    {points[0].first, points[0].second, points[1].first, points[1].second});
            } else if (points.size() == 4) {
                // A saddle: where the cell's middle lies with the first corner, the line
                // cuts off the second and the fourth corners, else the first and the third.
                const bool middleAbove = (v[0] + v[1] + v[2] + v[3]) / 4 >= level;
                const int pairs[2][4] = {{3, 0, 1, 2}, {0, 1, 2, 3}};
                const int* k = pairs[middleAbove == (v[0] >= level)];
                for (int s = 0; s < 4; s += 2)
                    out.push_back({points[k[s]].first, points[k[s]].second, points[k[s + 1]].first,
                                   points[k[s + 1]].second});
            }
        }
    return out;
}

// The pieces joined end to end into lines: an end shared by two pieces (to a millionth
// of a pixel) joins them.
std::vector<ContourLine> joined(const std::vector<ContourSegment>& pieces) {
    auto key = [](double x, double y) {
        return std::make_pair(std::llround(x * 1e6), std::llround(y * 1e6));
    };
    std::map<std::pair<long long, long long>, std::vector<size_t>> at;
    for (size_t i = 0; i < pieces.size(); ++i) {
        at[key(pieces[i].x0, pieces[i].y0)].push_back(i);
        at[key(pieces[i].x1, pieces[i].y1)].push_back(i);
    }
    std::vector<bool> used(pieces.size(), false);
    std::vector<ContourLine> lines;
    // From each end of a line first (an end on one piece only), then round the loops.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t start = 0; start < pieces.size(); ++start) {
            if (used[start])
                continue;
            const ContourSegment& s = pieces[start];
            const bool firstIsEnd = at[key(s.x0, s.y0)].size() == 1;
            const bool lastIsEnd = at[key(s.x1, s.y1)].size() == 1;
            if (pass == 0 && !firstIsEnd && !lastIsEnd)
                continue;
            ContourLine line{{}, false};
            std::pair<double, double> from =
                firstIsEnd || pass == 1 ? std::pair{s.x0, s.y0} : std::pair{s.x1, s.y1};
            size_t piece = start;
            line.points.push_back(from);
            while (true) {
                used[piece] = true;
                const ContourSegment& p = pieces[piece];
                const bool forward = key(p.x0, p.y0) == key(from.first, from.second);
                from = forward ? std::pair{p.x1, p.y1} : std::pair{p.x0, p.y0};
                line.points.push_back(from);
                size_t next = pieces.size();
                for (size_t other : at[key(from.first, from.second)])
                    if (!used[other])
                        next = other;
                if (next == pieces.size())
                    break;
                piece = next;
            }
            line.closed = pass == 1 && line.points.size() > 3 &&
                          key(line.points.front().first, line.points.front().second) ==
                              key(line.points.back().first, line.points.back().second);
            lines.push_back(std::move(line));
        }
    return lines;
}

// Corners cut (Chaikin's rule, twice): a smooth line a fraction of a cell from the
// pieces; an open line keeps its ends, on the measured map's edge.
void smoothed(ContourLine& line) {
    for (int round = 0; round < smoothingRounds; ++round) {
        const std::vector<std::pair<double, double>>& p = line.points;
        if (p.size() < 3)
            return;
        std::vector<std::pair<double, double>> out;
        const size_t n = p.size() - (line.closed ? 1 : 0); // a loop's last is its first
        if (!line.closed)
            out.push_back(p.front());
        for (size_t i = 0; i + (line.closed ? 0 : 1) < n; ++i) {
            const auto& a = p[i];
            const auto& b = p[(i + 1) % n];
            out.push_back({0.75 * a.first + 0.25 * b.first, 0.75 * a.second + 0.25 * b.second});
            out.push_back({0.25 * a.first + 0.75 * b.first, 0.25 * a.second + 0.75 * b.second});
        }
        if (line.closed)
            out.push_back(out.front());
        else
            out.push_back(p.back());
        line.points = std::move(out);
    }
}

} // namespace

std::vector<EfficiencyContour> efficiencyContours(const CompressorMap& map, const PlotFrame& f) {
    std::vector<EfficiencyContour> contours;
    if (!isMeasured(map))
        return contours;
    double lowest = INFINITY, highest = -INFINITY;
    for (const SpeedLine& line : map.speedLines)
        for (double e : line.efficiencyPct)
            lowest = std::min(lowest, e), highest = std::max(highest, e);
    if (!(highest > lowest))
        return contours;
    const double step = highest - lowest > widestFineSpanPct ? wideStepPct : fineStepPct;
    const Grid grid = readGrid(map, f);
    for (double level = std::floor(lowest / step + 1) * step; level < highest; level += step) {
        EfficiencyContour c{level, {}, 0, INFINITY, joined(trace(grid, level))};
        for (ContourLine& line : c.lines) {
            smoothed(line);
            for (size_t i = 0; i + 1 < line.points.size(); ++i)
                c.segments.push_back({line.points[i].first, line.points[i].second,
                                      line.points[i + 1].first, line.points[i + 1].second});
        }
        for (const ContourSegment& s : c.segments)
            for (const auto& p : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}})
                if (p.second < c.labelY)
                    c.labelX = p.first, c.labelY = p.second;
        if (!c.segments.empty())
            contours.push_back(c);
    }
    // The peak: the grid's best node.
    EfficiencyContour peak{-INFINITY, {}, 0, 0, {}, true};
    for (int j = 0; j <= grid.rows; ++j)
        for (int i = 0; i <= grid.columns; ++i)
            if (grid.at(i, j) > peak.efficiencyPct)
                peak.efficiencyPct = grid.at(i, j), peak.labelX = chartLeft + i * grid.cellW,
                peak.labelY = chartTop + j * grid.cellH;
    if (std::isfinite(peak.efficiencyPct) && !contours.empty())
        contours.push_back(peak);
    return contours;
}

std::vector<LabelAsk> contourLabels(const std::vector<EfficiencyContour>& contours,
                                    const std::string& textInk) {
    std::vector<LabelAsk> asks;
    std::pair<double, double> peakAt{NAN, NAN};
    for (const EfficiencyContour& c : contours)
        if (c.peak)
            peakAt = {c.labelX, c.labelY};
    for (size_t i = 0; i < contours.size(); ++i) {
        const EfficiencyContour& c = contours[i];
        if (c.peak) { // over its mark, else under or beside it
            const double x = c.labelX, y = c.labelY, fs = contourFontSize;
            asks.push_back({"peak " + fixedNumber(c.efficiencyPct, 1) + "%",
                            textInk,
                            {{x, y - peakMarkPixels - 2},
                             {x, y + peakMarkPixels + fs},
                             {x + 40, y + fs / 3},
                             {x - 40, y + fs / 3},
                             {x + 36, y - fs / 2},
                             {x - 36, y - fs / 2},
                             {x + 36, y + fs},
                             {x - 36, y + fs},
                             {x, y - peakMarkPixels - 2 - fs},
                             {x, y + peakMarkPixels + 2 * fs}},
                            contourFontSize,
                            true,
                            NAN,
                            lineOwner::contour + int(i)});
            asks.back().calloutFrom = {{x, y}}; // else led out to from its mark
            asks.back().calloutGap = peakMarkPixels + 1;
            continue;
        }
        std::vector<std::pair<double, double>> spots = {{c.labelX, c.labelY - 3}};
        for (const ContourSegment& s : c.segments)
            spots.push_back({s.x0, s.y0 - 3});
        std::stable_sort(spots.begin() + 1, spots.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        asks.push_back({formatNumber(c.efficiencyPct) + "%", textInk, spots, contourFontSize, true,
                        NAN, lineOwner::contour + int(i)});
        // Else set off from its strand, away from the peak, with a leader.
        for (const ContourSegment& s : c.segments)
            asks.back().calloutFrom.push_back({s.x0, s.y0});
        std::stable_sort(asks.back().calloutFrom.begin(), asks.back().calloutFrom.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        asks.back().centre = peakAt;
    }
    return asks;
}

std::string contoursSvg(const std::vector<EfficiencyContour>& contours, const std::string& ink,
                        const std::string& textInk, std::vector<LabelBox>& taken,
                        const std::vector<LabelBox>& keep, std::vector<LabelAsk>* asks) {
    if (contours.empty())
        return "";
    const std::vector<LabelAsk> labels = contourLabels(contours, textInk);
    std::ostringstream svg;
    svg << "<g class=\"contours\" stroke=\"" << ink << "\" stroke-width=\"1\" fill=\"none\">\n";
    double top = -INFINITY, bottom = INFINITY;
    for (const EfficiencyContour& c : contours)
        if (!c.peak)
            top = std::max(top, c.efficiencyPct), bottom = std::min(bottom, c.efficiencyPct);
    for (size_t i = 0; i < contours.size(); ++i) {
        // Closed lines lightly filled, more the higher their level; open ones not.
        const double share =
            top > bottom ? (contours[i].efficiencyPct - bottom) / (top - bottom) : 1;
        svg << (contours[i].peak ? "<g class=\"efficiency-peak\">" : "<g class=\"contour\">");
        if (contours[i].peak) { // a cross
            const double x = contours[i].labelX, y = contours[i].labelY, r = peakMarkPixels;
            svg << "<path stroke-width=\"1.5\" d=\"M" << x - r << " " << y << "L" << x + r << " "
                << y << "M" << x << " " << y - r << "L" << x << " " << y + r << "\"/>";
        }
        for (const ContourLine& line : contours[i].lines) {
            svg << "<path";
            if (line.closed)
                svg << " fill=\"" << ink << "\" fill-opacity=\"" << leastFill + share * moreFill
                    << "\"";
            svg << " d=\"M";
            for (const auto& [x, y] : line.points)
                svg << x << " " << y << " ";
            svg << (line.closed ? "Z" : "") << "\"/>";
        }
        if (asks) {
            asks->push_back(labels[i]);
        } else {
            std::vector<LabelBox> blocked = taken;
            blocked.insert(blocked.end(), keep.begin(), keep.end());
            const size_t before = blocked.size();
            writeText(svg, placeLabel(labels[i], blocked));
            taken.insert(taken.end(), blocked.begin() + long(before), blocked.end());
        }
        svg << "</g>\n";
    }
    svg << "</g>\n";
    return svg.str();
}
