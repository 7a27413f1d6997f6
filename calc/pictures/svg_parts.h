// What every chart of the pictures shares: the panel's margins, axes with round ticks,
// the grid, the SVG's head, and a chart placed as a panel of a larger picture.
#ifndef BRENVIK_CALC_SVG_PARTS_H
#define BRENVIK_CALC_SVG_PARTS_H

#include "pictures/drawn.h"
#include "pictures/plot_labels.h"
#include "rows/zones.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// From `origin` to a little above `maxValue`, in about five round steps.
PlotAxis axisFor(double origin, double maxValue);
// From `origin` to the first round step at or past `maxValue`: a run's time or speeds,
// which end where the run does.
PlotAxis axisTo(double origin, double maxValue);

// A frame of one panel's chart with these axes.
PlotFrame panelFrame(const PlotAxis& x, const PlotAxis& y, PanelSize size = {});
// Where a chart's texts under its plot end: the panel's bottom, or a little under a plot
// kept shorter than its panel.
double chartBottomEdge(const PlotFrame& f);

void openSvg(std::ostringstream& svg, double w, double h, const std::string& title);
// The caption over a chart: one line from the panel's left; too long for the panel, split
// after its last "; ", the rest on the vertical axis title's line, to the right, or under
// the chart where that title (`yLabel`) leaves no room for it.
void writeCaption(std::ostringstream& svg, const std::string& caption, const PlotFrame& f,
                  const std::string& yLabel);
void writeGrid(std::ostringstream& svg, const PlotFrame& f);
// The chart's box, its ticks, the x axis's title under it and the y axis's over it.
void writeAxes(std::ostringstream& svg, const PlotFrame& f, const std::string& xLabel,
               const std::string& yLabel);
// The boxes of what writeAxes writes beside the plot (its ticks' texts and titles) and
// of all beyond the panel: no label goes there.
std::vector<LabelBox> axisTextBoxes(const PlotFrame& f, const std::string& xLabel,
                                    const std::string& yLabel);

// Where a legend of this size covers the least of the chart: the corner of the plot
// area where the points it would cover weigh least (the top left first where they tie),
// each point in pixels with its weight (an operating point more than a map's line); or
// beside the plot where the frame was narrowed for it. Its top left corner.
struct LegendPlace {
    double x, y;
};
struct ChartPoint {
    double x, y, weight;
};
// Points that weigh this or more are markers (operating, logged): a legend covers none of
// them where a corner leaves them all clear, whatever lines it covers there.
const double markerWeight = 5;
LegendPlace emptiestCorner(double width, double height, const std::vector<ChartPoint>& points,
                           const PlotFrame& f);
// The same, the corners looked at from the bottom right on: a chart whose lines rise from
// its bottom left (the boost in time) keeps its legend in one place while they move.
LegendPlace emptiestCornerFromBottomRight(double width, double height,
                                          const std::vector<ChartPoint>& points,
                                          const PlotFrame& f);

// The frame narrowed for a legend beside the plot where each corner of the plot would
// cover one of the points a reader must see (`kept`: the operating and logged points, in
// the frame's pixels), unless that leaves the plot too narrow to read.
PlotFrame withRoomForLegend(PlotFrame f, double width, double height,
                            const std::vector<ChartPoint>& kept);

// A legend's entry at the baseline `row`: a thin line of this ink and width beside its
// text, or a swatch of the extrapolated shade beside its text.
void writeLegendThinLine(std::ostringstream& svg, double x, double row, const char* ink,
                         double width, const char* text);
void writeLegendShade(std::ostringstream& svg, double x, double row, const char* text,
                      const char* more = "");

// A marker's element, its fill last and left open for more attributes: a circle, or the
// shape's polygon.
void writeMarker(std::ostringstream& svg, MarkerShape shape, double x, double y, double radius,
                 const std::string& fill);

// The zones among the points, in the zones' order: a legend names only what the chart
// draws, and keeps small beside a small chart.
template <typename Zone, typename Point>
std::vector<ZoneEntry<Zone>> zonesDrawn(const std::vector<ZoneEntry<Zone>>& zones,
                                        const std::vector<Point>& points) {
    std::vector<ZoneEntry<Zone>> drawn;
    for (const ZoneEntry<Zone>& entry : zones)
        if (std::any_of(points.begin(), points.end(),
                        [&](const Point& p) { return p.zone == entry.zone; }))
            drawn.push_back(entry);
    return drawn;
}

// A legend's entry for each zone, a marker of its colour beside its text, from the
// baseline `row` down; the baseline after them.
template <typename Zone>
double writeZoneEntries(std::ostringstream& svg, double x, double row,
                        const std::vector<ZoneEntry<Zone>>& zones) {
    for (const ZoneEntry<Zone>& zone : zones) {
        writeMarker(svg, zone.shape, x + 14, row - 4, 4, zone.colour);
        svg << "/><text x=\"" << x + 26 << "\" y=\"" << row << "\">" << zone.legend << "</text>\n";
        row += 16;
    }
    return row;
}

// An operating line written into the picture, or handed to the window to draw.
void writeDrawnLine(std::ostringstream& svg, const DrawnLine& line);
void addDrawnLine(std::ostringstream& svg, const DrawnLine& line, PictureParts* parts);

// A whole picture's SVG made a panel at (x, y) of a larger one; the lines and logs it
// added to `parts` from `before`'s counts on are moved with it.
struct PartsCounts {
    size_t lines = 0, logs = 0, texts = 0;
};
PartsCounts partsCounts(const PictureParts* parts);
std::string placedPanel(std::string svg, double x, double y, PictureParts* parts,
                        PartsCounts before);

#endif
