// The turbo in time: a mean-value model of the shaft, the charge air between compressor
// and valves and the exhaust manifold, stepped from full throttle at t = 0 while the
// engine holds one speed or sweeps through its speeds.
#ifndef BRENVIK_MODEL_SPOOL_H
#define BRENVIK_MODEL_SPOOL_H

#include "model/charge_air.h"
#include "model/compressor_map.h"
#include "model/traced_compressor.h"
#include "model/turbine_map.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// What the engine asks at one of its speeds, from the steady rows there.
struct SpoolTarget {
    ChargeAirInputs in;    // the engine's inputs at this speed; its boost is the model's
    double boostPsi;       // the asked boost, gauge at the compressor outlet
    double turbineInletF;  // exhaust gas temperature
    TurbineAtVane turbine; // the turbine map (at the vane position asked at this speed)
    double turbineEfficiencyPct = NAN; // NaN: the turbine map's
};

struct SpoolSetup {
    const CompressorMap* compressor = nullptr;
    double afr = 0;                 // the exhaust is the air and its fuel
    double backPsi = 0;             // after the turbine, above ambient
    double mapEfficiencyFactor = 1; // a turbine map's efficiency is taken times this
    double inertiaKgM2 = 0;         // the rotor's polar moment of inertia
    double chargeVolumeL = 0, exhaustVolumeL = 0;
    // Bearing friction at the compressor map's top speed (its speed limit, else its highest
    // line), falling with the square of the speed; 0 where the
    // turbine's efficiency includes the bearings.
    double frictionW = 0;
    // A spring-only wastegate: it opens from this boost (gauge at the compressor outlet),
    // passing a share of the exhaust that rises in proportion to the boost over it, all of
    // it gateStrokePsi above. NaN: an ideal controller holds the asked boost.
    double gateSpringPsi = NAN;
    double stepS = 0.001;
    double durationS = 10;
    // The engine's speed: from `fromRpm`, rising at `rpmPerS` up to `toRpm` (0: held).
    double fromRpm = 0, toRpm = 0, rpmPerS = 0;
    std::function<SpoolTarget(double engineRpm)> targetAt;
    // Lines traced by runs before on the same map, kept for those after; none: the run
    // traces its own.
    TracedMemo* traced = nullptr;
};

// A spring-only gate passes all the exhaust this far above its opening boost, psi.
const double gateStrokePsi = 5;

// A run takes at most this many steps: its record stays within some tens of megabytes.
const size_t mostSpoolSteps = 200000;

// One step of the run, as it stood at its start; flows and powers per turbo.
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
};

struct SpoolTrace {
    std::string fault; // why there is no run; empty for a run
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
// (P_turbine − P_compressor − P_friction)·dt, and each volume's pressure gains
// R·T/V·(mass in − mass out)·dt.
SpoolTrace runSpool(const SpoolSetup& setup);

// The shaft speed, rpm, of a rotor of inertia J (kg·m²) with kinetic energy E (J).
double shaftRpmOfEnergy(double energyJ, double inertiaKgM2);

#endif
