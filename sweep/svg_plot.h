// A plain SVG plot of a compressor operating line: pressure ratio against
// corrected mass flow, one labelled marker per engine speed.
#ifndef BRENVIK_SWEEP_SVG_PLOT_H
#define BRENVIK_SWEEP_SVG_PLOT_H

#include <string>
#include <vector>

struct OperatingPoint {
    double rpm;
    double correctedFlow; // lb/min
    double pressureRatio;
};

std::string operatingLineSvg(const std::vector<OperatingPoint>& points);

#endif
