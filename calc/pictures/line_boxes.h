// A chart's lines as small boxes along them, each carrying its line's owner, for labels
// to keep off every line but their own.
#ifndef BRENVIK_CALC_LINE_BOXES_H
#define BRENVIK_CALC_LINE_BOXES_H

#include "model/compressor_map.h"
#include "pictures/map_contours.h"
#include "pictures/plot_labels.h"

#include <utility>
#include <vector>

// Pixels either side of a line its boxes cover: a line's own half width and a little.
const double lineBoxHalfWidth = 1.5;

// Boxes along the polyline (pixels), each of `owner`.
std::vector<LabelBox> ownedBoxesAlong(const std::vector<std::pair<double, double>>& pixels,
                                      int owner);

// Every line a compressor map's chart draws: its surge and choke lines, its islands, its
// speed lines, its speed limit's and a surge margin's lines, its contours; their owners
// from `ownerBase` on (overlaid maps each their own).
std::vector<LabelBox> mapChartLineBoxes(const CompressorMap& map, const PlotFrame& frame,
                                        const std::vector<EfficiencyContour>& contours,
                                        double surgeMarginPct, int ownerBase = 0,
                                        bool speedLines = true);

#endif
