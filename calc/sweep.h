// brenvik-sweep's calculation: one row of columns for each engine speed.
#ifndef BRENVIK_CALC_SWEEP_H
#define BRENVIK_CALC_SWEEP_H

#include "request.h"
#include "text.h"

#include <cmath>
#include <string>
#include <vector>

// A number, a value that does not exist for this row (empty in CSV, null in JSON),
// a number shown only in the table (a stand-in value, missing elsewhere), or a word.
struct Cell {
    enum Kind { number, missing, tableOnly, text } kind = number;
    double value = 0;
    std::string word;      // for text, and what the table shows for a missing value
    std::string tableMark; // after a number in the table, explained under it
};

// The table's marks: the lowest island's efficiency stood in for a point outside every
// island; the efficiency did not settle; the engine makes the power target without boost.
// A finite number, or an empty cell for an infinity or NaN.
Cell finiteCell(double x);

const char* const lowestIslandMark = "*";
const char* const unsettledMark = "~";
const char* const noBoostMark = "+";

struct Column {
    std::string name; // CSV and JSON, with its unit
    // Decimals in the table (2: 0.01; -2: to the hundred), or sixDigits. CSV and JSON
    // keep every digit.
    int decimals = sixDigits;
};

// How well one map's compressor fits the engine over the speed band.
struct MapRank {
    std::string map;
    int points = 0, okPoints = 0, surgePoints = 0;
    double okSharePct = 0;
    double smallestSurgeMarginPct; // NaN when no point has one
    // Over every ok point, one outside every island at the lowest island's value; NaN
    // without ok points or islands.
    double averageEfficiencyPct;
    double highestOutletTempF;      // compressor outlet
    std::string zones;              // such as "ok 9, surge 2"
    double boostThresholdRpm = NAN; // with a turbine
    double highestShaftRpm = NAN;   // of the points the map gives a speed
    double speedLimitRpm = NAN;     // the maker's, when the map states it
};

struct SweepTable {
    std::vector<Column> columns;
    std::vector<std::string> warnings;   // what the rows may get wrong, such as a map's unit
    std::vector<std::vector<Cell>> rows; // with maps: each map's rows in turn
    std::vector<MapRank> ranking;        // with maps: best first
    // With a turbine, for each map's rows (or the one block): the lowest speed from
    // which on the turbine drives the compressor at every speed; NaN when it never does.
    std::vector<double> boostThresholds;
    // With a turbine, for each row: the corrected flow (lb/min) and pressure ratio of its
    // reachable boost, NaN where the turbine drives the asked boost.
    std::vector<MapPoint> reachable;
};

SweepTable computeSweep(const SweepRequest& request);

// The place of the column so named, or the number of columns when there is none.
size_t columnIndex(const SweepTable& table, const std::string& name);

// The row's first 22 numbers at one speed: the speed, the window's eighteen values in
// the order Compute writes them, the mass flow in lb/min and kg/min and the corrected
// flow (per compressor).
std::vector<double> computeRow(const SweepRequest& request, double rpm);

#endif
