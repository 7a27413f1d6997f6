// brenvik-sweep's rows as a table for the terminal, CSV and JSON.
#ifndef BRENVIK_CALC_OUTPUT_H
#define BRENVIK_CALC_OUTPUT_H

#include "rows/sweep.h"

#include <string>
#include <vector>

// Right-aligned columns under a header; the tuner's columns, or all of them. With
// several maps, a block of rows for each, then the ranking.
std::string renderTable(const SweepTable& table, bool allColumns, Units units = Units::us);

// A column as the table shows it: the row's column, the terminal's header, the
// quantity and unit a window shows, the factor to that unit and the decimals.
struct ShownColumn {
    const RowColumn* column;
    std::string label, name, unit;
    double scale;
    int decimals;
};
std::vector<ShownColumn> shownColumns(const SweepTable& table, bool allColumns, Units units);
// A cell as the table shows it: fixed decimals, then its mark; "-" for no answer.
std::string shownText(const SweepRow& row, const ShownColumn& column);
// What the marks after the rows' numbers mean, a line for each mark used.
std::string marksExplained(const SweepTable& table);
// With several maps: the ranking under a line that says how it is ordered.
std::string renderRanking(const SweepTable& table);
// Right-aligned columns: a header, then the rows.
std::string alignedColumns(const std::vector<std::string>& header,
                           const std::vector<std::vector<std::string>>& rows);
// Every column, named with its unit.
std::string renderCsv(const SweepTable& table);
// An array of rows; with several maps, or more members, an object holding the rows,
// the ranking and the members.
struct JsonMember {
    std::string key;
    std::string json; // the member's value, JSON text
};
std::string renderJson(const SweepTable& table, std::vector<JsonMember> more = {});
// The rows alone: an array of objects, one a row, keys in column order.
std::string rowsJson(const SweepTable& table);

// Rows of cells under their columns' names, as other records than sweep rows give them.
struct CellTable {
    std::vector<std::string> names;
    std::vector<std::vector<Cell>> rows;
};
// The table's cells, every digit kept: CSV, or JSON as rowsJson gives it.
std::string cellTableCsv(const CellTable& table);
std::string cellTableJson(const CellTable& table);
// One row of such a table: a CSV record; a JSON object on one line, keyed by `names`.
std::string cellRowCsv(const std::vector<Cell>& row);
std::string cellRowJson(const std::vector<std::string>& names, const std::vector<Cell>& row);
// The ranking, best first, for --rank-csv.
std::string renderRankingCsv(const SweepTable& table);

#endif
