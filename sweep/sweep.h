// brenvik-sweep's calculation: one row of columns for each engine speed.
#ifndef BRENVIK_SWEEP_SWEEP_H
#define BRENVIK_SWEEP_SWEEP_H

#include "options.h"

#include <string>
#include <vector>

// A number, a value that does not exist for this row (empty in CSV, null in JSON),
// or a word.
struct Cell {
    enum Kind { number, missing, text } kind = number;
    double value = 0;
    std::string word; // for text, and what the table shows for a missing value
};

struct Column {
    std::string name;       // CSV and JSON, with its unit
    std::string tableLabel; // the table's header
    int tableRank;          // place in the table without --all; 0: not shown
};

struct SweepTable {
    std::vector<Column> columns;
    std::vector<std::vector<Cell>> rows;
};

SweepTable computeSweep(const SweepRequest& request);

// The row's first 22 numbers at one speed: the speed, the window's eighteen values in
// the order Compute writes them, the mass flow in lb/min and kg/min and the corrected
// flow (per compressor).
std::vector<double> computeRow(const SweepRequest& request, double rpm);

// Six significant digits, as the window shows numbers.
std::string formatNumber(double x);

#endif
