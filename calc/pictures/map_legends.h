// A compressor chart's legends, alone and overlaid: each kind of line drawn, in the inks
// and dashes the chart draws it with, and none that is not drawn.
#ifndef BRENVIK_CALC_MAP_LEGENDS_H
#define BRENVIK_CALC_MAP_LEGENDS_H

#include "pictures/drawn.h"
#include "pictures/operating_point.h"
#include "pictures/svg_parts.h"
#include "rows/zones.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

// How a map is drawn: alone, in its usual inks; overlaid, in one colour of its own.
struct MapInk {
    std::string lines;      // surge and choke lines
    std::string islands;    // island outlines and fill
    double islandFill;      // the fill's opacity
    std::string islandText; // island labels
    std::string speedLineInk = "#999999", speedLabelInk = "#666666";
    double speedLineOpacity = 1; // overlaid, faint in the map's colour
    // The speed limit's line and a surge margin's; alone each in its zone's colour.
    std::string speedLimit = "#cc79a7", surgeMargin = "#d55e00";
    double surgeMarginPct = NAN; // NaN: no surge margin line
    int ownerBase = 0;           // of its lines' owners, for the labels (line_boxes.h)
};

const MapInk mapInk = {"#000000", "#5b7fa6", 0.08, "#2b4f76"};
// The limits' lines' dashes, the same alone and overlaid.
const char* const speedLimitDash = "10,3,2,3";
const char* const surgeMarginDash = "2,3";
const char* const lineInk = "#1f5fbf";
const char* const spoolPathText = "boost in time's path";
const char* const operatingLineText = "operating line";
const char* const logInk = "#c51b8a"; // measured points: no zone's colour, no map's
const double logMarkerRadius = 3;     // pixels

// Whether any of the points has a boost the turbine reaches short of the asked one.
bool anyReachable(const std::vector<OperatingPoint>& points);

// What a map's legend holds, and its size in pixels.
struct LegendContent {
    const CompressorMap& map;
    std::string logLegend;
    bool reachable, extrapolated;
    std::vector<ZoneEntry<MapZone>> zones; // those drawn
    double surgeMarginPct = NAN;           // its line drawn; NaN: none
    bool spoolPath = false;                // the run's path drawn
    double peakPct = NAN;                  // a bench map's peak efficiency marked; NaN: none
    std::string limit() const;             // its speed limit's entry, or empty
    std::string peak() const;              // its peak's entry, or empty
    std::string margin() const;            // its surge margin line's entry, or empty
    bool speedLines() const { return !map.speedLines.empty(); }
    bool islands() const; // its efficiency drawn: islands, or a bench's contours
    double width() const;
    double height() const;
};

void writeLegend(std::ostringstream& svg, const LegendContent& legend, LegendPlace place);
// Without a map: a legend of the log's entry alone, in the plot's top left corner.
void writeLogLegend(std::ostringstream& svg, const std::string& logLegend);

// What an overlaid chart's legend holds besides its maps: the kinds of line drawn.
struct OverlayKinds {
    std::string logLegend;
    bool reachable;
    double surgeMarginPct;                 // its line drawn; NaN: none
    bool speedLimits;                      // a map's speed limit line drawn
    std::vector<ZoneEntry<MapZone>> zones; // those drawn
    bool islands;                          // a map's islands drawn
    bool spoolPath;                        // each map's run's path drawn
    bool speedLines;                       // a map's speed lines drawn
};

// What an overlaid chart draws besides its maps, from its lines and maps.
OverlayKinds overlayKinds(const std::vector<std::vector<OperatingPoint>>& lines,
                          const std::vector<CompressorMap>& maps, const PictureLog* log,
                          const ChartLines& asked);
double overlayLegendWidth(const std::vector<CompressorMap>& maps, const OverlayKinds& kinds);
double overlayLegendHeight(const std::vector<CompressorMap>& maps, const OverlayKinds& kinds);
// Each map's name beside a line in its colour, then the zones and each kind of line.
void writeOverlayLegend(std::ostringstream& svg, const std::vector<CompressorMap>& maps,
                        const OverlayKinds& kinds, LegendPlace place);

#endif
