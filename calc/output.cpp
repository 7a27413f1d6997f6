/*
 * Renders a finished sweep as an aligned terminal table, as CSV or as JSON, with a ranking when
 * several maps were compared. The terminal path picks columns, formats each cell with fixed
 * decimals, pads the columns and adds footnotes for the marks used. CSV and JSON take every column
 * and keep full precision instead. One list of ranking columns serves all the formats, so a column
 * added there appears in each of them. The table is only read, and the text is returned to the
 * caller.
 */
#include "output.h"

#include "text.h"
#include "units.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// A number that is not finite is no answer: it is left out like a missing value.
// Every digit is kept: the text reads back as the same double.
std::string cellText(const Cell& cell) {
    // A tableOnly cell has a value for the terminal but is left empty here, so the CSV shows it
    // like a missing one.
    switch (cell.kind) {
    case Cell::number:
        return std::isfinite(cell.value) ? exactNumber(cell.value) : "";
    case Cell::missing:
    case Cell::tableOnly:
        return "";
    case Cell::text:
        break;
    }
    return cell.word;
}

// What the marks in the rows mean, once under the rows that use them.
std::string footnotes(const std::vector<const std::vector<Cell>*>& rows) {
    // The rows are scanned first and the notes written afterwards, so each note appears at most
    // once and in a fixed order, however the marks are spread.
    bool lowest = false, unsettled = false, noBoost = false;
    for (const auto* row : rows)
        for (const Cell& cell : *row) {
            lowest = lowest || cell.tableMark == lowestIslandMark;
            unsettled = unsettled || cell.tableMark == unsettledMark;
            noBoost = noBoost || cell.tableMark == noBoostMark;
        }
    std::string out;
    if (noBoost)
        out += std::string(noBoostMark) + " the engine makes the power target without boost\n";
    if (lowest)
        out += std::string(lowestIslandMark) +
               " outside every island: the lowest island's efficiency was used\n";
    if (unsettled)
        out += std::string(unsettledMark) +
               " the efficiency did not settle in 50 rounds: the last one is shown\n";
    return out;
}

// The ranking's columns, in the order a map is ranked by, then what helps read it.
struct RankColumn {
    // The key in CSV and JSON; rankWord also tests it.
    const char* name;
    const char* label;                // in the table
    int decimals;                     // in the table; CSV and JSON keep every digit
    // The lambdas in the list capture nothing, which is what lets them convert to these plain
    // function pointers.
    double (*number)(const MapRank&); // nullptr for a word
    bool (*shown)(const SweepTable&); // nullptr for always
};

bool withTurbine(const SweepTable& table) {
    return !table.boostThresholds.empty();
}

// One map with a finite limit is enough to show both the shaft speed and the limit; maps without a
// limit then have an empty cell there.
bool withSpeedLimit(const SweepTable& table) {
    return std::any_of(table.ranking.begin(), table.ranking.end(),
                       [](const MapRank& m) { return std::isfinite(m.speedLimitRpm); });
}

const std::vector<RankColumn> rankColumns = {
    {"map", "map", 0, nullptr, nullptr},
    {"surge_points", "surge", 0, [](const MapRank& m) { return double(m.surgePoints); }, nullptr},
    {"ok_share_pct", "ok%", 1, [](const MapRank& m) { return m.okSharePct; }, nullptr},
    {"boost_threshold_rpm", "threshold", 0, [](const MapRank& m) { return m.boostThresholdRpm; },
     withTurbine},
    {"avg_eff_pct", "eff%", 1, [](const MapRank& m) { return m.averageEfficiencyPct; }, nullptr},
    {"max_comp_out_temp_f", "comp F", 0, [](const MapRank& m) { return m.highestOutletTempF; },
     nullptr},
    {"min_surge_margin_pct", "margin%", 1,
     [](const MapRank& m) { return m.smallestSurgeMarginPct; }, nullptr},
    {"max_shaft_rpm", "shaft rpm", -2, [](const MapRank& m) { return m.highestShaftRpm; },
     withSpeedLimit},
    {"speed_limit_rpm", "limit", 0, [](const MapRank& m) { return m.speedLimitRpm; },
     withSpeedLimit},
    {"zones", "zones", 0, nullptr, nullptr},
};

// The pointers refer to entries of the constant list above, so they stay valid after the return.
std::vector<const RankColumn*> rankColumnsOf(const SweepTable& table) {
    std::vector<const RankColumn*> shown;
    for (const RankColumn& c : rankColumns)
        if (!c.shown || c.shown(table))
            shown.push_back(&c);
    return shown;
}

// Meant for columns without a number function. Whatever is not "map" gives the zones, so another
// word column would need a case here.
std::string rankWord(const RankColumn& c, const MapRank& m) {
    return std::string(c.name) == "map" ? m.map : m.zones;
}

// The names CSV and JSON give, or the table's short labels.
std::vector<std::string> rankingHeader(const SweepTable& table, bool labels) {
    // The header and the rows both start with the rank and then follow rankColumnsOf for the same
    // table, which keeps names and cells in step.
    std::vector<std::string> header = {"rank"};
    for (const RankColumn* c : rankColumnsOf(table))
        header.push_back(labels ? c->label : c->name);
    return header;
}

// The ranking's cells: every digit for CSV, or the table's decimals.
std::vector<std::vector<std::string>> rankingRows(const SweepTable& table, bool exact) {
    std::vector<std::vector<std::string>> rows;
    // The ranking is already in order, best first, so the rank is just the position plus one.
    for (size_t i = 0; i < table.ranking.size(); ++i) {
        const MapRank& m = table.ranking[i];
        std::vector<std::string> row = {std::to_string(i + 1)};
        for (const RankColumn* c : rankColumnsOf(table)) {
            if (!c->number) {
                row.push_back(rankWord(*c, m));
                continue;
            }
            const double x = c->number(m);
            // A value that is not finite leaves an empty cell, so the row keeps its length.
            row.push_back(!std::isfinite(x) ? std::string()
                          : exact           ? exactNumber(x)
                                            : fixedNumber(x, c->decimals));
        }
        rows.push_back(row);
    }
    return rows;
}

// A column of the table: the row's column, its header in the terminal, its quantity
// and unit for a window, and where the table's unit differs from the column's, the
// factor to it and the decimals a tuner reads there.
const int columnsDecimals = -100; // the column's own

struct TableColumn {
    // Looked up among the sweep's columns by this exact name; an entry that is not found is left
    // out of the table.
    const char* column;
    const char* label;
    const char* name;
    const char* unit;
    // Applied only when the cell is shown. The metric corrected flow is stored in lb/min and
    // multiplied by 1 / lbMinPerKgS, so a flow of lbMinPerKgS reads as 1 kg/s.
    double scale = 1;
    int decimals = columnsDecimals;
};

// The tuner's columns, in the order they are read.
const std::vector<TableColumn> usTable = {
    {"rpm", "rpm", "rpm", ""},
    {"boost_psi", "psi", "boost", "psi"},
    {"pressure_ratio", "PR", "PR", ""},
    {"ve_pct", "VE%", "VE", "%"},
    {"before_inter_temp_f", "comp F", "comp out", "\u00b0F"},
    {"after_inter_temp_f", "ic F", "ic out", "\u00b0F"},
    {"mass_flow_lb_min", "lb/min", "mass flow", "lb/min"},
    {"corrected_flow_lb_min", "corr", "corr flow", "lb/min"},
    {"power_hp", "hp", "power", "hp"},
    {"map_zone", "zone", "zone", ""},
    {"surge_margin_pct", "surge%", "surge margin", "%"},
    {"map_eff_pct", "eff%", "efficiency", "%"},
    {"turbo_speed_rpm", "shaft rpm", "shaft speed", "rpm"},
    {"emap_psi", "EMAP", "EMAP", "psi"},
    {"drive_ratio", "drive", "drive ratio", ""},
    {"wastegate_pct", "wg%", "wastegate", "%"},
    {"reachable_psi", "reach", "reachable", "psi"},
};

// The same in bar (100 kPa), C, kg/min, kg/s of corrected flow (as makers' metric maps
// give it) and kW.
const std::vector<TableColumn> metricTable = {
    {"rpm", "rpm", "rpm", ""},
    {"boost_bar", "bar", "boost", "bar"},
    {"pressure_ratio", "PR", "PR", ""},
    {"ve_pct", "VE%", "VE", "%"},
    {"before_inter_temp_c", "comp C", "comp out", "\u00b0C"},
    {"after_inter_temp_c", "ic C", "ic out", "\u00b0C"},
    {"mass_flow_kg_min", "kg/min", "mass flow", "kg/min"},
    {"corrected_flow_lb_min", "corr kg/s", "corr flow", "kg/s", 1 / lbMinPerKgS, 3},
    {"power_kw", "kW", "power", "kW"},
    {"map_zone", "zone", "zone", ""},
    {"surge_margin_pct", "surge%", "surge margin", "%"},
    {"map_eff_pct", "eff%", "efficiency", "%"},
    {"turbo_speed_rpm", "shaft rpm", "shaft speed", "rpm"},
};

// JSON has no infinities or NaN: null stands for them.
nlohmann::ordered_json numberOrNull(double x) {
    // A default-constructed JSON value is null.
    return std::isfinite(x) ? nlohmann::ordered_json(x) : nlohmann::ordered_json();
}

std::string thresholdLine(double rpm) {
    return "boost threshold: " + (std::isfinite(rpm) ? fixedNumber(rpm, 0) + " rpm"
                                                     : std::string("none, short at the top speed"));
}

} // namespace

// Each row must have as many cells as the header, since the widths are worked out from the
// header's columns.
std::string alignedColumns(const std::vector<std::string>& header,
                           const std::vector<std::vector<std::string>>& rows) {
    std::vector<size_t> widths;
    for (size_t c = 0; c < header.size(); ++c) {
        // The width covers the header and the longest cell, so the padding computed below cannot
        // go under zero. With widths 3 and 5, the cells "ab" and "7" give " ab", two blanks, then
        // "    7".
        size_t width = header[c].size();
        for (const auto& row : rows)
            width = std::max(width, row[c].size());
        widths.push_back(width);
    }
    std::ostringstream out;
    auto line = [&](const std::vector<std::string>& cells) {
        std::string text;
        for (size_t c = 0; c < cells.size(); ++c)
            text += (c ? "  " : "") + std::string(widths[c] - cells[c].size(), ' ') + cells[c];
        // An empty last cell would otherwise leave its padding at the end of the line.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << "\n";
    };
    line(header);
    for (const auto& row : rows)
        line(row);
    return out.str();
}

std::vector<ShownColumn> shownColumns(const SweepTable& table, bool allColumns, Units units) {
    std::vector<ShownColumn> shown;
    // With all columns, the sweep's own names serve as labels, and values keep their stored unit
    // (scale 1) and decimals; the choice of units has no effect.
    if (allColumns) {
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const Column& column = table.columns[c];
            shown.push_back({c, column.name, column.name, "", 1, column.decimals});
        }
        return shown;
    }
    for (const TableColumn& column : units == Units::metric ? metricTable : usTable) {
        const size_t c = columnIndex(table, column.column);
        // columnIndex gives the number of columns when the name is not there. Skipping such
        // entries lets one list serve sweeps with and without the turbo columns.
        if (c == table.columns.size())
            continue;
        shown.push_back(
            {c, column.label, column.name, column.unit, column.scale,
             column.decimals == columnsDecimals ? table.columns[c].decimals : column.decimals});
    }
    return shown;
}

// Fixed decimals a tuner reads; a number that is not finite is no answer.
std::string shownText(const Cell& cell, const ShownColumn& column) {
    // Here a tableOnly cell counts as a number, unlike in CSV and JSON.
    const bool number = cell.kind == Cell::number || cell.kind == Cell::tableOnly;
    if (number && !std::isfinite(cell.value))
        return "-";
    if (number)
        return fixedNumber(cell.value * column.scale, column.decimals) + cell.tableMark;
    // A missing cell shows its word, the reason a reader sees in the terminal, where CSV leaves it
    // empty.
    return (cell.kind == Cell::missing ? cell.word : cellText(cell)) + cell.tableMark;
}

std::string renderTable(const SweepTable& table, bool allColumns, Units units) {
    const std::vector<ShownColumn> shown = shownColumns(table, allColumns, units);
    std::vector<std::string> header;
    for (const ShownColumn& column : shown)
        header.push_back(column.label);
    // With several maps, each map's rows make a block of their own.
    const size_t blocks = std::max<size_t>(1, table.ranking.size());
    // Relies on the rows being grouped by map with the same number for each: 3 maps and 30 rows
    // give 10 a block, and block 1 is rows 10 to 19. Without a ranking everything is one block.
    const size_t perBlock = table.rows.size() / blocks;
    std::ostringstream out;
    for (size_t b = 0; b < blocks; ++b) {
        std::vector<std::vector<std::string>> rows;
        std::vector<const std::vector<Cell>*> blockRows;
        for (size_t r = b * perBlock; r < (b + 1) * perBlock; ++r) {
            std::vector<std::string> cells;
            for (const ShownColumn& column : shown)
                cells.push_back(shownText(table.rows[r][column.index], column));
            rows.push_back(cells);
            blockRows.push_back(&table.rows[r]);
        }
        // The name comes from the block's first row and not from the ranking, whose best-first
        // order need not match the order of the rows.
        if (blocks > 1)
            out << (b ? "\n" : "") << "map "
                << table.rows[b * perBlock][columnIndex(table, "map")].word << ":\n";
        out << alignedColumns(header, rows);
        out << footnotes(blockRows);
        // Thresholds are matched to blocks by position, so they must be in the order of the rows.
        // Without a turbine the list is empty and nothing is printed.
        if (b < table.boostThresholds.size())
            out << thresholdLine(table.boostThresholds[b]) << "\n";
    }
    if (blocks > 1)
        out << "\n" << renderRanking(table);
    return out.str();
}

// The heading names the threshold under the same condition that shows its column, so the two
// agree.
std::string renderRanking(const SweepTable& table) {
    return "Ranking, best first (fewer surge points, more ok points" +
           std::string(table.boostThresholds.empty() ? "" : ", a lower threshold") +
           ", higher efficiency, cooler outlet):\n" +
           alignedColumns(rankingHeader(table, true), rankingRows(table, false));
}

// The same notes as under the table, but gathered over the rows of all maps at once.
std::string marksExplained(const SweepTable& table) {
    std::vector<const std::vector<Cell>*> rows;
    for (const auto& row : table.rows)
        rows.push_back(&row);
    return footnotes(rows);
}

// Names and fields both follow the order of table.columns, and a cell without a value still gives
// an empty field, so records line up with the header.
std::string renderCsv(const SweepTable& table) {
    std::vector<std::string> header;
    for (const Column& column : table.columns)
        header.push_back(column.name);
    std::string out = csvRecord(header);
    for (const auto& row : table.rows) {
        std::vector<std::string> fields;
        for (const Cell& cell : row)
            fields.push_back(cellText(cell));
        out += csvRecord(fields);
    }
    return out;
}

std::string rowsJson(const SweepTable& table) {
    // One object per line, keys in column order; numbers keep every digit (the
    // shortest text that reads back as the same double), and JSON has no infinities or
    // NaN.
    std::ostringstream rows;
    rows << "[\n";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const Cell& cell = table.rows[r][c];
            // Indexing creates the key with a null value. Missing and tableOnly cells match
            // neither case below and stay null, so every row has the same keys.
            nlohmann::ordered_json& value = object[table.columns[c].name];
            if (cell.kind == Cell::text)
                value = cell.word;
            else if (cell.kind == Cell::number)
                value = numberOrNull(cell.value);
        }
        rows << "  " << object.dump() << (r + 1 < table.rows.size() ? "," : "") << "\n";
    }
    // No newline follows, because the array is also embedded in a larger object; the caller ends
    // the line.
    rows << "]";
    return rows.str();
}

std::string renderJson(const SweepTable& table, const std::vector<JsonMember>& given) {
    std::vector<JsonMember> more = given;
    // With a turbine, its threshold: alone, or each map's in the ranking.
    if (table.boostThresholds.size() == 1)
        more.insert(more.begin(),
                    {"boost_threshold_rpm", numberOrNull(table.boostThresholds[0]).dump()});
    // The shape depends on the content: one map with nothing to add gives a bare array, while
    // anything more gives an object with the rows under "rows". An extra member therefore changes
    // the top level for whoever reads it.
    if (table.ranking.size() < 2 && more.empty())
        return rowsJson(table) + "\n";
    std::ostringstream out;
    out << "{\n\"rows\": " << rowsJson(table);
    if (table.ranking.size() >= 2) {
        out << ",\n\"ranking\": [\n";
        for (size_t i = 0; i < table.ranking.size(); ++i) {
            const MapRank& m = table.ranking[i];
            // The nested braces make an object with one key; the columns are then added after it
            // in their listed order.
            nlohmann::ordered_json object = {{"rank", i + 1}};
            for (const RankColumn* c : rankColumnsOf(table))
                object[c->name] = c->number ? numberOrNull(c->number(m))
                                            : nlohmann::ordered_json(rankWord(*c, m));
            out << "  " << object.dump() << (i + 1 < table.ranking.size() ? "," : "") << "\n";
        }
        out << "]";
    }
    // member.json is inserted as it stands and must already be valid JSON text. The key is a plain
    // string, so it is dumped to get its quotes and escapes.
    for (const JsonMember& member : more)
        out << ",\n" << nlohmann::ordered_json(member.key).dump() << ": " << member.json;
    out << "\n}\n";
    return out.str();
}

// Has the same columns as the terminal's ranking, but under their full names and with every digit.
std::string renderRankingCsv(const SweepTable& table) {
    std::string out = csvRecord(rankingHeader(table, false));
    for (const auto& row : rankingRows(table, true))
        out += csvRecord(row);
    return out;
}
