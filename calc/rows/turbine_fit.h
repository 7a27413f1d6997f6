// The turbine map's efficiency factor fitted to a log's exhaust manifold pressure
// (--turbine-eff-factor log): the pulse and heat losses a gas stand does not see, found
// from what the engine measured.
#ifndef BRENVIK_CALC_TURBINE_FIT_H
#define BRENVIK_CALC_TURBINE_FIT_H

#include "logged_points/log_points.h"
#include "map_files/loaded_maps.h"
#include "request/sweep_request.h"

#include <cmath>
#include <cstddef>
#include <string>

// The factors looked among, and how closely the best is found.
const double lowestFittedFactor = 0.3, highestFittedFactor = 1.5;
const double fittedFactorTolerance = 1e-4;
// A fit that misses the log's EMAP by more than this (psi, rms) is warned of.
const double fitWarningRmsPsi = 1;

// A factor fitted to the log, the EMAP it misses by (root mean square) and the number of
// speeds compared.
struct FittedFactor {
    bool fitted = false;
    double factor = 1;
    double rmsPsi = NAN;
    size_t speeds = 0;
    // Why the factor is not to be trusted: on a bound of its search, or missing the log
    // by more than fitWarningRmsPsi; empty when neither.
    std::string warning;
};

// With the factor asked from the log: the factor between the two bounds whose calculated
// EMAP meets the log's (averaged near each of the sweep's speeds, every map's rows) with
// the least sum of squares. A fault where the log has no EMAP channel or no such speed.
OptionFault fitEfficiencyFactor(const SweepRequest& request, const LoadedMaps& maps,
                                const MeasuredLog& log, FittedFactor& fit);

#endif
