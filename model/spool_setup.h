// What a run of the turbo in time is given: the engine's asks at each of its speeds, the
// rotor, the volumes and the wall, the wastegate, where the run starts and how it steps.
#ifndef BRENVIK_MODEL_SPOOL_SETUP_H
#define BRENVIK_MODEL_SPOOL_SETUP_H

#include "model/charge_air.h"
#include "model/compressor_map.h"
#include "model/exhaust_wall.h"
#include "model/traced_compressor.h"
#include "model/turbine_map.h"
#include "model/vane_maps.h"

#include <cmath>
#include <functional>

// What the engine asks at one of its speeds, from the steady rows there.
struct SpoolTarget {
    ChargeAirInputs in;    // the engine's inputs at this speed; its boost is the model's
    double boostPsi;       // the asked boost, gauge at the compressor outlet
    double turbineInletF;  // exhaust gas temperature
    TurbineAtVane turbine; // the turbine map (at the vane position asked at this speed)
    double vane = NAN;     // that position; NaN for a map without vanes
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
    // Vanes that move: they start at their most closed position, and the controller opens
    // them at this share of their full travel a second (at most) to hold the asked boost,
    // the wastegate only once they are fully open. nullptr: the targets' vanes.
    const VaneMaps* movingVanes = nullptr;
    double vaneTravelPerS = 0;
    // The metal between the valves and the wheel; none where its mass is 0.
    ExhaustWall wall;
    // Before t = 0 a part-open throttle holds the manifold at this gauge pressure, psi, with
    // the exhaust at fromExhaustF, the shaft at its steady speed there; at t = 0 it opens
    // fully. NaN: the manifold at ambient, the compressor making the intercooler's loss,
    // the exhaust at the first step's temperature.
    double fromPsi = NAN, fromExhaustF = NAN;
    double stepS = 0.001;
    // The run ends where its boost and its wall have settled after the engine's speed
    // stops moving, at the latest this long after.
    double durationS = 60;
    // The engine's speed: from `fromRpm`, rising at `rpmPerS` up to `toRpm` (0: held).
    double fromRpm = 0, toRpm = 0, rpmPerS = 0;
    std::function<SpoolTarget(double engineRpm)> targetAt;
    // Lines traced by runs before on the same map, kept for those after; none: the run
    // traces its own.
    TracedMemo* traced = nullptr;
};

#endif
