// brenvik-sweep's calculation: one row for each engine speed (and map).
#ifndef BRENVIK_CALC_SWEEP_H
#define BRENVIK_CALC_SWEEP_H

#include "request/request.h"
#include "rows/row_columns.h"
#include "rows/sweep_row.h"

#include <cmath>
#include <string>
#include <vector>

// How well one map's compressor fits the engine over the speed band.
struct MapRank {
    std::string map;
    int points = 0, okPoints = 0, surgePoints = 0;
    double okSharePct = 0;
    // The share of points whose efficiency the map gives (inside an island or on its
    // speed lines), not a stand-in.
    double efficiencyGivenPct = 0;
    double smallestSurgeMarginPct; // NaN when no point has one
    // Over every ok point, one outside every island at the lowest island's value less
    // the map's island step; NaN without ok points or islands.
    double averageEfficiencyPct;
    double highestOutletTempF;      // compressor outlet
    std::string zones;              // such as "ok 9, surge 2"
    double boostThresholdRpm = NAN; // with a turbine map
    double highestShaftRpm = NAN;   // of the points the map gives a speed
    double speedLimitRpm = NAN;     // the maker's, when the map states it
    double spoolS = NAN;            // with a spool run: its time to 90 %; NaN: never or none
};

struct SweepTable {
    std::vector<const RowColumn*> columns; // the rows' columns, in CSV and JSON order
    std::vector<std::string> warnings;     // what the rows may get wrong, such as a map's unit
    std::vector<SweepRow> rows;            // with maps: each map's rows in turn
    std::vector<MapRank> ranking;          // with maps: best first
    bool turbine = false;                  // the rows balance a turbine
    bool spool = false;                    // the maps are ranked by a spool run too
    // With a turbine map, for each map's rows (or the one block): the bands of speeds
    // that reach the asked boost with the compressor in its ok zone, and the threshold,
    // the first band's first speed (NaN where no speed reaches it).
    std::vector<std::vector<BoostBand>> boostBands;
    std::vector<double> boostThresholds;
    bool hasMaps() const { return !ranking.empty(); }
    bool hasTurbine() const { return turbine; }
};

// Best first: fewer surge points (surge breaks turbos), a quicker spool where one was run,
// more ok points, a lower boost threshold, more points whose efficiency the map gives, a
// higher average efficiency, a cooler outlet.
void rankMaps(std::vector<MapRank>& ranking);

// A spool run's time to 90 % of the asked boost on one map; NaN: never.
struct MapSpoolTime {
    std::string map;
    double seconds;
};
// The maps ranked again with their spool runs' times.
void rankBySpool(SweepTable& table, const std::vector<MapSpoolTime>& times);

SweepTable computeSweep(const SweepRequest& request, const LoadedMaps& maps);

#endif
