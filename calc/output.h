// brenvik-sweep's rows as a table for the terminal, CSV and JSON.
#ifndef BRENVIK_CALC_OUTPUT_H
#define BRENVIK_CALC_OUTPUT_H

#include "sweep.h"

#include <string>

// Right-aligned columns under a header; the tuner's columns, or all of them. With
// several maps, a block of rows for each, then the ranking.
std::string renderTable(const SweepTable& table, bool allColumns, Units units = Units::us);
// Every column, named with its unit.
std::string renderCsv(const SweepTable& table);
// An array of rows; with several maps, an object holding the rows and the ranking.
std::string renderJson(const SweepTable& table);
// The ranking, best first, for --rank-csv.
std::string renderRankingCsv(const SweepTable& table);

#endif
