// A compressor map as records: its curves in corrected flow (lb/min at 545 R and 13.95
// psia) against pressure ratio, and what a reading of it gives at one point.
#ifndef BRENVIK_MODEL_MAP_RECORDS_H
#define BRENVIK_MODEL_MAP_RECORDS_H

#include "model/reading_kind.h"
#include "model/units.h"

#include <cmath>
#include <string>
#include <vector>

struct MapPoint {
    double flow;  // corrected, lb/min
    double ratio; // pressure ratio
};

struct EfficiencyIsland {
    double efficiency;             // percent
    std::vector<MapPoint> outline; // closed: the last point joins the first
    // Set by sortMap, so that a point far from the outline is told outside at once: the
    // outline's extent in flow and ratio (unbounded until then).
    double lowestFlow = -INFINITY, highestFlow = INFINITY;
    double lowestRatio = -INFINITY, highestRatio = INFINITY;
};

struct SpeedLine {
    double shaftRpm;
    std::vector<MapPoint> points;
    // Measured maps: the efficiency (percent) at each point, the points in rising flow.
    std::vector<double> efficiencyPct;
    // Set by sortMap, for moving the line to other speeds: the mean of its first and last
    // flows, and its largest pressure rise PR^((γ − 1)/γ) − 1.
    double meanFlow = 0, largestHead = 0;
};

struct CompressorMap {
    std::string name;
    std::vector<MapPoint> surge; // in order along the line
    std::vector<MapPoint> choke;
    // A bench table's surge and choke lines are its speed lines' ends, not lines drawn
    // of their own: beyond the lines they move with the lines.
    bool edgesFromLines = false;
    std::vector<EfficiencyIsland> islands; // in rising efficiency
    std::vector<SpeedLine> speedLines;     // in rising shaft speed
    double speedLimitRpm = 0;              // the maker's, 0 when not stated
    // Below the lowest line a loss that does not fall with speed as the work does (heat
    // taken in, fixed losses): 1/eta gains lowSpeedLoss x (1/n^2 - 1/n_line^2), n in
    // rpm, eta a fraction; fitted by sortMap to the two lowest lines' peaks, 0 for none.
    double lowSpeedLoss = 0;
    double inertiaKgM2 = NAN; // the rotor's polar inertia, NaN when not stated
    // The reference the file's corrected flows were at before they were brought to ours.
    double fileReferenceRankine = referenceRankine, fileReferencePsia = referencePsia;
    // The map's extent, so that distances weigh flow and ratio alike as on paper.
    double flowScale = 1, ratioScale = 1;
};

enum class MapZone { ok, surge, choke, overspeed, offMap };

struct MapReading {
    MapZone zone;
    bool hasSurgeMargin;
    double surgeMarginPct; // flow right of the surge line, percent of the surge flow
    bool hasEfficiency;    // false outside every island
    double efficiencyPct;
    bool hasShaftSpeed; // false without speed lines or outside them
    double shaftRpm;
    MapReadingKind kind;
};

#endif
