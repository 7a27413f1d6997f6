/*
 * Draws the boost curves as one SVG text. The curves' finite points set the axes, the axes and the
 * size set the frame, and each curve then becomes a polyline in that frame's pixels. The same pass
 * gathers points along the lines, and the legend's corner is chosen from them, so the legend can
 * only be written after the last curve. A caller that passes `lines` gets the curves there instead
 * of as polylines, while the axes and the legend come out the same.
 */
#include "pictures/spool_plot.h"

#include "pictures/plot_labels.h"
#include "pictures/svg_parts.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// A name starts 26 pixels into the legend and its sample line runs from 6 to 22, which leaves a
// gap of 4 between them.
const double legendRowPx = 16, legendPadPx = 8, legendSwatchPx = 26;
const double legendProbePx = 6; // along a line, the points the legend keeps off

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

} // namespace

std::string spoolChartSvg(const std::vector<SpoolCurve>& curves, double xFrom,
                          const std::string& xLabel, const std::string& yLabel,
                          const std::string& caption, PanelSize size,
                          std::vector<DrawnLine>* lines) {
    // Starting at xFrom and at zero keeps both on the axes whatever the curves hold, and still
    // gives usable axes when no point is finite.
    double xMost = xFrom, yLeast = 0, yMost = 0;
    for (const SpoolCurve& c : curves)
        for (const auto& [x, y] : c.points)
            if (std::isfinite(x) && std::isfinite(y)) {
                xMost = std::max(xMost, x);
                yLeast = std::min(yLeast, y);
                yMost = std::max(yMost, y);
            }
    // A value below zero moves the origin down to a whole unit: for -0.3 to 1.2 the axis starts at
    // -1, and axisFor ends it at 1.5 in steps of 0.5.
    const PlotAxis yAxis = axisFor(std::floor(yLeast), yMost);
    const PlotFrame f = panelFrame(axisTo(xFrom, xMost), yAxis, size);
    std::ostringstream svg;
    openSvg(svg, f.panelW, f.panelH, "Brenvik boost in time");
    writeCaption(svg, caption, f, yLabel);
    writeGrid(svg, f);
    std::vector<ChartPoint> drawn;
    for (const SpoolCurve& c : curves) {
        DrawnLine line{c.ink, {}, c.dashed, c.width};
        for (const auto& [x, y] : c.points)
            if (std::isfinite(x) && std::isfinite(y)) {
                const double px = f.px(x), py = f.py(y);
                // The legend keeps off the lines, not just their corners: a long straight
                // stretch (the asked boost) is looked at every few pixels.
                if (!line.markers.empty()) {
                    const DrawnMarker& last = line.markers.back();
                    // Corners 20 pixels apart get points at 6, 12 and 18 between them, and the
                    // corner itself is added below. Corners that coincide get none, so there is no
                    // division by a zero length.
                    const double length = std::hypot(px - last.x, py - last.y);
                    for (double along = legendProbePx; along < length; along += legendProbePx)
                        drawn.push_back({last.x + (px - last.x) * along / length,
                                         last.y + (py - last.y) * along / length, 1});
                }
                // The zero radius makes this a bend of the line without a marker. Points that are
                // not finite are skipped, so the line runs straight between their neighbours.
                line.markers.push_back({px, py, 0, "", "", "", 0, 0});
                drawn.push_back({px, py, 1});
            }
        if (line.markers.empty()) // a legend's entry alone
            continue;
        // The line is moved away here and must not be used afterwards; its points are already in
        // `drawn`, so the legend keeps off it all the same.
        if (lines) {
            lines->push_back(std::move(line));
            continue;
        }
        svg << "<g class=\"spool-line\"><polyline fill=\"none\" stroke=\"" << c.ink
            << "\" stroke-width=\"" << c.width << "\""
            << (c.dashed ? " stroke-dasharray=\"6 4\"" : "") << " points=\"";
        for (const DrawnMarker& p : line.markers)
            svg << p.x << "," << p.y << " ";
        svg << "\"/></g>\n";
    }
    writeAxes(svg, f, xLabel, yLabel);
    const double w = legendWidth(curves), h = legendHeight(curves);
    const LegendPlace place = emptiestCornerFromBottomRight(w, h, drawn, f);
    svg << "<g class=\"legend\" font-size=\"" << smallTextSize << "\">\n<rect x=\"" << place.x
        << "\" y=\"" << place.y << "\" width=\"" << w << "\" height=\"" << h
        << "\" fill=\"white\" fill-opacity=\"0.9\" stroke=\"#999999\"/>\n";
    double row = place.y + legendRowPx;
    for (const SpoolCurve& c : curves) {
        if (c.name.empty())
            continue;
        svg << "<g class=\"legend-spool-line\"><line x1=\"" << place.x + 6 << "\" y1=\"" << row - 4
            << "\" x2=\"" << place.x + 22 << "\" y2=\"" << row - 4 << "\" stroke=\"" << c.ink
            << "\" stroke-width=\"" << c.width << "\""
            << (c.dashed ? " stroke-dasharray=\"4 3\"" : "") << "/><text x=\""
            << place.x + legendSwatchPx << "\" y=\"" << row << "\">" << escapedXml(c.name)
            << "</text></g>\n";
        row += legendRowPx;
    }
    svg << "</g>\n</svg>\n";
    return svg.str();
}
