#include "pictures/spool_plot.h"

#include "pictures/line_boxes.h"
#include "pictures/plot_labels.h"
#include "pictures/svg_parts.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

const double legendRowPx = 16, legendPadPx = 8, legendSwatchPx = 26;
const double legendProbePx = 6; // along a line, the points the legend keeps off
// Room right of the plot for the right-hand axis: its ticks ("150 000") and its title.
const double rightAxisPx = 74;
const double markRowPx = 15; // marks' texts stacked from the top of the plot

double legendWidth(const std::vector<SpoolCurve>& curves) {
    double widest = 0;
    for (const SpoolCurve& c : curves) {
        if (c.name.empty())
            continue;
        // Measured at the origin, since only the box's width counts here.
        const LabelBox box = textBox(0, 0, c.name, smallTextSize, false);
        widest = std::max(widest, box.x1 - box.x0);
    }
    return legendSwatchPx + widest + legendPadPx;
}

// Only named curves get a row: three of them give 8 + 3 * 16 = 56 pixels, with the last baseline
// at 48 and the padding under it.
double legendHeight(const std::vector<SpoolCurve>& curves) {
    return legendPadPx +
           legendRowPx * double(std::count_if(curves.begin(), curves.end(),
                                              [](const SpoolCurve& c) { return !c.name.empty(); }));
}

// A curve's point as drawn, with the index of the point it is (or the one before where
// the curve crosses the top).
struct VisiblePoint {
    double x, y;
    size_t index;
};

// The curve's points within the x axis, in runs: a left-axis curve cut where it rises
// past the top, each run ending (and the next starting) where it crosses it.
std::vector<std::vector<VisiblePoint>> visibleRuns(const SpoolCurve& c, double xTo, double yTop,
                                                   bool cut) {
    std::vector<std::vector<VisiblePoint>> runs(1);
    bool was = false, inside = false;
    VisiblePoint last{};
    for (size_t i = 0; i < c.points.size(); ++i) {
        const auto [x, y] = c.points[i];
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        if (x > xTo * (1 + 1e-12)) { // the curve ends where the axis does
            if (was && inside && last.x < xTo)
                runs.back().push_back(
                    {xTo, last.y + (y - last.y) * (xTo - last.x) / (x - last.x), last.index});
            break;
        }
        const bool in = !cut || y <= yTop;
        if (was && in != inside) { // where the segment crosses the top
            const double share = (yTop - last.y) / (y - last.y);
            runs.back().push_back({last.x + share * (x - last.x), yTop, last.index});
            if (!in)
                runs.emplace_back();
        }
        if (in)
            runs.back().push_back({x, y, i});
        last = {x, y, i}, was = true, inside = in;
    }
    runs.erase(std::remove_if(runs.begin(), runs.end(), [](const auto& r) { return r.empty(); }),
               runs.end());
    return runs;
}

// A text with a thin halo of the background, so that no line runs through it.
void writeHaloText(std::ostringstream& svg, double x, double y, const std::string& anchor,
                   const std::string& ink, const std::string& text) {
    svg << "<text x=\"" << x << "\" y=\"" << y << "\" text-anchor=\"" << anchor << "\" font-size=\""
        << smallTextSize << "\" fill=\"" << ink
        << "\" stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\">" << escapedXml(text)
        << "</text>\n";
}

} // namespace

std::string spoolChartSvg(const SpoolChart& chart, PanelSize size, std::vector<DrawnLine>* lines) {
    const PlotAxis xAxis = axisTo(chart.xFrom, chart.xTo);
    double yLeast = 0, yMost = std::isfinite(chart.yTo) ? chart.yTo : 0, rightMost = 0;
    for (const SpoolCurve& c : chart.curves)
        for (const auto& [x, y] : c.points) {
            if (!std::isfinite(x) || !std::isfinite(y) || x > xAxis.to)
                continue;
            if (c.onRight) {
                rightMost = std::max(rightMost, y);
                continue;
            }
            yLeast = std::min(yLeast, y);
            if (!chart.cutAtTop || !std::isfinite(chart.yTo))
                yMost = std::max(yMost, y);
        }
    // Round ticks from 0 up, and as many of the same steps below 0 as a vacuum needs.
    PlotAxis yAxis = axisFor(0, yMost - yLeast);
    yAxis.from = -std::ceil(-yLeast / yAxis.step - 1e-9) * yAxis.step;
    yAxis.to = std::max(yAxis.step, std::ceil(1.1 * yMost / yAxis.step - 1e-9) * yAxis.step);
    PlotFrame f = panelFrame(xAxis, yAxis, size);
    const bool right = !chart.rightLabel.empty() && rightMost > 0;
    if (right)
        f.plotW -= rightAxisPx;
    const PlotAxis rAxis = axisFor(0, right ? rightMost : 1);
    auto pyRight = [&](double v) {
        return chartTop + f.plotH - (v - rAxis.from) / (rAxis.to - rAxis.from) * f.plotH;
    };
    std::ostringstream svg;
    openSvg(svg, f.panelW, f.panelH, "Brenvik boost in time");
    writeCaption(svg, chart.caption, f, chart.yLabel);
    writeGrid(svg, f);
    std::vector<ChartPoint> drawn;
    std::vector<LabelBox> curveBoxes; // every line drawn, for the notes to keep off
    for (const SpoolCurve& c : chart.curves) {
        const double yTop = yAxis.to;
        for (const auto& run : visibleRuns(c, xAxis.to, yTop, chart.cutAtTop && !c.onRight)) {
            DrawnLine line{c.ink, {}, c.dash != nullptr, c.width};
            for (const VisiblePoint& p : run) {
                const double px = f.px(p.x), py = c.onRight ? pyRight(p.y) : f.py(p.y);
                // The legend keeps off the lines, not just their corners: a long straight
                // stretch (the asked boost) is looked at every few pixels.
                if (!line.markers.empty()) {
                    const DrawnMarker& last = line.markers.back();
                    const double length = std::hypot(px - last.x, py - last.y);
                    for (double along = legendProbePx; along < length; along += legendProbePx)
                        drawn.push_back({last.x + (px - last.x) * along / length,
                                         last.y + (py - last.y) * along / length, 1});
                }
                line.markers.push_back({px, py, 0, "", "", "", 0, 0});
                if (p.index < c.readouts.size())
                    line.markers.back().label = c.readouts[p.index];
                drawn.push_back({px, py, 1});
            }
            std::vector<std::pair<double, double>> pixels;
            for (const DrawnMarker& p : line.markers)
                pixels.push_back({p.x, p.y});
            const std::vector<LabelBox> along = ownedBoxesAlong(pixels, -1);
            curveBoxes.insert(curveBoxes.end(), along.begin(), along.end());
            if (lines) {
                lines->push_back(std::move(line));
                continue;
            }
            svg << "<g class=\"spool-line\"><polyline fill=\"none\" stroke=\"" << c.ink
                << "\" stroke-width=\"" << c.width << "\"";
            if (c.dash)
                svg << " stroke-dasharray=\"" << c.dash << "\"";
            svg << " points=\"";
            for (const DrawnMarker& p : line.markers)
                svg << p.x << "," << p.y << " ";
            svg << "\"/></g>\n";
        }
    }
    // The marks: a thin line across the plot, its text at the top, stacked.
    double markRow = chartTop + markRowPx;
    for (const SpoolMark& m : chart.marks) {
        if (!(m.x >= xAxis.from && m.x <= xAxis.to))
            continue;
        const double px = f.px(m.x);
        svg << "<g class=\"spool-mark\"><line x1=\"" << px << "\" y1=\"" << chartTop << "\" x2=\""
            << px << "\" y2=\"" << chartTop + f.plotH << "\" stroke=\"" << m.ink
            << "\" stroke-width=\"1\" stroke-dasharray=\"3 3\"/>\n";
        const LabelBox box = textBox(0, 0, m.text, smallTextSize, false);
        const bool leftOf = px + 4 + (box.x1 - box.x0) > chartLeft + f.plotW;
        writeHaloText(svg, leftOf ? px - 4 : px + 4, markRow, leftOf ? "end" : "start", m.ink,
                      m.text);
        svg << "</g>\n";
        for (double y = chartTop; y < chartTop + f.plotH; y += legendProbePx)
            drawn.push_back({px, y, 1});
        markRow += markRowPx;
    }
    // A note over its point, else under it, else a line or two further off, clear of the
    // other notes and of every line; one that finds no such place is left out.
    std::vector<LabelBox> noted = curveBoxes;
    for (const SpoolNote& n : chart.notes) {
        if (!(n.x >= xAxis.from && n.x <= xAxis.to))
            continue;
        const LabelBox box = textBox(0, 0, n.text, smallTextSize, false);
        const double half = (box.x1 - box.x0) / 2;
        const double x =
            std::clamp(f.px(n.x), chartLeft + half + 2, chartLeft + f.plotW - half - 2);
        const double point = f.py(std::min(n.y, yAxis.to));
        double y = NAN;
        for (double off : {-8.0, 8 + smallTextSize, -8 - smallTextSize, 8 + 2 * smallTextSize,
                           -8 - 2 * smallTextSize, -8 - 3 * smallTextSize}) {
            const double tried = point + off;
            if (tried < chartTop + smallTextSize + 2 || tried > chartTop + f.plotH - 4)
                continue;
            if (isClear(textBox(x, tried, n.text, smallTextSize, true), noted)) {
                y = tried;
                break;
            }
        }
        if (std::isnan(y))
            continue;
        const LabelBox at = textBox(x, y, n.text, smallTextSize, true);
        noted.push_back(at);
        svg << "<g class=\"spool-note\">";
        writeHaloText(svg, x, y, "middle", n.ink, n.text);
        svg << "</g>\n";
        for (double dx = -half; dx <= half; dx += legendProbePx)
            drawn.push_back({x + dx, y - 4, 1});
    }
    writeAxes(svg, f, chart.xLabel, chart.yLabel);
    if (right) {
        svg << "<g class=\"right-axis\" fill=\"black\">\n";
        for (double v = rAxis.from; v <= rAxis.to + rAxis.step / 2; v += rAxis.step)
            svg << "<text x=\"" << chartLeft + f.plotW + 6 << "\" y=\"" << pyRight(v) + 4
                << "\" text-anchor=\"start\">" << groupedRpm(v, 1) << "</text>\n";
        // Its title under it, at the right, on the line of the time axis's title.
        svg << "<text x=\"" << f.panelW - captionMargin << "\" y=\"" << chartBottomEdge(f) - 20
            << "\" text-anchor=\"end\">" << escapedXml(chart.rightLabel) << "</text>\n</g>\n";
    }
    const double w = legendWidth(chart.curves), h = legendHeight(chart.curves);
    const LegendPlace place = emptiestCornerFromBottomRight(w, h, drawn, f);
    svg << "<g class=\"legend\" font-size=\"" << smallTextSize << "\">\n<rect x=\"" << place.x
        << "\" y=\"" << place.y << "\" width=\"" << w << "\" height=\"" << h
        << "\" fill=\"white\" fill-opacity=\"0.9\" stroke=\"#999999\"/>\n";
    double row = place.y + legendRowPx;
    for (const SpoolCurve& c : chart.curves) {
        if (c.name.empty())
            continue;
        svg << "<g class=\"legend-spool-line\"><line x1=\"" << place.x + 6 << "\" y1=\"" << row - 4
            << "\" x2=\"" << place.x + 22 << "\" y2=\"" << row - 4 << "\" stroke=\"" << c.ink
            << "\" stroke-width=\"" << c.width << "\"";
        if (c.dash)
            svg << " stroke-dasharray=\"" << c.dash << "\"";
        svg << "/><text x=\"" << place.x + legendSwatchPx << "\" y=\"" << row << "\">"
            << escapedXml(c.name) << "</text></g>\n";
        row += legendRowPx;
    }
    svg << "</g>\n</svg>\n";
    return svg.str();
}
