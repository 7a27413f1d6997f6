// What a sweep asks of the turbo in time: a full-throttle step at one engine speed or a
// pull through the revs, the rotor, the volumes it fills and where the steps go.
#ifndef BRENVIK_CALC_SPOOL_REQUEST_H
#define BRENVIK_CALC_SPOOL_REQUEST_H

#include <cmath>
#include <string>

// The charge air's and the exhaust manifold's volumes, in displacements, where none is given.
const double defaultChargeVolumes = 3, defaultExhaustVolumes = 1;
const double defaultSpoolStepMs = 1;
// Moving vanes' actuator, full travels a second where none is given: an electric one's
// quarter of a second from end to end.
const double defaultVaneTravelPerS = 4;
// A run ends where it has settled after the engine's speed stops moving (a step's at
// once, a ramp's at its top), at the latest this long after, s.
const double longestSettleSeconds = 60;

struct SpoolRequest {
    double atRpm = NAN; // --spool-at; NaN: no step
    bool ramp = false;  // --ramp FROM:TO:RATE
    double fromRpm = 0, toRpm = 0, rpmPerS = 0;
    double inertiaKgM2 = NAN;                         // NaN: the compressor table's
    double chargeVolumeL = NAN, exhaustVolumeL = NAN; // NaN: in displacements, as above
    double stepMs = defaultSpoolStepMs;
    double frictionW = 0;       // at the compressor's top speed
    double gateSpringPsi = NAN; // a spring-only wastegate's opening boost; NaN: an ideal controller
    double exhaustWallKg = NAN; // NaN: wallKgPerLitre of displacement
    double fromPsi = NAN;       // the manifold before the step, gauge; NaN: at ambient
    double fromExhaustF = NAN;  // the exhaust before the step; NaN: at full load
    double vaneTravelPerS = defaultVaneTravelPerS; // moving vanes' actuator
    std::string csvPath;
    bool asked() const { return std::isfinite(atRpm) || ramp; }
};

// "" when the text is FROM:TO:RATE (rpm, rpm, rpm/s) rising at a rate above 0, else why not.
std::string parseRamp(const std::string& text, double& fromRpm, double& toRpm, double& rpmPerS);

#endif
