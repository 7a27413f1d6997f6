// An engine speed's point on a compressor's chart: where it lies, and what colours it.
#ifndef BRENVIK_CALC_OPERATING_POINT_H
#define BRENVIK_CALC_OPERATING_POINT_H

#include "model/compressor_map.h"

#include <cmath>

struct OperatingPoint {
    double rpm;
    double correctedFlow; // lb/min, or the picture's flow unit
    double pressureRatio;
    MapZone zone = MapZone::ok; // colours the marker when a map is drawn
    // Where a turbine short of power leaves the boost: NaN where it drives the asked one.
    double reachableFlow = NAN, reachableRatio = NAN;
    bool turbineKnown = false; // the turbine was balanced at this row
};

#endif
