// What the picture's charts read at a point of them: the figures a window shows beside
// the pointer over a map or a turbine's chart.
#ifndef BRENVIK_CALC_CHART_READOUT_H
#define BRENVIK_CALC_CHART_READOUT_H

#include "pictures/drawn.h"
#include "request/request.h"
#include "rows/sweep.h"

#include <string>
#include <vector>

// At (px, py), the picture's pixels, over a compressor chart's plot (of `frames`, as the
// picture drew them): the corrected flow and pressure ratio there and, where the map
// gives them, its efficiency and shaft speed with their reading (measured, interpolated,
// extrapolated) and its zone, a map's lines each (overlaid, every map's); over a
// turbine's plot, the expansion ratio and corrected flow. One figure a line; empty off
// every plot.
std::string chartReadoutAt(const SweepRequest& request, const LoadedMaps& loaded,
                           const SweepTable& table, const std::vector<PlotFrame>& frames, double px,
                           double py);

#endif
