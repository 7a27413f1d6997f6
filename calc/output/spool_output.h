// The turbo in time as text: a line for each map's run (a ramp's with its boost against
// rpm beside the steady gate-shut boost), and its steps as CSV or JSON.
#ifndef BRENVIK_CALC_SPOOL_OUTPUT_H
#define BRENVIK_CALC_SPOOL_OUTPUT_H

#include "output/output.h"
#include "spool/spool_runs.h"

#include <string>

// The ramp's short table shows the boost every this many rpm.
const double rampTableStepRpm = 500;

std::string renderSpoolBlock(const SpoolRuns& runs, const SweepRequest& request);
// The block's lines of the runs alone, one after another ("; "): what a window's status
// line says.
std::string spoolRunLines(const SpoolRuns& runs, const SweepRequest& request);

// One row a step and map, every digit kept.
CellTable spoolTable(const SpoolRuns& runs);

// Each map's run: its time to 90 %, the engine's speed then on a ramp, the shaft's speeds.
std::string spoolJson(const SpoolRuns& runs);

#endif
