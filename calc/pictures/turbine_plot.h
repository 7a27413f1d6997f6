// The turbine's chart, beside the compressor map: the turbine map's corrected flow
// against expansion ratio, and the turbine's operating point at each engine speed.
#ifndef BRENVIK_CALC_TURBINE_PLOT_H
#define BRENVIK_CALC_TURBINE_PLOT_H

#include "model/turbine_map.h"
#include "pictures/svg_plot.h"

#include <string>
#include <vector>

struct TurbineOperatingPoint {
    double rpm;
    double expansionRatio;
    double correctedFlow; // in the picture's unit, at the map's reference
    TurbineZone zone;
};

// The chart's frame: expansion ratio from 1 and flow from 0 to the map's and the
// points' highest; the plot narrowed for the legend (under `title`) beside it where in
// every corner it would cover an operating point.
PlotFrame turbineFrame(const TurbineMap& map, const std::vector<TurbineOperatingPoint>& points,
                       double flowScale, const std::string& title, PanelSize size = {});

// One panel: the map's speed lines (or its flow curve) with flows times `flowScale`,
// the points coloured by their zone, the legend under `title`. With parts, the line
// goes to the parts.
std::string turbineMapSvg(const TurbineMap& map, const std::vector<TurbineOperatingPoint>& points,
                          double flowScale, const std::string& flowLabel, const std::string& title,
                          const std::string& caption, PictureParts* parts = nullptr,
                          PanelSize size = {});

#endif
