// A turbine map as makers publish it: corrected flow (and perhaps efficiency) against
// expansion ratio, one curve for every speed or one line per corrected speed, at the
// map's own reference conditions; and what it says at one speed and ratio.
#ifndef BRENVIK_MODEL_TURBINE_MAP_H
#define BRENVIK_MODEL_TURBINE_MAP_H

#include "model/reading_kind.h"
#include "model/turbine.h"

#include <string>
#include <vector>

struct TurbinePoint {
    double ratio;         // expansion ratio, inlet over outlet (total to static)
    double flow;          // corrected, lb/min at the map's reference
    double efficiencyPct; // NaN when the map gives none
};

struct TurbineLine {
    double speed; // corrected rpm; NaN for a flow curve that holds for every speed
    std::vector<TurbinePoint> points; // rising ratio
};

struct TurbineMap {
    std::string name;
    std::vector<TurbineLine> lines; // rising speed
    double referenceRankine, referencePsia;
    bool hasEfficiency = false;       // every point gives one
    std::vector<TurbinePoint> merged; // every point in order of ratio, for no known speed
};

// Orders the lines and their points and merges them; call once the map is read.
void sortTurbineMap(TurbineMap& map);

struct TurbineReading {
    double correctedFlow; // lb/min at the map's reference
    double efficiencyPct; // NaN when the map gives none
    TurbineZone zone;     // ok, below the map's ratios, or choked above them
    // Measured on a point; interpolated between points and lines; extrapolated below the
    // ratios (the ellipse law to no flow at 1), above them (choked) or beyond the speed lines
    // (the nearest line's).
    MapReadingKind kind;
};

// At a corrected speed (NaN: none known, every point taken as one curve) and ratio:
// straight between the two speed lines around the speed; below the map's lowest ratio
// the flow follows the ellipse law through its first point, W = W1 sqrt(1 - 1/ER^2) /
// sqrt(1 - 1/ER1^2), to zero at a ratio of 1; above its highest it stays (the choked
// wheel); the efficiency outside the ratios is that of the nearest end.
TurbineReading readTurbine(const TurbineMap& map, double correctedSpeed, double ratio);

// A map read at a vane position between two of a variable-vane table's: each figure
// straight between the two positions' readings. A map of one position: share 0.
struct TurbineAtVane {
    const TurbineMap* lower;
    const TurbineMap* upper;
    double upperShare; // 0 at the lower position, 1 at the upper
};
inline TurbineAtVane oneMap(const TurbineMap& map) {
    return {&map, &map, 0};
}
TurbineReading readTurbine(const TurbineAtVane& at, double correctedSpeed, double ratio);

// The map's line at a corrected speed over its measured ratios (those of the lines around
// the speed), with at least `leastPoints` points, each as readTurbine reads it with its
// ratio; the measured points of a measured line among them.
struct TurbineLinePoint {
    double ratio;
    TurbineReading reading;
};
std::vector<TurbineLinePoint> turbineLineAt(const TurbineMap& map, double correctedSpeed,
                                            size_t leastPoints);

// With a turbine map the wastegate shares the exhaust: the flow the wheel passes at a
// ratio, from the map at the turbine's inlet conditions, sets the ratio at which the
// gate shuts; the turbine is short when even then it cannot drive the compressor.
struct MappedTurbineBalance {
    TurbineBalance balance;
    double wastegatePct;  // the exhaust the gate passes
    double efficiencyPct; // used
    double correctedFlow; // through the wheel, at the map's reference
    MapReadingKind kind;  // how the map was read there
};

// `shaftRpm` is the compressor's (NaN when the compressor map gives none);
// `efficiencyPct` a given efficiency, or NaN for the map's. The positions of one table
// share its reference.
MappedTurbineBalance balanceWithMap(const TurbineInputs& in, const TurbineAtVane& at,
                                    double shaftRpm);
// Whether the wheel with its gate shut drives the compressor: balanceWithMap's zone is
// other than short of power, told without opening the gate to the balance.
bool turbineDrives(const TurbineInputs& in, const TurbineAtVane& at, double shaftRpm);

#endif
