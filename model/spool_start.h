// Where a run in time starts: the manifold at ambient pressure with the compressor making
// the intercooler's loss, or held at part load by a part-open throttle, the shaft turning
// where the turbine's power meets the compressor's.
#ifndef BRENVIK_MODEL_SPOOL_START_H
#define BRENVIK_MODEL_SPOOL_START_H

#include "model/spool_setup.h"
#include "model/traced_compressor.h"

#include <cmath>
#include <string>

// The charge air's volume on the compressor's side of the throttle (pipes and
// intercooler); the rest, the manifold's plenum and runners, lies after it.
const double compressorSideShare = 2.0 / 3.0;

struct SpoolStart {
    std::string fault; // empty where the start can be
    double shaftRpm = NAN;
    double manifoldPsia = NAN; // the charge air's pressure at t = 0, the throttle just opened
    double exhaustPsia = NAN;  // NaN: where the wheel passes the first step's exhaust
    double wallK = NAN;        // NaN: at its steady temperature at the first step
};

// The start of a run on `lines` with the targets at its first engine speed.
SpoolStart spoolStart(const SpoolSetup& s, TracedMap& lines, const SpoolTarget& at);

#endif
