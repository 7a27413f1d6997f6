// A compressor map as makers publish it and tuners digitize it (surge and choke lines,
// efficiency islands and speed lines) or as a test bench measured it (speed lines of
// points, each with its efficiency), in corrected flow (lb/min at 545 R and 13.95
// psia) against pressure ratio; and what it says about one operating point.
#ifndef BRENVIK_MODEL_COMPRESSOR_MAP_H
#define BRENVIK_MODEL_COMPRESSOR_MAP_H

#include "reading_kind.h"
#include "units.h"

#include <string>
#include <vector>

struct MapPoint {
    double flow;  // corrected, lb/min
    double ratio; // pressure ratio
};

struct EfficiencyIsland {
    double efficiency;             // percent
    std::vector<MapPoint> outline; // closed: the last point joins the first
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
    std::vector<EfficiencyIsland> islands; // in rising efficiency
    std::vector<SpeedLine> speedLines;     // in rising shaft speed
    double speedLimitRpm = 0;              // the maker's, 0 when not stated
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

MapReading readMap(const CompressorMap& map, MapPoint point);

// The fan laws: at similar points corrected flow grows with the shaft speed and the
// pressure rise PR^((γ − 1)/γ) − 1 with its square.
const double fanFlowExponent = 1;
const double fanHeadExponent = 2;

// A point of a speed line traced through the map, with what the map gives there.
struct LinePoint {
    MapPoint point;
    bool hasEfficiency;
    double efficiencyPct;
    MapReadingKind kind;
};

// The map's speed line at a shaft speed, from its surge end to its choke end, with at
// least `leastPoints` points: a measured line's own points and points between them; between
// two lines, at each flow the ratio that lies the speed's share of the way from the lower
// line to the upper; below the lowest line or above the highest (up to the speed limit)
// the nearest line moved by similarity. Empty where the map says nothing at that speed.
std::vector<LinePoint> speedLineAt(const CompressorMap& map, double rpm, size_t leastPoints);

// A measured map's efficiency on the speed line nearest the point, held beyond its
// ends: no reading, a stand-in where the point lies outside the map.
double nearestLineEfficiency(const CompressorMap& map, MapPoint point);

// Whether the efficiencies are measured points on the speed lines, not islands.
bool isMeasured(const CompressorMap& map);

// The highest measured efficiency of a measured map.
double peakMeasuredEfficiency(const CompressorMap& map);

// The efficiency of the lowest island, used where a point leaves every island.
double lowestIslandEfficiency(const CompressorMap& map);

// A map with one island states no step between islands: its step is taken as this.
const double singleIslandStepPct = 5;
// The map's island step, percentage points: the smallest gap between two of its islands'
// efficiencies, or singleIslandStepPct with one island's value; NaN without islands.
double islandStepPct(const CompressorMap& map);

// Every point of every curve: surge, choke, islands and speed lines.
std::vector<MapPoint> allPoints(const CompressorMap& map);

// Sorts islands and speed lines; call once the curves are read.
void sortMap(CompressorMap& map);

#endif
