// The boost the turbo makes with its wastegate shut, scanned up from the lowest boost
// the compressor map reads: the same at a speed whatever boost is asked.
#ifndef BRENVIK_CALC_GATE_SHUT_SCAN_H
#define BRENVIK_CALC_GATE_SHUT_SCAN_H

#include "rows/air_at_boost.h"

#include <cmath>
#include <functional>

// What the scan up the steps finds with the wastegate shut.
struct ShutScan {
    double shutPsi = NAN;      // NaN where the compressor map reads at no step
    bool mapEndsFirst = false; // the turbine drives every boost the map reads
    double againFromPsi = NAN, againToPsi = NAN;
};

// Up the scan's steps to `topPsi` (at the compressor outlet), with the row's air at each
// boost and the shut turbine's surplus over the compressor there (hp): the first boost
// where the surplus falls below 0, to 0.01 psi, and the first band above where it is 0
// or more again.
ShutScan scanGateShut(double topPsi, const AirAtBoost& airAt,
                      const std::function<double(const CompressedAir&)>& surplusOf);

#endif
