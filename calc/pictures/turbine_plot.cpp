/*
 * Draws the turbine's chart as SVG text: the map's flow curves, the operating points on them and a
 * legend in the emptiest corner. The frame comes first, since every pixel position, the shaded
 * bands and the legend's place are worked out from it. Boxes are then gathered for the legend,
 * markers, curves and axis texts, so that the speed line labels and after them the rpm labels can
 * be placed clear of what is already there. The legend's size is worked out apart from its
 * drawing, and the two must agree.
 */
#include "pictures/turbine_plot.h"

#include "pictures/extrapolated_shade.h"
#include "pictures/line_boxes.h"
#include "pictures/plot_labels.h"
#include "pictures/svg_parts.h"
#include "rows/zones.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const char* const turbineLineInk = "#1f5fbf";
const double turbineMarkerRadius = 4; // pixels

const char* const turbineSpeedLineLegend = "speed line, corrected rpm";
const char* const expansionRatioTitle = "Expansion ratio (inlet / outlet)";
// What the legend covering a point costs: an operating point, a point of the map's lines.
const double operatingWeight = 25, mapWeight = 1;

// The widest of the rows that will be shown, at an estimated width per byte of text, and never
// under 150. A 20-byte name asks for 20 + 140 = 160 pixels; the speed line row's 25 characters ask
// for 40 + 162.5 = 202.5 and win.
double turbineLegendWidth(const std::string& name, bool extrapolated, bool speedLines) {
    return std::max({150.0, 20 + 7.0 * double(name.size()),
                     extrapolated ? 40 + 6.5 * double(std::strlen(extrapolatedLegend)) : 0,
                     speedLines ? 40 + 6.5 * double(std::strlen(turbineSpeedLineLegend)) : 0});
}

// One title row, one per zone, the shade's rows and the speed line's, at 16 pixels each; the flags
// count as 0 or 1. Two zones with speed lines and no shade give 12 + 16 * 4 = 76.
double turbineLegendHeight(size_t zones, bool extrapolated, bool speedLines) {
    return 12 + 16 * double(1 + zones + extrapolated * extrapolatedLegendRows + speedLines);
}

void writeTurbineLegend(std::ostringstream& svg, const std::string& name,
                        const std::vector<ZoneEntry<TurbineZone>>& zones, bool extrapolated,
                        bool speedLines, LegendPlace place) {
    const double x = place.x, y = place.y;
    svg << "<g class=\"legend\" font-size=\"" << smallTextSize << "\">\n<rect x=\"" << x
        << "\" y=\"" << y << "\" width=\"" << turbineLegendWidth(name, extrapolated, speedLines)
        << "\" height=\"" << turbineLegendHeight(zones.size(), extrapolated, speedLines)
        << "\" fill=\"white\" fill-opacity=\"0.9\" stroke=\"#999999\"/>\n"
        << "<text x=\"" << x + 8 << "\" y=\"" << y + 16 << "\" font-weight=\"bold\">"
        << escapedXml(name) << "</text>\n";
    // Rows go down 16 pixels at a time from here, in step with turbineLegendHeight: a row added
    // here must be counted there, or it runs out of the box.
    double row = y + 34;
    row = writeZoneEntries(svg, x, row, zones);
    if (speedLines) {
        writeLegendThinLine(svg, x, row, "#555555", 1.5, turbineSpeedLineLegend);
        row += 16;
    }
    // The shade's entry comes last, so the row is not moved on after it.
    if (extrapolated)
        writeLegendShade(svg, x, row, extrapolatedLegend, extrapolatedLegendMore);
    svg << "</g>\n";
}

// Below the lowest ratio any line was measured at and above the highest, every line is
// read by its extension rules: those bands of the chart, shaded.
std::vector<ShadedRun> turbineExtrapolatedBands(const TurbineMap& map, const PlotFrame& f) {
    // Needs a point on every line, with ratios rising along it, as the first is taken for the
    // lowest and the last for the highest.
    double lowest = INFINITY, highest = -INFINITY;
    for (const TurbineLine& line : map.lines) {
        lowest = std::min(lowest, line.points.front().ratio);
        highest = std::max(highest, line.points.back().ratio);
    }
    std::vector<ShadedRun> bands;
    const double left = chartLeft, right = chartLeft + f.plotW;
    // Without lines the two limits are still infinite and must not reach the pixel sums below.
    if (map.lines.empty())
        return bands;
    // On an axis from 1 to 4, lines measured from 1.5 to 3 leave one band from 1 to 1.5 and
    // another from 3 to 4. Both are cut at the plot's edges, and a limit on an edge leaves no
    // band.
    if (f.px(lowest) > left)
        bands.push_back({left, chartTop, std::min(right, f.px(lowest)) - left, f.plotH});
    if (f.px(highest) < right)
        bands.push_back({std::max(left, f.px(highest)), chartTop,
                         right - std::max(left, f.px(highest)), f.plotH});
    return bands;
}

// A map given as one flow curve has no finite speed on its line, so it gets neither labels nor a
// legend row.
bool hasSpeedLines(const TurbineMap& map) {
    return std::any_of(map.lines.begin(), map.lines.end(),
                       [](const TurbineLine& l) { return std::isfinite(l.speed); });
}

// The operating points, which the legend covers at the greatest cost.
std::vector<ChartPoint> operatingPoints(const std::vector<TurbineOperatingPoint>& points,
                                        const PlotFrame& f) {
    std::vector<ChartPoint> kept;
    for (const TurbineOperatingPoint& p : points)
        if (std::isfinite(p.expansionRatio) && std::isfinite(p.correctedFlow))
            kept.push_back({f.px(p.expansionRatio), f.py(p.correctedFlow), operatingWeight});
    return kept;
}

} // namespace

PlotFrame turbineFrame(const TurbineMap& map, const std::vector<TurbineOperatingPoint>& points,
                       double flowScale, const std::string& title, PanelSize size) {
    // These starting values are the axes' own lower ends, so a map and points without a finite
    // value still give a maximum that is not below the minimum.
    double maxRatio = 1, maxFlow = 0;
    auto extend = [&](double ratio, double flow) {
        if (std::isfinite(ratio))
            maxRatio = std::max(maxRatio, ratio);
        if (std::isfinite(flow))
            maxFlow = std::max(maxFlow, flow);
    };
    // Only the map's flows are scaled; the operating points' flows are already in the picture's
    // unit.
    for (const TurbineLine& line : map.lines)
        for (const TurbinePoint& p : line.points)
            extend(p.ratio, p.flow * flowScale);
    for (const TurbineOperatingPoint& p : points)
        extend(p.expansionRatio, p.correctedFlow);
    // A first frame without regard to the legend: whether bands are shaded, and so how large the
    // legend is, can only be told from a frame.
    const PlotFrame f = panelFrame(axisFor(1, maxRatio), axisFor(0, maxFlow), size);
    const bool shaded = !turbineExtrapolatedBands(map, f).empty();
    return withRoomForLegend(
        f, turbineLegendWidth(title, shaded, hasSpeedLines(map)),
        turbineLegendHeight(zonesDrawn(turbineZones(), points).size(), shaded, hasSpeedLines(map)),
        operatingPoints(points, f));
}

std::string turbineMapSvg(const TurbineMap& map, const std::vector<TurbineOperatingPoint>& points,
                          double flowScale, const std::string& flowLabel, const std::string& title,
                          const std::string& caption, PictureParts* parts, PanelSize size) {
    // The same call a caller can make for itself: with equal arguments both get the same pixel for
    // a point.
    const PlotFrame f = turbineFrame(map, points, flowScale, title, size);
    std::ostringstream svg;
    openSvg(svg, f.panelW, f.panelH, "Brenvik turbine operating line on " + escapedXml(map.name));
    // With parts the caption is left out of the SVG altogether.
    if (!parts)
        writeCaption(svg, caption, f, flowLabel);
    // What is written later lies on top: the grid, then the shade, the curves, the axes, the
    // operating line and last the legend.
    writeGrid(svg, f);
    const std::vector<ShadedRun> shaded = turbineExtrapolatedBands(map, f);
    svg << extrapolatedSvg(shaded);
    DrawnLine line;
    line.ink = turbineLineInk;
    // Kept in step with line.markers, one entry in each per finite point, because the label
    // placing below hands back an index that is used in both.
    std::vector<SpeedMarker> markers;
    for (const TurbineOperatingPoint& p : points)
        if (std::isfinite(p.expansionRatio) && std::isfinite(p.correctedFlow)) {
            const double x = f.px(p.expansionRatio), y = f.py(p.correctedFlow);
            line.markers.push_back({x, y, turbineMarkerRadius, turbineZoneColour(p.zone), "", ""});
            line.markers.back().shape = zoneEntry(p.zone).shape;
            markers.push_back({x, y, p.rpm});
        }
    // The legend where it covers the least: the operating points most, then the map's.
    const bool speedLines = hasSpeedLines(map);
    // One operating point weighs as much as 25 map points, so a corner over a stretch of curve is
    // preferred to one over a marker.
    std::vector<ChartPoint> data = operatingPoints(points, f);
    for (const TurbineLine& l : map.lines)
        for (const TurbinePoint& p : l.points)
            data.push_back({f.px(p.ratio), f.py(p.flow * flowScale), mapWeight});
    // The size must come from the same name, zones and flags as writeTurbineLegend is given, or
    // the corner chosen and the box blocked would not fit the legend drawn.
    const double legendW = turbineLegendWidth(title, !shaded.empty(), speedLines);
    const std::vector<ZoneEntry<TurbineZone>> zones = zonesDrawn(turbineZones(), points);
    const double legendH = turbineLegendHeight(zones.size(), !shaded.empty(), speedLines);
    const LegendPlace place = emptiestCorner(legendW, legendH, data, f);
    const LabelBox legendBox{place.x, place.y, place.x + legendW, place.y + legendH};
    // The map's curves, each speed line labelled at its high end clear of the other
    // labels, the markers and the legend: in a saved picture with its curve, in a
    // window's handed to the window, which draws them over its line.
    std::vector<LabelBox> blocked = {legendBox};
    for (const DrawnMarker& m : line.markers)
        blocked.push_back({m.x - m.radius, m.y - m.radius, m.x + m.radius, m.y + m.radius});
    // Every speed line's boxes: a label keeps off all but its own, and the rpm labels off
    // all of them and off the operating line.
    std::vector<LabelBox> lineBoxes;
    // All lines' boxes are gathered before any label is placed, so that the first line's label
    // also keeps off the curves after it.
    for (size_t i = 0; i < map.lines.size(); ++i) {
        std::vector<std::pair<double, double>> pixels;
        for (const TurbinePoint& p : map.lines[i].points)
            pixels.push_back({f.px(p.ratio), f.py(p.flow * flowScale)});
        const std::vector<LabelBox> along =
            ownedBoxesAlong(pixels, lineOwner::turbineLine + int(i));
        lineBoxes.insert(lineBoxes.end(), along.begin(), along.end());
    }
    const std::vector<LabelBox> axes = axisTextBoxes(f, expansionRatioTitle, flowLabel);
    lineBoxes.insert(lineBoxes.end(), axes.begin(), axes.end());
    blocked.insert(blocked.end(), lineBoxes.begin(), lineBoxes.end());
    // What is in the list beyond this size after the loop are the boxes of the placed speed line
    // labels, which the rpm labels must avoid.
    const size_t labelsFrom = blocked.size();
    svg << "<g class=\"turbine-lines\" stroke=\"#555555\" stroke-width=\"1.5\" fill=\"none\">\n";
    for (size_t i = 0; i < map.lines.size(); ++i) {
        const TurbineLine& l = map.lines[i];
        svg << "<g class=\"turbine-line\"><polyline points=\"";
        for (const TurbinePoint& p : l.points)
            svg << f.px(p.ratio) << "," << f.py(p.flow * flowScale) << " ";
        svg << "\"/>";
        if (std::isfinite(l.speed)) {
            const TurbinePoint& end = l.points.back();
            std::vector<std::pair<double, double>> pixels;
            for (const TurbinePoint& p : l.points)
                pixels.push_back({f.px(p.ratio), f.py(p.flow * flowScale)});
            // The label is first asked for 4 pixels right of and below the curve's last point.
            LabelAsk ask = speedLineAsk(l.speed, f.px(end.ratio) + 4,
                                        f.py(end.flow * flowScale) + 4, "#555555", pixels);
            // The same number as its curve's boxes were given above; with another, the label would
            // be kept off its own line or let onto a different one.
            ask.owner = lineOwner::turbineLine + int(i);
            const DrawnText label = placeLabel(ask, blocked);
            if (parts)
                parts->texts.push_back(label);
            else
                writeText(svg, label);
        }
        svg << "</g>\n";
    }
    svg << "</g>\n";
    writeAxes(svg, f, expansionRatioTitle, flowLabel);
    // The blocked list is not passed on whole: its marker boxes are left out, as the markers go to
    // placeSpeedLabels by themselves.
    std::vector<LabelBox> taken(blocked.begin() + long(labelsFrom), blocked.end());
    taken.push_back(legendBox);
    taken.insert(taken.end(), lineBoxes.begin(), lineBoxes.end());
    for (const PlacedLabel& label : placeSpeedLabels(markers, taken, {})) {
        // A marker without a placed label keeps its empty text.
        DrawnMarker& m = line.markers[label.marker];
        m.label = speedLabelText(markers[label.marker].rpm);
        m.labelX = label.x;
        m.labelBaseline = label.baseline;
    }
    addDrawnLine(svg, line, parts);
    writeTurbineLegend(svg, title, zones, !shaded.empty(), speedLines, place);
    svg << "</svg>\n";
    return svg.str();
}
