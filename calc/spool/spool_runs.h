// The turbo in time for a request: one run on each compressor map with its turbine, its
// targets (the asked boost and the shaft's steady speeds) taken from steady rows.
#ifndef BRENVIK_CALC_SPOOL_RUNS_H
#define BRENVIK_CALC_SPOOL_RUNS_H

#include "map_files/loaded_maps.h"
#include "model/spool.h"
#include "model/traced_compressor.h"
#include "request/sweep_request.h"
#include "rows/sweep.h"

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

// The steady rows a run takes its targets from: the request at the step's speed, or along
// the ramp every rampRowStepRpm.
SweepRequest steadyRequest(const SweepRequest& request);
// Whether the targets need the turbine's rows: a variable-vane table's position comes only
// from them. Else the asked boost, which the rows without their turbine give alike.
bool targetsNeedTurbine(const LoadedMaps& maps);

// Empty where the request asks no run. `targets` are the steady rows of steadyRequest,
// with or without the turbine as targetsNeedTurbine says. With a memo, the maps' lines
// traced before are read again, and those traced now kept.
SpoolRuns runSpools(const SweepRequest& request, const LoadedMaps& maps, const SweepTable& targets,
                    TracedMemo* traced = nullptr);

// Beside each run, the steady rows' boost with the wastegate shut (rows with the turbine).
void addGateShutBoost(SpoolRuns& runs, const SweepTable& steadyRows);

// Each map's time to 90 %, for the ranking.
std::vector<MapSpoolTime> spoolTimes(const SpoolRuns& runs);

#endif
