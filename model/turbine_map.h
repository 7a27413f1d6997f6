// A turbine map as makers publish it: corrected flow (and perhaps efficiency) against
// expansion ratio, one curve for every speed or one line per corrected speed, at the
// map's own reference conditions; and what it says at one speed and ratio.
#ifndef BRENVIK_MODEL_TURBINE_MAP_H
#define BRENVIK_MODEL_TURBINE_MAP_H

#include "model/reading_kind.h"
#include "model/turbine.h"

#include <cmath>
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
    bool choked = false;              // its last two points differ by less than 1 % in flow
};

struct TurbineMap {
    std::string name;
    std::vector<TurbineLine> lines; // rising speed
    double referenceRankine, referencePsia;
    bool hasEfficiency = false; // every point gives one
    TurbineLine merged;         // every point in order of ratio, for no known speed
    // The blade-speed-ratio law fitted over every measured point of the speed lines:
    // eta = peak (2s - s^2), s = x / peakX, x = N / sqrt(1 - ER^-(g-1)/g) in corrected rpm.
    // NaN where the points show no peak (or the map has no speeds or no efficiency).
    double peakEfficiencyPct = NAN, peakX = NAN;
    // The highest efficiency among the measured points: no efficiency moved by the law
    // rises above it (NaN without efficiencies).
    double highestEfficiencyPct = NAN;
    // Where the map gives its efficiency as one curve against the ratio (flows unused),
    // every reading takes it from there, the nearest end's outside it.
    std::vector<TurbinePoint> efficiencyCurve;
};

// Orders the lines and their points and merges them; call once the map is read.
void sortTurbineMap(TurbineMap& map);

struct TurbineReading {
    double correctedFlow; // lb/min at the map's reference
    double efficiencyPct; // NaN when the map gives none
    // ok; below the measured ratios; choked above them where the map shows choke.
    TurbineZone zone;
    // Measured on a point; interpolated inside the region the measured points of the
    // lines around the speed span; extrapolated outside it, by the extension rules.
    MapReadingKind kind;
};

// A curve of efficiency against ratio read at a ratio: straight between its points, the
// nearest end's outside them.
double efficiencyOnCurve(const std::vector<TurbinePoint>& curve, double ratio);

// The blade-speed-ratio law at a corrected speed and ratio (NaN without a fitted law),
// never below zero.
double efficiencyLawPct(const TurbineMap& map, double correctedSpeed, double ratio);

// At a corrected speed (NaN: none known, every point taken as one curve) and ratio.
// Along a line beyond its measured ratios the flow follows the ellipse law through the
// end point, W = W_end sqrt(1 - ER^-2) / sqrt(1 - ER_end^-2), and the efficiency the
// blade-speed-ratio law scaled to meet the end point (held at the end's without a law).
// Between two lines straight in corrected speed at the same ratio; beyond the lowest or
// highest line that line's flow, its efficiency moved by the law to the new speed.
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
// The corrected flow alone, as readTurbine gives it: for a solve that needs no efficiency.
double turbineCorrectedFlow(const TurbineAtVane& at, double correctedSpeed, double ratio);

// The map's line at a corrected speed over the measured ratios of the lines around it and
// of its own (a measured line extended over its neighbours' ratios), with at least
// `leastPoints` points, each as readTurbine reads it; a measured line's points among them.
struct TurbineLinePoint {
    double ratio;
    TurbineReading reading;
};
std::vector<TurbineLinePoint> turbineLineAt(const TurbineMap& map, double correctedSpeed,
                                            size_t leastPoints);

#endif
