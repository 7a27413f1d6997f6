// What the picture's charts read at a point of them: the figures a window shows beside
// the pointer over a map or a turbine's chart.
#ifndef BRENVIK_CALC_CHART_READOUT_H
#define BRENVIK_CALC_CHART_READOUT_H

#include "logged_points/log_points.h"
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
// Within `reach` pixels of a logged point drawn on a compressor chart, that point's
// figures instead: its line in the log, time, speed, boost, corrected flow and pressure
// ratio.
std::string chartReadoutAt(const SweepRequest& request, const LoadedMaps& loaded,
                           const SweepTable& table, const std::vector<PlotFrame>& frames, double px,
                           double py, const MeasuredLog* log = nullptr, double reach = 0);

#endif
