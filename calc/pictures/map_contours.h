// Lines of equal efficiency on a test bench's map, which has efficiencies at its points
// but no islands: traced at round values through the same reading the rows use.
#ifndef BRENVIK_CALC_MAP_CONTOURS_H
#define BRENVIK_CALC_MAP_CONTOURS_H

#include "model/compressor_map.h"
#include "pictures/drawn.h"

#include <string>
#include <vector>

struct ContourSegment {
    double x0, y0, x1, y1; // the picture's pixels
};

// A contour's lines, joined from the grid's pieces and smoothed: each closed where it
// lies inside the measured map, else cut at its edge.
struct ContourLine {
    std::vector<std::pair<double, double>> points; // the picture's pixels
    bool closed;
};

// The peak's cross: half its arms, pixels.
const double peakMarkPixels = 4;

struct EfficiencyContour {
    double efficiencyPct;
    std::vector<ContourSegment> segments; // the lines' pieces, in turn
    double labelX, labelY;                // at its highest point
    std::vector<ContourLine> lines;
    // The map's best: no line, a mark at (labelX, labelY) labelled with its value; the
    // last of the contours.
    bool peak = false;
};

// The contours every 2 points (every 5 where the measured efficiencies span more than
// 16), over the part of the map read from its measured lines (not where it is
// extrapolated), and last its peak, the best the grid reads; none for a map that is not
// a bench's.
std::vector<EfficiencyContour> efficiencyContours(const CompressorMap& map, const PlotFrame& frame);

// Each contour's label, asked at its highest point, else lower down its line.
struct LabelAsk;
std::vector<LabelAsk> contourLabels(const std::vector<EfficiencyContour>& contours,
                                    const std::string& textInk);

// The contours as SVG, each labelled clear of the other labels and of `keep` (the
// markers), else at its highest; their labels' boxes go to `taken`. Given `asks`, the
// labels are not drawn but asked there, for a window to place among its lines.
struct LabelBox;
std::string contoursSvg(const std::vector<EfficiencyContour>& contours, const std::string& ink,
                        const std::string& textInk, std::vector<LabelBox>& taken,
                        const std::vector<LabelBox>& keep = {},
                        std::vector<LabelAsk>* asks = nullptr);

#endif
