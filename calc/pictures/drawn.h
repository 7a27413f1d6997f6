// What a picture draws, in its pixels: a chart's frame and axes, operating lines and
// their markers, a log's points; what a window takes to draw them itself.
#ifndef BRENVIK_CALC_DRAWN_H
#define BRENVIK_CALC_DRAWN_H

#include "model/compressor_map.h"
#include "rows/zones.h"

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

const double plotWidth = 800, plotHeight = 600;
// The least size a chart's text is drawn at, in pixels: read on screen and on A4.
const double smallTextSize = 11;
// The size of a chart's other texts (ticks and axis titles), pixels.
const double chartTextSize = 13;
// A caption's and a long axis title's least distance from the panel's edges, pixels.
const double captionMargin = 8;
// A panel's margins around its chart, in pixels.
const double chartLeft = 80, chartRight = 30, chartTop = 40, chartBottom = 70;

// A chart's panel in pixels; a picture's panels are laid out for their own size, the
// texts keeping theirs.
struct PanelSize {
    double width = plotWidth, height = plotHeight;
};

struct PlotAxis {
    double from, to, step;
};

// Where the picture puts flows and ratios, in its pixels (one panel of 800 by 600).
struct PlotFrame {
    PlotAxis x, y;
    double plotW, plotH;
    double panelW = plotWidth, panelH = plotHeight;
    bool legendBeside = false; // the plot narrowed for the legend right of it
    bool legendBelow = false;  // the plot lowered for the legend under its ticks
    double px(double flow) const;
    double py(double ratio) const;
};

// An operating line as it is drawn, in the picture's pixels: a line through the
// markers, each filled with its zone's colour, perhaps ringed, perhaps labelled.
struct DrawnMarker {
    double x, y, radius;
    std::string fill; // "#rrggbb"
    std::string ring; // the ring's colour, or empty
    std::string label;
    double labelX = 0, labelBaseline = 0; // the label anchored at its middle
    MarkerShape shape = MarkerShape::circle;
};

// A marker's outline about its centre, in the picture's pixels, for a shape other than
// a circle: its corners in turn, about as large as a circle of the radius.
std::vector<std::pair<double, double>> markerOutline(MarkerShape shape, double x, double y,
                                                     double radius);

// A spool run's path over a map: thinner than the operating lines; alone, a colour of
// its own, neither the operating line's blue nor a zone's; overlaid, each map's.
const double spoolPathWidth = 1.5; // pixels
const char* const spoolPathInk = "#6a3d9a";

// What a compressor chart draws besides its map and lines, as the request asks it: a
// surge margin's line (NaN: none), the turbo-in-time's path over the map.
struct ChartLines {
    double surgeMarginPct = NAN;
    bool spoolPath = false;
};

// The boost a turbine short of power reaches: dash and dot, like no map's line (a choke
// line's dashes are long and even).
const char* const reachableDash = "6,3,1.5,3";

struct DrawnLine {
    std::string ink;
    std::vector<DrawnMarker> markers; // a radius of 0 draws no marker
    bool dashed = false;              // the boost a turbine short of power reaches
    double width = 2;                 // pixels
};

// A map's label as drawn: anchored at its middle or at its start, in the picture's pixels.
// A label's halo of the background about its letters, pixels: a line under it stops short.
const double labelHaloPixels = 3;

// Each of several maps' colour: none of them a zone's or the log's, each apart from
// those and from every other under the common colour-vision deficiencies.
const char* overlayInk(size_t map);

struct DrawnText {
    std::string text, ink;
    double x, baseline, fontSize;
    bool middle;
    // A label set off its line: a thin line from the line to the label; NaN: none.
    double leaderX0 = NAN, leaderY0 = NAN, leaderX1 = NAN, leaderY1 = NAN;
};

// A placed label as an SVG text, escaped; nothing for an empty one.
void writeText(std::ostringstream& svg, const DrawnText& text);

// A log's measured points as drawn: hollow circles, in the picture's pixels.
struct DrawnLog {
    std::string ink;
    double radius;
    std::vector<std::pair<double, double>> centres;
};

// A log's measured points, drawn under the operating lines: for each map's panel (or
// the one line without maps), corrected flow and pressure ratio in the picture's unit.
struct PictureLog {
    std::string legend; // "log pull.csv: 120 points"
    std::vector<std::vector<MapPoint>> points;
};

// A picture in two parts, for a window that draws the lines itself over the maps'
// picture, which then changes only when the maps or the axes do: the picture holds
// the maps, axes and legend, without the operating lines, the maps' labels (placed
// anew among the lines) and the caption.
struct ShadeMemo;
struct PictureParts {
    std::vector<DrawnLine> lines;
    std::vector<DrawnLog> logs;
    std::vector<DrawnText> texts; // the maps' labels, placed clear of the lines' markers
    ShadeMemo* shades = nullptr;  // the window's, kept from one drawing to the next
    // Each compressor chart's frame as drawn (one for overlaid maps): where the window
    // finds the rows' points without laying the charts out again.
    std::vector<PlotFrame> compressorFrames;
};

#endif
