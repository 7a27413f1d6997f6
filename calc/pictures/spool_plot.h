// The boost in time as a chart: against time for a step, against the engine's speed for a
// ramp (with the steady rows' gate-shut boost dashed), one line a map.
#ifndef BRENVIK_CALC_SPOOL_PLOT_H
#define BRENVIK_CALC_SPOOL_PLOT_H

#include "pictures/drawn.h"

#include <string>
#include <utility>
#include <vector>

const double spoolLineWidth = 2, spoolSurgeWidth = 5; // pixels
// A legend's entry for a kind of line every map draws in its own colour.
const char* const spoolKindInk = "#444444";

struct SpoolCurve {
    std::string name; // in the legend; none for an empty name
    std::string ink;
    bool dashed = false;
    std::vector<std::pair<double, double>> points; // in the chart's units
    double width = spoolLineWidth;
};

// A chart draws at most this many points of a curve: a run's steps are thinned to them.
const size_t mostChartPoints = 1000;

// With `lines`, the curves are left out of the picture and given there, in its pixels,
// for a window that draws them itself over the picture, which then changes only with the
// axes and the legend.
std::string spoolChartSvg(const std::vector<SpoolCurve>& curves, double xFrom,
                          const std::string& xLabel, const std::string& yLabel,
                          const std::string& caption, PanelSize size,
                          std::vector<DrawnLine>* lines = nullptr);

#endif
