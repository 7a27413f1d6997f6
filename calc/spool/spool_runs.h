// The turbo in time for a request: one run on each compressor map with its turbine, its
// targets (the asked boost and the shaft's steady speeds) taken from steady rows.
#ifndef BRENVIK_CALC_SPOOL_RUNS_H
#define BRENVIK_CALC_SPOOL_RUNS_H

#include "request/sweep_request.h"
#include "rows/sweep.h"
#include "spool.h"
#include "traced_compressor.h"

#include <string>
#include <vector>

// A ramp's steady rows lie this far apart.
const double rampRowStepRpm = 100;

struct SpoolRun {
    std::string mapName;
    double inertiaKgM2 = NAN;
    double gateSpringPsi = NAN; // a spring-only wastegate's; NaN where the controller holds
    SpoolTrace trace;
    // The steady rows the targets came from: speed, asked boost and boost with the
    // wastegate shut (psi at the compressor outlet; NaN where none).
    std::vector<double> steadyRpm, askedPsi, gateShutPsi;
};

struct SpoolRuns {
    OptionFault fault;
    std::vector<SpoolRun> runs; // one a compressor map
};

// Empty where the request asks no run. The maps and turbines are loaded. With a memo, the
// maps' lines traced before are read again, and those traced now kept.
SpoolRuns runSpools(const SweepRequest& request, TracedMemo* traced = nullptr);

// Each map's time to 90 % into the ranking, which is ordered again.
void rankBySpool(SweepTable& table, const SpoolRuns& runs);

// A request's rows and its runs, the runs ranked into the rows: where a run is asked, the
// rows on a thread of their own while the runs go.
struct SweepAndSpool {
    SweepTable table;
    SpoolRuns spool;
};
SweepAndSpool sweepWithSpool(const SweepRequest& request, TracedMemo* traced = nullptr);

#endif
