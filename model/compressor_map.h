// A compressor map as makers publish it and tuners digitize it (surge and choke lines,
// efficiency islands and speed lines) or as a test bench measured it (speed lines of
// points, each with its efficiency), in corrected flow (lb/min at 545 R and 13.95
// psia) against pressure ratio; and what it says about one operating point.
#ifndef BRENVIK_MODEL_COMPRESSOR_MAP_H
#define BRENVIK_MODEL_COMPRESSOR_MAP_H

#include "model/map_records.h"

#include <string>
#include <vector>

MapReading readMap(const CompressorMap& map, MapPoint point);
// readMap's zone alone, without the speed and efficiency it works out where it can.
MapZone zoneAt(const CompressorMap& map, MapPoint point);
// readMap's zone and whether its reading is outside what the map tells, likewise.
struct MapPlace {
    MapZone zone;
    bool outside;
};
MapPlace placeOn(const CompressorMap& map, MapPoint point);

// The islands' efficiency at a point (between the outline it lies in and the next
// higher island's); false outside every island.
bool islandEfficiencyAt(const CompressorMap& map, MapPoint point, double& efficiencyPct);

// On a map of islands, readMap's efficiency alone (its hasEfficiency and efficiencyPct),
// without the zone and speed.
bool islandReadingAt(const CompressorMap& map, MapPoint point, double& efficiencyPct);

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

// What a reading of the map depends on, as the bytes of its numbers: its lines, limits,
// islands and units. Memos of work done on a map tell maps apart by it; made at every
// key press, so copied rather than written out.
std::string mapNumbers(const CompressorMap& map);

// Every point of every curve: surge, choke, islands and speed lines.
std::vector<MapPoint> allPoints(const CompressorMap& map);

// Sorts islands and speed lines; call once the curves are read.
void sortMap(CompressorMap& map);

#endif
