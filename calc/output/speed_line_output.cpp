/*
 * Builds the table of one speed line, for a compressor or a turbine map, and sets such a table as
 * aligned text. Both builders push their cells in the order of their column list, because the text
 * looks up a cell's decimals by its position. A CellTable carries neither decimals nor the kind of
 * map, so the text tells the two kinds apart by the second column's name.
 */
#include "output/speed_line_output.h"

#include "model/charge_air.h"
#include "model/units.h"
#include "rows/limits.h"
#include "text_and_files/text.h"

#include <cmath>

namespace {

struct LineColumn {
    const char* name;
    // Unused for the reading, whose cells are words.
    int decimals; // in the table
};

// Both tables' columns: the speed, then the map's own axes, then what it gives.
const std::vector<LineColumn> compressorColumns = {
    {"speed_rpm", 0},      {"corrected_flow_lb_min", 2}, {"corrected_flow_kg_s", 4},
    {"pressure_ratio", 3}, {"efficiency_pct", 1},        {"reading", sixDigits},
};
const std::vector<LineColumn> turbineColumns = {
    {"speed_rpm", 0},           {"expansion_ratio", 3}, {"corrected_flow_lb_min", 2},
    {"corrected_flow_kg_s", 4}, {"efficiency_pct", 1},  {"reading", sixDigits},
};

std::vector<std::string> namesOf(const std::vector<LineColumn>& columns) {
    std::vector<std::string> names;
    for (const LineColumn& c : columns)
        names.push_back(c.name);
    return names;
}

Cell number(double x) {
    return finiteCell(x);
}

Cell word(const char* text) {
    return {Cell::text, 0, text, ""};
}

// The second name decides: "expansion_ratio" for a turbine, "corrected_flow_lb_min" for a
// compressor. The size check keeps names[1] in range, so a table with fewer than two names gets
// the compressor's columns.
const std::vector<LineColumn>& columnsOf(const CellTable& table) {
    return table.names.size() > 1 && table.names[1] == "expansion_ratio" ? turbineColumns
                                                                         : compressorColumns;
}

} // namespace

CellTable compressorSpeedLine(const CompressorMap& map, double rpm) {
    CellTable table{namesOf(compressorColumns), {}};
    // Our corrected flow back to the file's reference.
    const double toFile = toReferenceFactor(map.fileReferenceRankine, map.fileReferencePsia);
    // The pressure ratio and efficiency go out as read; the flow alone is scaled to the file's
    // reference, once, before it is divided into kg/s.
    for (const LinePoint& p : speedLineAt(map, rpm, speedLinePoints)) {
        const double flow = p.point.flow * toFile;
        table.rows.push_back({number(rpm), number(flow), number(flow / lbMinPerKgS),
                              number(p.point.ratio), number(p.efficiencyPct),
                              word(readingName(p.kind))});
    }
    return table;
}

CellTable turbineSpeedLine(const TurbineMap& map, double rpm) {
    CellTable table{namesOf(turbineColumns), {}};
    for (const TurbineLinePoint& p : turbineLineAt(map, rpm, speedLinePoints))
        table.rows.push_back({number(rpm), number(p.ratio), number(p.reading.correctedFlow),
                              number(p.reading.correctedFlow / lbMinPerKgS),
                              number(p.reading.efficiencyPct), word(readingName(p.reading.kind))});
    return table;
}

std::string speedLineText(const CellTable& table) {
    const std::vector<LineColumn>& columns = columnsOf(table);
    std::vector<std::vector<std::string>> rows;
    for (const std::vector<Cell>& row : table.rows) {
        std::vector<std::string> cells;
        // The cell's index also picks its decimals, so a row may not be longer than the column
        // list. A cell that is neither number nor word becomes an empty string and keeps its place
        // in the row.
        for (size_t c = 0; c < row.size(); ++c)
            cells.push_back(row[c].kind == Cell::number
                                ? fixedNumber(row[c].value, columns[c].decimals)
                            : row[c].kind == Cell::text ? row[c].word
                                                        : "");
        rows.push_back(cells);
    }
    return alignedColumns(table.names, rows);
}
