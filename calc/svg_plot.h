// An SVG plot of a compressor operating line, pressure ratio against corrected mass
// flow, one marker per engine speed; laid on the compressor's map when there is one.
#ifndef BRENVIK_CALC_SVG_PLOT_H
#define BRENVIK_CALC_SVG_PLOT_H

#include "compressor_map.h"

#include <cmath>
#include <string>
#include <vector>

struct OperatingPoint {
    double rpm;
    double correctedFlow; // lb/min, or the picture's flow unit
    double pressureRatio;
    MapZone zone = MapZone::ok; // colours the marker when a map is drawn
    // Where a turbine short of power leaves the boost: NaN where it drives the asked one.
    double reachableFlow = NAN, reachableRatio = NAN;
};

const double plotWidth = 800, plotHeight = 600;

struct PlotAxis {
    double from, to, step;
};

// Where the picture puts flows and ratios, in its pixels (one panel of 800 by 600).
struct PlotFrame {
    PlotAxis x, y;
    double plotW, plotH;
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
};

struct DrawnLine {
    std::string ink;
    std::vector<DrawnMarker> markers; // a radius of 0 draws no marker
    bool dashed = false;              // the boost a turbine short of power reaches
};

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
// the maps, axes and legend, without the operating lines and the caption.
struct PictureParts {
    std::vector<DrawnLine> lines;
    std::vector<DrawnLog> logs;
};

// One frame for several maps and their lines, so that side by side they share their
// flow and pressure-ratio axes and a glance compares them.
PlotFrame sharedFrameFor(const std::vector<std::vector<OperatingPoint>>& lines,
                         const std::vector<CompressorMap>& maps, const PictureLog* log = nullptr);

// The flow axis's title names the flow's unit (and its reference); a caption over the
// chart says what it shows, so that a picture posted alone is understood.
std::string operatingLineSvg(const std::vector<OperatingPoint>& points, const CompressorMap* map,
                             const std::string& flowLabel, const PlotFrame& frame,
                             const std::string& caption, PictureParts* parts = nullptr,
                             const PictureLog* log = nullptr, size_t logPanel = 0);

// Several maps on one chart, each map's outline and operating line in a colour of its
// own, with a legend.
std::string mapsOverlaidSvg(const std::vector<std::vector<OperatingPoint>>& lines,
                            const std::vector<CompressorMap>& maps, const std::string& flowLabel,
                            const std::string& caption, PictureParts* parts = nullptr,
                            const PictureLog* log = nullptr);

#endif
