// A sweep's result as records: one row for each engine speed (and map), read by field.
#ifndef BRENVIK_CALC_SWEEP_ROW_H
#define BRENVIK_CALC_SWEEP_ROW_H

#include "model/charge_air.h"
#include "model/compressor_map.h"
#include "model/map_match.h"
#include "model/turbine.h"

#include <cmath>
#include <string>

// What keeps a row from the asked boost, or stops the boost the turbo makes with its
// wastegate shut: the compressor's zone (the map's end where the maps say nothing), or
// the turbine's power; none where nothing does.
enum class Limit { none, surge, choke, overspeed, map, turbine };

// A band of consecutive speeds that reach the asked boost: its first and last speed, and
// the speed after it with what keeps that one from the boost (stopRpm NaN where the band
// runs to the top speed; stop none there, or where a power target is out of reach).
struct BoostBand {
    double fromRpm, toRpm;
    double stopRpm = NAN;
    Limit stop = Limit::none;
};

// The turbine at a row: the exhaust pressure that drives the compressor, or how short
// it falls and the boost it can reach. NaN where a figure does not exist.
struct TurbineAtRow {
    double exhaustFlowLbMin = NAN, compressorPowerHp = NAN, inletF = NAN, expansionRatio = NAN;
    double emapPsi = NAN, driveRatio = NAN;
    double wastegatePct = NAN, efficiencyPct = NAN, correctedFlow = NAN; // with a turbine map
    TurbineZone zone = TurbineZone::ok;
    bool mapRead = false; // with a turbine map: how it was read
    MapReadingKind reading = MapReadingKind::outside;
    // The asked boost where the turbo makes it with the compressor in its ok zone, else the
    // highest it makes there (NaN where it makes none); where it differs from the asked
    // one, its point on the compressor map (lb/min, ratio).
    double reachablePsi = NAN;
    MapPoint reachableAt = {NAN, NAN};
    // With a turbine map and the wastegate shut: the boost the turbo makes (psi at the
    // compressor outlet), its shaft speed and what stops it there.
    double gateShutPsi = NAN, gateShutShaftRpm = NAN;
    Limit gateShutLimit = Limit::none;
    // Above the gate-shut boost, the first band where the shut turbine drives the
    // compressor again (psi at the compressor outlet, on the scan's steps; NaN where none).
    double againFromPsi = NAN, againToPsi = NAN;
    // How the maps behind the reachable and the gate-shut boost were read: extrapolated
    // where the turbine's reading there (or the compressor's, at the gate-shut boost) is.
    MapReadingKind reachableReading = MapReadingKind::outside;
    MapReadingKind gateShutReading = MapReadingKind::outside;
    bool balanced = false; // the turbine was balanced at the asked boost
    double vane = NAN;     // a variable-vane table's position there, scheduled or solved
    bool isShort() const { return zone == TurbineZone::shortOfPower; }
};

// One engine speed on one map (or without a map).
struct SweepRow {
    size_t line = 0;        // the map's place among the request's maps; 0 without maps
    std::string mapName;    // empty without maps
    ChargeAirInputs inputs; // at this speed, with the efficiency the row used
    // The charge air, the boost's outcome with a power target and, on a map, its reading
    // and the efficiency used.
    MapMatch match;
    // The corrected flow over our reference's at the map's own reference (its file's):
    // the row's corrected flow times this is the flow read on the maker's chart.
    double mapReferenceFactor = NAN;
    bool efficiencyFromMap = false; // --turbo-eff map
    double powerHp = NAN;           // with an air-fuel ratio and BSFC
    TurbineAtRow turbine;           // with a turbine
    // A power target out of reach: only the inputs at this speed are an answer.
    bool unreachable() const { return match.outcome == BoostSolution::unreachable; }
};

#endif
