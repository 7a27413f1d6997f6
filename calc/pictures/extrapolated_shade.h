// Where a compressor map is read by its extension rules rather than its measured lines,
// as the chart shades it: the same reading the rows use, sampled cell by cell.
#ifndef BRENVIK_CALC_EXTRAPOLATED_SHADE_H
#define BRENVIK_CALC_EXTRAPOLATED_SHADE_H

#include "model/compressor_map.h"
#include "pictures/drawn.h"
#include "pictures/map_contours.h"
#include "pictures/plot_labels.h"

#include <cmath>
#include <string>
#include <vector>

// A run of cells along one row of the chart, in the picture's pixels.
struct ShadedRun {
    double x, y, width, height;
};

// Where the map reads as extrapolated, as closed outlines in the picture's pixels: a
// point is in the area when an odd number of outlines surround it (the measured map a
// hole in it). None for a map without speed lines.
struct ShadedArea {
    std::vector<std::vector<std::pair<double, double>>> outlines;
    bool shadesNothing() const { return outlines.empty(); }
};

// The area traced on a grid over the plot: where the reading changes along a grid
// line, the edge found by halving to a fraction of a pixel, so that the outline
// follows the map's own edges (its surge line, its speed lines' ends) smoothly.
ShadedArea extrapolatedArea(const CompressorMap& map, const PlotFrame& frame);

// Whether a point (pixels) lies in the area: an odd number of its outlines around it.
bool inArea(const ShadedArea& area, double x, double y);

// Shades and contours worked out before, for a window that draws the same maps again at
// each key press: reused where the map's lines and the frame are the same.
struct ShadeMemo {
    struct Entry {
        std::string lines; // the map's numbers, as their bytes
        double fromFlow, toFlow, fromRatio, toRatio, plotW, plotH;
        ShadedArea area;
        std::vector<EfficiencyContour> contours;
        std::string svg; // both drawn, the shade under the contours, without labels
        // The map itself drawn over them, once asked for, without labels.
        bool mapDrawn;
        std::string mapSvg;
        std::vector<LabelAsk> labels;   // the contours', then the map's once drawn
        double mapSurgeMarginPct = NAN; // the surge margin line the map was drawn with
        size_t contourLabels = 0;       // the labels' first, the contours'; the map's after
    };
    std::vector<Entry> entries; // the latest last
    // The maps of an overlaid chart, drawn once for their frame: what they were drawn
    // from (the frame's and the maps' numbers, as bytes), their SVG and their labels.
    struct Overlaid {
        std::string drawnFrom, svg;
        std::vector<LabelAsk> labels;
    } overlaid;
};

// The map's shade and contours in the frame, their SVG in these inks and their labels
// asked: from the memo where it has them, else worked out and kept there.
ShadeMemo::Entry& mapOverlays(const CompressorMap& map, const PlotFrame& frame, ShadeMemo& memo,
                              const std::string& contourInk, const std::string& labelInk);

// The runs as SVG rectangles in one group, drawn under the map, hatched.
std::string extrapolatedSvg(const std::vector<ShadedRun>& runs);
// The area as one SVG path, filled even-odd, hatched.
std::string extrapolatedSvg(const ShadedArea& area);

const char* const extrapolatedShade = "#e4e4e4";
const char* const extrapolatedHatch = "#b0b0b0";
// Its legend entry, on two lines: "read by the map's extension rules".
const char* const extrapolatedLegend = "read by the map's";
const char* const extrapolatedLegendMore = "extension rules";
const int extrapolatedLegendRows = 2;

// A hatch's pattern for a shade, its id made from what it shades so that every panel of
// a picture has its own and the same picture is written the same.
std::string hatchPattern(const std::string& id);

#endif
