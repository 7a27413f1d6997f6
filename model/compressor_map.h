// A compressor map as makers publish it and tuners digitize it (surge and choke lines,
// efficiency islands and speed lines) or as a test bench measured it (speed lines of
// points, each with its efficiency), in corrected flow (lb/min at 545 R and 13.95
// psia) against pressure ratio; and what it says about one operating point.
#ifndef BRENVIK_MODEL_COMPRESSOR_MAP_H
#define BRENVIK_MODEL_COMPRESSOR_MAP_H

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
};

struct CompressorMap {
    std::string name;
    std::vector<MapPoint> surge; // in order along the line
    std::vector<MapPoint> choke;
    std::vector<EfficiencyIsland> islands; // in rising efficiency
    std::vector<SpeedLine> speedLines;     // in rising shaft speed
    double speedLimitRpm = 0;              // the maker's, 0 when not stated
    // The map's extent, so that distances weigh flow and ratio alike as on paper.
    double flowScale = 1, ratioScale = 1;
};

enum class MapZone { ok, surge, choke, overspeed, offMap };

// How a figure was read: on a measured point, between measured points, by the map's
// extension rules (speed lines carried on towards choke, moved by similarity below the
// lowest and above the highest up to the speed limit), or beyond the map (no figure).
enum class MapReadingKind { measured, interpolated, extrapolated, outside };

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
