// The one table of a sweep row's columns: each column's name with its unit, its
// decimals, what the tuner's table calls it in each unit system, and the function that
// reads it from the row. The terminal table, CSV, JSON and brenvik-match's table all
// render rows through it.
#ifndef BRENVIK_CALC_ROW_COLUMNS_H
#define BRENVIK_CALC_ROW_COLUMNS_H

#include "rows/sweep_row.h"
#include "text_and_files/text.h"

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

// A finite number, or an empty cell for an infinity or NaN.
Cell finiteCell(double x);

// The table's marks: a stand-in efficiency where the map gives none (the lowest island's
// outside every island, the nearest line's outside a measured map); a map figure read by
// the map's extension rules; the efficiency did not settle; the engine makes the power
// target without boost.
const char* const standInMark = "*";
const char* const extrapolatedMark = "~";
const char* const unsettledMark = "?";
const char* const noBoostMark = "+";

// Which rows have the column: every row, or those with power figures, a power target,
// a map, a turbine, a map or turbine (what limits the boost), or a variable-vane table.
enum class ColumnGroup { air, power, target, map, turbine, limit, vane };

// What a row whose power target is out of reach shows: its inputs are kept, the rest
// is blank, and the boost says "unreachable".
enum class WhenUnreachable { kept, blank, saysUnreachable };

// The column's decimals stand in the tuner's table.
const int columnsDecimals = -100;

// A column's place in the tuner's table of one unit system (0: not shown there), its
// heading in the terminal, the quantity and unit a window shows, and where the table's
// unit differs from the column's, the factor to it and the decimals a tuner reads there.
struct TableShow {
    int order = 0;
    const char* label = "";
    const char* name = "";
    const char* unit = "";
    double scale = 1;
    int decimals = columnsDecimals;
};

enum class ColumnRole { plain, speed, mapZone };

struct RowColumn {
    const char* name; // CSV and JSON, with its unit
    // Decimals in the table (2: 0.01; -2: to the hundred), or sixDigits. CSV and JSON
    // keep every digit.
    int decimals;
    ColumnGroup group;
    WhenUnreachable unreachable;
    Cell (*value)(const SweepRow& row);
    TableShow us = {}, metric = {};
    ColumnRole role = ColumnRole::plain; // the row's heading, or the zone that colours it
    bool marked = false;                 // its cells may carry one of the table's marks
};

// Every column in CSV and JSON order.
const std::vector<RowColumn>& rowColumns();

// The row's cell in the column, blank where its power target is out of reach.
Cell cellOf(const RowColumn& column, const SweepRow& row);

#endif
