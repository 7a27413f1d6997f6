#include "pictures/svg_plot.h"

#include "pictures/extrapolated_shade.h"
#include "pictures/line_boxes.h"
#include "pictures/map_legends.h"
#include "pictures/map_limits.h"
#include "pictures/plot_labels.h"
#include "pictures/svg_parts.h"
#include "rows/zones.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <sstream>

namespace {

const double left = chartLeft, top = chartTop;

const double overlaySpeedLineOpacity = 0.45;
const char* const noMapInk = "#d55e00"; // the markers of a line without a map
const double markerRadius = 4;          // pixels
const double overlayRingWidth = 3;      // pixels of each overlaid map's ring
const char* const pressureRatioTitle = "Pressure ratio (outlet / inlet)";

void appendBoxes(std::vector<LabelBox>& to, const std::vector<LabelBox>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The lines an operating point's speed label keeps off: all but the islands' and the
// contours' outlines, which fill a bench's map and which it may cross under its halo,
// faint as they are, rather than be left out.
std::vector<LabelBox> withoutOutlines(const std::vector<LabelBox>& boxes) {
    std::vector<LabelBox> kept;
    for (const LabelBox& b : boxes)
        if (!isOutline(b.owner))
            kept.push_back(b);
    return kept;
}

// Draws the map; its labels' boxes go to `labels`, for the speed labels to keep clear of.
// An island's label sits at its highest point clear of the labels and of `keep`. Given
// `asks`, the labels are not drawn but asked there, for a window to place among its lines.
void writeMap(std::ostringstream& svg, const CompressorMap& map, const PlotFrame& f,
              const MapInk& ink, std::vector<LabelBox>& labels, const std::vector<LabelBox>& keep,
              std::vector<LabelAsk>* asks = nullptr) {
    auto points = [&](const std::vector<MapPoint>& line) {
        std::ostringstream out;
        for (const MapPoint& p : line)
            out << f.px(p.flow) << "," << f.py(p.ratio) << " ";
        return out.str();
    };
    auto label = [&](const LabelAsk& ask) {
        if (asks) {
            asks->push_back(ask);
            return;
        }
        std::vector<LabelBox> blocked = labels;
        blocked.insert(blocked.end(), keep.begin(), keep.end());
        const size_t before = blocked.size();
        writeText(svg, placeLabel(ask, blocked));
        labels.insert(labels.end(), blocked.begin() + long(before), blocked.end());
    };
    svg << "<g class=\"islands\" stroke=\"" << ink.islands << "\" stroke-width=\"1\">\n";
    for (size_t i = 0; i < map.islands.size(); ++i) {
        const EfficiencyIsland& island = map.islands[i];
        if (island.outline.empty())
            continue;
        // The island's label sits over its outline, as high as it is clear; else on it,
        // the line under its halo; else, for a small one (the peak), inside it; else set
        // off outside it with a leader.
        std::vector<MapPoint> outline = island.outline;
        std::stable_sort(outline.begin(), outline.end(),
                         [](const MapPoint& a, const MapPoint& b) { return a.ratio > b.ratio; });
        std::vector<std::pair<double, double>> spots;
        double sumX = 0, sumY = 0;
        for (const MapPoint& p : outline) {
            spots.push_back({f.px(p.flow), f.py(p.ratio) - 3});
            sumX += f.px(p.flow), sumY += f.py(p.ratio);
        }
        for (const MapPoint& p : outline)
            spots.push_back({f.px(p.flow), f.py(p.ratio) + smallTextSize * 0.35});
        const double n = double(outline.size());
        spots.push_back({sumX / n, sumY / n + smallTextSize * 0.35});
        svg << "<g class=\"island\"><polygon fill=\"" << ink.islands << "\" fill-opacity=\""
            << ink.islandFill << "\" points=\"" << points(island.outline) << "\"/>";
        LabelAsk ask{formatNumber(island.efficiency) + "%",
                     ink.islandText,
                     spots,
                     smallTextSize,
                     true,
                     NAN,
                     ink.ownerBase + lineOwner::island + int(i)};
        // Where the islands nest too close for it: set off outside, led back to its own.
        for (const MapPoint& p : outline)
            ask.calloutFrom.push_back({f.px(p.flow), f.py(p.ratio)});
        ask.centre = {sumX / n, sumY / n};
        label(ask);
        svg << "</g>\n";
    }
    svg << "</g>\n<g class=\"speed-lines\" stroke=\"" << ink.speedLineInk << "\" stroke-opacity=\""
        << ink.speedLineOpacity << "\" stroke-width=\"1\" fill=\"none\">\n";
    for (size_t i = 0; i < map.speedLines.size(); ++i) {
        const SpeedLine& line = map.speedLines[i];
        const MapPoint& end = line.points.back();
        svg << "<g class=\"speed-line\"><polyline points=\"" << points(line.points) << "\"/>";
        if (!line.efficiencyPct.empty()) // a bench's measured points
            for (const MapPoint& p : line.points)
                svg << "<circle cx=\"" << f.px(p.flow) << "\" cy=\"" << f.py(p.ratio)
                    << "\" r=\"2\" fill=\"" << ink.speedLineInk << "\"/>";
        std::vector<std::pair<double, double>> pixels;
        for (const MapPoint& p : line.points)
            pixels.push_back({f.px(p.flow), f.py(p.ratio)});
        LabelAsk ask = speedLineAsk(line.shaftRpm, f.px(end.flow) + 4, f.py(end.ratio) + 4,
                                    ink.speedLabelInk, pixels);
        ask.owner = ink.ownerBase + lineOwner::speedLine + int(i);
        label(ask);
        svg << "</g>\n";
    }
    svg << "</g>\n";
    svg << "<polyline class=\"surge-line\" fill=\"none\" stroke=\"" << ink.lines
        << "\" stroke-width=\"2.5\" points=\"" << points(map.surge) << "\"/>\n";
    if (!map.choke.empty())
        svg << "<polyline class=\"choke-line\" fill=\"none\" stroke=\"" << ink.lines
            << "\" stroke-width=\"2\" stroke-dasharray=\"8,4\" points=\"" << points(map.choke)
            << "\"/>\n";
    const std::vector<MapPoint> margin = surgeMarginLine(map, ink.surgeMarginPct);
    if (!margin.empty())
        svg << "<polyline class=\"surge-margin-line\" fill=\"none\" stroke=\"" << ink.surgeMargin
            << "\" stroke-width=\"1.5\" stroke-dasharray=\"" << surgeMarginDash << "\" points=\""
            << points(margin) << "\"/>\n";
    const std::vector<MapPoint> limit = speedLimitLine(map);
    if (!limit.empty())
        svg << "<polyline class=\"speed-limit-line\" fill=\"none\" stroke=\"" << ink.speedLimit
            << "\" stroke-width=\"2\" stroke-dasharray=\"" << speedLimitDash << "\" points=\""
            << points(limit) << "\"/>\n";
}

// What a legend covering a point costs: an operating point, a logged point, a map's
// line's point, a piece of a contour.
const double operatingWeight = 25, logWeight = markerWeight, mapWeight = 1, contourWeight = 0.2;

DrawnLog layOutLog(const std::vector<MapPoint>& points, const PlotFrame& f) {
    DrawnLog log{logInk, logMarkerRadius, {}};
    for (const MapPoint& p : points)
        if (std::isfinite(p.flow) && std::isfinite(p.ratio))
            log.centres.push_back({f.px(p.flow), f.py(p.ratio)});
    return log;
}

void writeDrawnLog(std::ostringstream& svg, const DrawnLog& log) {
    svg << "<g class=\"log-points\" fill=\"none\" stroke=\"" << log.ink
        << "\" stroke-width=\"1\">\n";
    for (const auto& c : log.centres)
        svg << "<circle cx=\"" << c.first << "\" cy=\"" << c.second << "\" r=\"" << log.radius
            << "\"/>\n";
    svg << "</g>\n";
}

// A log's points written into the picture, or handed to the window to draw.
void addLog(std::ostringstream& svg, const PictureLog* log, size_t panel, const PlotFrame& f,
            PictureParts* parts) {
    if (!log || panel >= log->points.size())
        return;
    const DrawnLog drawn = layOutLog(log->points[panel], f);
    if (parts)
        parts->logs.push_back(drawn);
    else
        writeDrawnLog(svg, drawn);
}

// The line through the points and a marker at each, coloured by its zone on a map
// (ringed in the line's ink where lines are overlaid); speed labels at round speeds,
// clear of each other, of the markers and of what `taken` holds (the map's labels and
// lines). Overlaid lines share their speeds: only the first is labelled.
DrawnLine layOutOperatingLine(const std::vector<OperatingPoint>& points, const PlotFrame& f,
                              const std::string& ink, bool zoneMarkers,
                              const std::vector<LabelBox>& taken, bool ringed = false,
                              bool labels = true, double radius = markerRadius) {
    DrawnLine line;
    line.ink = ink;
    std::vector<SpeedMarker> markers;
    for (const OperatingPoint& p : points)
        if (std::isfinite(p.correctedFlow) && std::isfinite(p.pressureRatio)) {
            const double x = f.px(p.correctedFlow), y = f.py(p.pressureRatio);
            line.markers.push_back(
                {x, y, radius, zoneMarkers ? zoneColour(p.zone) : noMapInk, ringed ? ink : "", ""});
            if (zoneMarkers)
                line.markers.back().shape = zoneEntry(p.zone).shape;
            markers.push_back({x, y, p.rpm});
        }
    if (labels)
        for (const PlacedLabel& label : placeSpeedLabels(markers, taken, {})) {
            DrawnMarker& m = line.markers[label.marker];
            m.label = speedLabelText(markers[label.marker].rpm);
            m.labelX = label.x;
            m.labelBaseline = label.baseline;
        }
    return line;
}

// Where a turbine falls short, the boost it reaches, dashed under the asked line: the
// reachable point of each short row, the asked one of the others the turbine drives; none
// when no row is short.
// Its boxes go to `boxes`, for the speed labels to keep off.
void addReachableLine(std::ostringstream& svg, const std::vector<OperatingPoint>& points,
                      const PlotFrame& f, const std::string& ink, PictureParts* parts,
                      std::vector<LabelBox>& boxes) {
    if (!anyReachable(points))
        return;
    DrawnLine line;
    line.ink = ink;
    line.dashed = true;
    for (const OperatingPoint& p : points) {
        const bool reached = std::isfinite(p.reachableFlow) && std::isfinite(p.reachableRatio);
        const double flow = reached ? p.reachableFlow : p.correctedFlow;
        const double ratio = reached ? p.reachableRatio : p.pressureRatio;
        if (p.turbineKnown && std::isfinite(flow) && std::isfinite(ratio))
            line.markers.push_back({f.px(flow), f.py(ratio), 0, "", "", ""});
    }
    std::vector<std::pair<double, double>> pixels;
    for (const DrawnMarker& m : line.markers)
        pixels.push_back({m.x, m.y});
    appendBoxes(boxes, ownedBoxesAlong(pixels, -1));
    addDrawnLine(svg, line, parts);
}

// The points no legend should cover, with what covering them costs: the operating
// points (and where a turbine leaves the boost) most, then the log's.
std::vector<ChartPoint> keptPoints(const std::vector<std::vector<OperatingPoint>>& lines,
                                   const PictureLog* log, size_t logPanel, const PlotFrame& f) {
    std::vector<ChartPoint> kept;
    size_t most = log && logPanel < log->points.size() ? log->points[logPanel].size() : 0;
    for (const std::vector<OperatingPoint>& points : lines)
        most += 2 * points.size();
    kept.reserve(most);
    for (const std::vector<OperatingPoint>& points : lines)
        for (const OperatingPoint& p : points)
            for (const auto& [flow, ratio] : {std::pair{p.correctedFlow, p.pressureRatio},
                                              std::pair{p.reachableFlow, p.reachableRatio}})
                if (std::isfinite(flow) && std::isfinite(ratio))
                    kept.push_back({f.px(flow), f.py(ratio), operatingWeight});
    if (log && logPanel < log->points.size())
        for (const MapPoint& p : log->points[logPanel])
            if (std::isfinite(p.flow) && std::isfinite(p.ratio))
                kept.push_back({f.px(p.flow), f.py(p.ratio), logWeight});
    return kept;
}

// The boxes of the markers at those points, which no label covers.
std::vector<LabelBox> markerBoxes(const std::vector<ChartPoint>& points,
                                  double radius = markerRadius) {
    const double r = radius + 1;
    std::vector<LabelBox> boxes;
    boxes.reserve(points.size());
    for (const ChartPoint& p : points)
        boxes.push_back({p.x - r, p.y - r, p.x + r, p.y + r});
    return boxes;
}

// And the map's lines, a point every few pixels along each, which a legend had best
// leave clear too.
void addMapPoints(std::vector<ChartPoint>& data, const CompressorMap& map, const PlotFrame& f) {
    for (const LabelBox& b : mapChartLineBoxes(map, f, {}, NAN))
        data.push_back({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, mapWeight});
}

} // namespace

PlotFrame mapChartFrame(const PlotFrame& shared, const std::vector<OperatingPoint>& points,
                        const CompressorMap& map, const PictureLog* log, size_t logPanel,
                        const ChartLines& asked) {
    const double surgeMarginPct = asked.surgeMarginPct;
    // The legend as large as it may be drawn: shaded or not is known only in the frame.
    LegendContent legend{map,
                         log ? log->legend : "",
                         anyReachable(points),
                         !map.speedLines.empty(),
                         zonesDrawn(compressorZones(), points),
                         surgeMarginPct,
                         asked.spoolPath};
    if (std::any_of(map.speedLines.begin(), map.speedLines.end(),
                    [](const SpeedLine& l) { return !l.efficiencyPct.empty(); }))
        legend.peakPct = 100; // a bench's contours may mark a peak: its widest figure
    // Beside the plot where every corner would cover a point or the map's lines.
    std::vector<ChartPoint> covered = keptPoints({points}, log, logPanel, shared);
    addMapPoints(covered, map, shared);
    return withRoomForLegend(shared, legend.width(), legend.height(), covered);
}

PlotFrame overlaidFrame(const std::vector<std::vector<OperatingPoint>>& lines,
                        const std::vector<CompressorMap>& maps, const PictureLog* log,
                        PanelSize size, const ChartLines& asked) {
    const PlotFrame shared = sharedFrameFor(lines, maps, log, size);
    const OverlayKinds kinds = overlayKinds(lines, maps, log, asked);
    std::vector<ChartPoint> covered = keptPoints(lines, log, 0, shared);
    for (const CompressorMap& map : maps)
        addMapPoints(covered, map, shared);
    return withRoomForLegend(shared, overlayLegendWidth(maps, kinds),
                             overlayLegendHeight(maps, kinds), covered);
}

PlotFrame sharedFrameFor(const std::vector<std::vector<OperatingPoint>>& lines,
                         const std::vector<CompressorMap>& maps, const PictureLog* log,
                         PanelSize size) {
    double maxFlow = 0, maxRatio = 1;
    auto extend = [&](double flow, double ratio) {
        if (std::isfinite(flow))
            maxFlow = std::max(maxFlow, flow);
        if (std::isfinite(ratio))
            maxRatio = std::max(maxRatio, ratio);
    };
    for (const std::vector<OperatingPoint>& points : lines)
        for (const OperatingPoint& p : points)
            extend(p.correctedFlow, p.pressureRatio);
    for (const CompressorMap& map : maps)
        for (const MapPoint& p : allPoints(map))
            extend(p.flow, p.ratio);
    if (log)
        for (const std::vector<MapPoint>& points : log->points)
            for (const MapPoint& p : points)
                extend(p.flow, p.ratio);
    return panelFrame(axisFor(0, maxFlow), axisFor(1, maxRatio), size);
}

std::string operatingLineSvg(const std::vector<OperatingPoint>& points, const CompressorMap* map,
                             const std::string& flowLabel, const PlotFrame& f,
                             const std::string& caption, PictureParts* parts, const PictureLog* log,
                             size_t logPanel, const ChartLines& asked) {
    const double surgeMarginPct = asked.surgeMarginPct;
    MapInk ink = mapInk;
    ink.surgeMarginPct = surgeMarginPct;
    if (parts)
        parts->compressorFrames.push_back(f);
    std::ostringstream svg;
    openSvg(svg, f.panelW, f.panelH,
            "Brenvik operating line" + (map ? " on " + escapedXml(map->name) : std::string()));
    if (!parts)
        writeCaption(svg, caption, f, pressureRatioTitle);
    writeGrid(svg, f);
    std::vector<LabelBox> taken;
    const std::vector<ChartPoint> kept = keptPoints({points}, log, logPanel, f);
    const std::vector<LabelBox> keep = markerBoxes(kept);
    // Where the map is read by its extension rules, shaded under it; a bench's map, its
    // efficiency traced in contours.
    ShadedArea shaded;
    std::vector<EfficiencyContour> contours;
    std::vector<LabelBox> lineBoxes; // every line of the map's, for the labels to keep off
    // The legend where it covers the fewest of the chart's points, and the speed labels
    // clear of it.
    const std::string logLegend = log ? log->legend : "";
    std::optional<LegendContent> legend;
    LegendPlace place{left + 12, top + 12};
    auto placeLegend = [&] {
        if (legend)
            return;
        legend.emplace(LegendContent{*map, logLegend, anyReachable(points), !shaded.shadesNothing(),
                                     zonesDrawn(compressorZones(), points), surgeMarginPct,
                                     asked.spoolPath});
        for (const EfficiencyContour& c : contours)
            if (c.peak)
                legend->peakPct = c.efficiencyPct;
        // What the legend may cover, by how much a reader needs it: the operating points
        // most, then the log's, then the map's lines and contours.
        std::vector<ChartPoint> data = kept;
        addMapPoints(data, *map, f);
        for (const EfficiencyContour& c : contours)
            for (const ContourSegment& s : c.segments)
                data.push_back({s.x0, s.y0, contourWeight});
        place = emptiestCorner(legend->width(), legend->height(), data, f);
    };
    auto legendBox = [&] {
        return LabelBox{place.x, place.y, place.x + legend->width(), place.y + legend->height()};
    };
    if (map && parts && parts->shades) { // the window's, drawn once for the frame
        ShadeMemo::Entry& found =
            mapOverlays(*map, f, *parts->shades, mapInk.islands, mapInk.islandText);
        shaded = found.area, contours = found.contours;
        svg << found.svg;
        const bool sameMargin = found.mapSurgeMarginPct == surgeMarginPct ||
                                (std::isnan(found.mapSurgeMarginPct) && std::isnan(surgeMarginPct));
        if (!found.mapDrawn || !sameMargin) {
            if (found.mapDrawn) // the contours' labels stay, the map's go
                found.labels.resize(found.contourLabels);
            std::ostringstream drawn;
            std::vector<LabelBox> none;
            writeMap(drawn, *map, f, ink, none, {}, &found.labels);
            found.mapSvg = drawn.str();
            found.mapDrawn = true;
            found.mapSurgeMarginPct = surgeMarginPct;
        }
        svg << found.mapSvg;
        // The map's labels placed anew, clear of this line's markers, of the legend and
        // of every line but their own.
        placeLegend();
        taken = keep;
        taken.push_back(legendBox());
        lineBoxes = mapChartLineBoxes(*map, f, contours, surgeMarginPct);
        appendBoxes(lineBoxes, axisTextBoxes(f, flowLabel, pressureRatioTitle));
        taken.insert(taken.end(), lineBoxes.begin(), lineBoxes.end());
        const size_t labelsFrom = taken.size();
        for (DrawnText& text : placeLabels(found.labels, taken))
            parts->texts.push_back(std::move(text));
        taken.erase(taken.begin(), taken.begin() + long(labelsFrom));
    } else if (map) {
        shaded = extrapolatedArea(*map, f), contours = efficiencyContours(*map, f);
        // A saved picture's map labels keep clear of the legend too: placed first.
        placeLegend();
        std::vector<LabelBox> clear = keep;
        clear.push_back(legendBox());
        lineBoxes = mapChartLineBoxes(*map, f, contours, surgeMarginPct);
        appendBoxes(lineBoxes, axisTextBoxes(f, flowLabel, pressureRatioTitle));
        clear.insert(clear.end(), lineBoxes.begin(), lineBoxes.end());
        svg << extrapolatedSvg(shaded)
            << contoursSvg(contours, mapInk.islands, mapInk.islandText, taken, clear);
        writeMap(svg, *map, f, ink, taken, clear);
    }
    writeAxes(svg, f, flowLabel, pressureRatioTitle);
    addLog(svg, log, logPanel, f, parts);
    addReachableLine(svg, points, f, lineInk, parts, lineBoxes);
    if (map) {
        placeLegend();
        taken.push_back(legendBox());
    }
    // The speed labels clear of the log's points too (the line's own are theirs to mind).
    taken.reserve(taken.size() + kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i].weight == logWeight)
            taken.push_back(keep[i]);
    // And clear of the map's lines, its islands' and contours' outlines aside.
    appendBoxes(taken, withoutOutlines(lineBoxes));
    addDrawnLine(svg, layOutOperatingLine(points, f, lineInk, map != nullptr, taken), parts);
    if (legend)
        writeLegend(svg, *legend, place);
    else if (log)
        writeLogLegend(svg, logLegend);
    svg << "</svg>\n";
    return svg.str();
}

std::string mapsOverlaidSvg(const std::vector<std::vector<OperatingPoint>>& lines,
                            const std::vector<CompressorMap>& maps, const std::string& flowLabel,
                            const std::string& caption, PictureParts* parts, const PictureLog* log,
                            PanelSize size, const ChartLines& asked) {
    const double surgeMarginPct = asked.surgeMarginPct;
    const PlotFrame f = overlaidFrame(lines, maps, log, size, asked);
    if (parts)
        parts->compressorFrames.push_back(f);
    std::ostringstream svg;
    openSvg(svg, f.panelW, f.panelH,
            "Brenvik operating lines on " + std::to_string(maps.size()) +
                " compressor maps, overlaid");
    if (!parts)
        writeCaption(svg, caption, f, pressureRatioTitle);
    writeGrid(svg, f);
    std::vector<LabelBox> taken;
    const size_t drawn = std::min(maps.size(), lines.size());
    const std::vector<ChartPoint> kept =
        keptPoints({lines.begin(), lines.begin() + long(drawn)}, log, 0, f);
    // The first map's markers, ringed outside the others', are the largest.
    const std::vector<LabelBox> keep =
        markerBoxes(kept, markerRadius + overlayRingWidth * double(std::max<size_t>(drawn, 1) - 1));
    // The legend where it covers the least, as on one map's chart.
    const std::string logLegend = log ? log->legend : "";
    std::vector<ChartPoint> data = kept;
    for (const CompressorMap& map : maps)
        addMapPoints(data, map, f);
    const OverlayKinds kinds = overlayKinds(lines, maps, log, asked);
    const double legendW = overlayLegendWidth(maps, kinds);
    const double legendH = overlayLegendHeight(maps, kinds);
    const LegendPlace place = emptiestCorner(legendW, legendH, data, f);
    const LabelBox legendBox{place.x, place.y, place.x + legendW, place.y + legendH};
    // The maps' labels clear of the markers, of the legend and of every line but their
    // own (the maps' speed lines not drawn).
    std::vector<LabelBox> clear = keep;
    clear.push_back(legendBox);
    std::vector<LabelBox> lineBoxes = axisTextBoxes(f, flowLabel, pressureRatioTitle);
    for (size_t i = 0; i < maps.size(); ++i)
        appendBoxes(lineBoxes,
                    mapChartLineBoxes(maps[i], f, {}, surgeMarginPct, int(i) * ownersPerMap));
    clear.insert(clear.end(), lineBoxes.begin(), lineBoxes.end());
    auto drawMaps = [&](std::ostringstream& out, std::vector<LabelBox>& labels,
                        std::vector<LabelAsk>* asks) {
        for (size_t i = 0; i < maps.size(); ++i) {
            const std::string ink = overlayInk(i);
            MapInk mapped{ink,
                          ink,
                          0.04,
                          ink,
                          ink,
                          ink,
                          overlaySpeedLineOpacity,
                          ink,
                          ink,
                          surgeMarginPct,
                          int(i) * ownersPerMap};
            writeMap(out, maps[i], f, mapped, labels, clear, asks);
        }
    };
    if (parts && parts->shades) { // the window's, drawn once for the frame
        ShadeMemo::Overlaid& memo = parts->shades->overlaid;
        std::string from;
        for (double x :
             {f.x.from, f.x.to, f.x.step, f.y.from, f.y.to, f.y.step, f.plotW, f.plotH, f.panelW,
              f.panelH, double(f.legendBeside), double(f.legendBelow), surgeMarginPct})
            from.append(reinterpret_cast<const char*>(&x), sizeof x);
        for (const CompressorMap& map : maps)
            from += mapNumbers(map);
        if (memo.drawnFrom != from) {
            std::ostringstream out;
            std::vector<LabelBox> none;
            memo.labels.clear();
            drawMaps(out, none, &memo.labels);
            memo.drawnFrom = from, memo.svg = out.str();
        }
        svg << memo.svg;
        // The maps' labels placed anew, clear of the lines' markers and of the legend.
        taken = clear;
        const size_t labelsFrom = taken.size();
        for (DrawnText& text : placeLabels(memo.labels, taken))
            parts->texts.push_back(std::move(text));
        taken.erase(taken.begin(), taken.begin() + long(labelsFrom));
    } else {
        drawMaps(svg, taken, nullptr);
    }
    // Each line's speed labels keep clear of every line's markers.
    taken.insert(taken.end(), keep.begin(), keep.end());
    writeAxes(svg, f, flowLabel, pressureRatioTitle);
    addLog(svg, log, 0, f, parts); // the first map's: the measured pressures are the same
    // Where the lines meet, each later map's markers lie inside the earlier's, so every
    // map's zone shows as a ring.
    for (size_t i = 0; i < drawn; ++i)
        addReachableLine(svg, lines[i], f, overlayInk(i), parts, lineBoxes);
    taken.push_back(legendBox);
    appendBoxes(taken, withoutOutlines(lineBoxes));
    for (size_t i = 0; i < drawn; ++i)
        addDrawnLine(svg,
                     layOutOperatingLine(lines[i], f, overlayInk(i), true, taken, true, i == 0,
                                         markerRadius + overlayRingWidth * double(drawn - 1 - i)),
                     parts);
    writeOverlayLegend(svg, maps, kinds, place);
    svg << "</svg>\n";
    return svg.str();
}
