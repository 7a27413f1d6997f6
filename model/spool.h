// The turbo in time: a mean-value model of the shaft, the charge air between compressor
// and valves and the exhaust manifold, stepped from full throttle at t = 0 while the
// engine holds one speed or sweeps through its speeds.
#ifndef BRENVIK_MODEL_SPOOL_H
#define BRENVIK_MODEL_SPOOL_H

#include "model/compressor_map.h"
#include "model/spool_setup.h"
#include "model/turbine_map.h"

#include <cmath>
#include <string>
#include <vector>

// A spring-only gate passes all the exhaust this far above its opening boost, psi.
const double gateStrokePsi = 5;

// A run whose shaft passes this share of the compressor map's top speed has left the
// physical: no bearing survives it, and no map says what the wheel does there.
const double shaftOverspeedShare = 1.5;

// A run takes at most this many steps: its record stays within some tens of megabytes.
const size_t mostSpoolSteps = 200000;

// One step of the run, as it stood at its start; flows per turbo; powers per turbo, the
// means over the step to the next, which the shaft's energy gains exactly.
struct SpoolStep {
    double timeS, engineRpm, shaftRpm;
    double boostPsi;     // gauge at the compressor outlet
    double manifoldPsia; // the charge air after the intercooler
    double emapPsi;      // exhaust manifold, gauge
    double wastegatePct; // of the exhaust
    double compressorFlowLbMin, engineFlowLbMin;
    double compressorKw, turbineKw, frictionKw;
    MapZone compressorZone;
    TurbineZone turbineZone;
    double targetPsi; // the asked boost at this engine speed
    // Where the compressor is on its map: corrected flow (lb/min) and pressure ratio.
    double correctedFlowLbMin, pressureRatio;
    double wallC;         // the exhaust's wall; NaN where there is none
    double wallHeatKw;    // what the gas gives the wall, kW
    double turbineInletF; // the gas reaching the wheel
    double vane;          // the turbine's vane position; NaN for a map without vanes
};

// The state a run left where it stopped short of a figure; start: the part-load start
// asked is none this turbo holds.
enum class SpoolState { none, charge, exhaust, shaft, start };

struct SpoolTrace {
    std::string fault; // why there is no run; empty for a run
    SpoolState leftState = SpoolState::none;
    std::vector<SpoolStep> steps;
    // First at 90 % of the asked boost with the compressor out of surge, and surging no
    // more after it; NaN: never.
    double timeTo90S = NAN;
    double rpmAt90 = NAN; // the engine's speed then
    // The first and the last step with the compressor's ratio above its speed line (surge);
    // NaN: none.
    double surgeFromS = NAN, surgeToS = NAN;
    double startShaftRpm = NAN, endShaftRpm = NAN;
    double endBoostPsi = NAN;
};

// Steps the model: each step the shaft's kinetic energy ½·J·ω² gains
// (P_turbine − P_compressor − P_friction)·dt, and each volume's pressure moves by
// dp/dt = R·T/V·(mass in − mass out), stepped exactly for the flows' slopes with that
// pressure held over the step.
SpoolTrace runSpool(const SpoolSetup& setup);

// The shaft speed, rpm, of a rotor of inertia J (kg·m²) with kinetic energy E (J).
double shaftRpmOfEnergy(double energyJ, double inertiaKgM2);

#endif
