/*
 * Renders a sweep as an aligned table, CSV and JSON, and supplies row and column helpers that the
 * log's output also uses. Cells come from cellOf; shownText turns them into rounded, scaled text
 * with marks for the table, while cellText and cellRowJson keep every digit and drop the marks.
 * With several maps the rows stand in equal blocks found by dividing the row count, so rows,
 * boostThresholds and boostBands must follow one map order. The ranking has a column table of its
 * own, shared by its table, CSV and JSON forms.
 */
#include "output/output.h"

#include "model/map_match.h"
#include "model/units.h"
#include "rows/limits.h"
#include "text_and_files/text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// A number that is not finite is no answer: it is left out like a missing value.
// Every digit is kept: the text reads back as the same double.
std::string cellText(const Cell& cell) {
    // Serves CSV fields and the table's words. A tableOnly cell gives nothing here though
    // shownText prints its number, and a cell's tableMark is not added, so CSV fields stay plain.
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
std::string footnotes(const SweepTable& table, size_t fromRow, size_t toRow) {
    // Scans from fromRow up to but not including toRow and just notes which marks occur, so a note
    // appears once however many cells carry its mark, in the fixed order below.
    bool lowestIsland = false, nearestLine = false, extrapolated = false, unsettled = false,
         noBoost = false;
    for (size_t r = fromRow; r < toRow; ++r)
        for (const RowColumn* column : table.columns) {
            if (!column->marked) // most columns: no need to read their cells
                continue;
            const SweepRow& row = table.rows[r];
            const Cell cell = cellOf(*column, row);
            const std::string& mark = cell.tableMark;
            if (mark.empty())
                continue;
            // standInMark has two meanings, told apart by the row's match.standIn; a block that
            // holds both cases gets both notes.
            const bool standIn = mark == standInMark;
            lowestIsland = lowestIsland || (standIn && row.match.standIn == MapMatch::lowestIsland);
            nearestLine = nearestLine || (standIn && row.match.standIn == MapMatch::nearestLine);
            extrapolated = extrapolated || mark == extrapolatedMark;
            unsettled = unsettled || mark == unsettledMark;
            noBoost = noBoost || mark == noBoostMark;
        }
    std::string out;
    if (noBoost)
        out += std::string(noBoostMark) + " the engine makes the power target without boost\n";
    if (lowestIsland)
        out += std::string(standInMark) +
               " outside every island: the lowest island's efficiency was used\n";
    if (nearestLine)
        out += std::string(standInMark) +
               " outside the measured map: the nearest speed line's efficiency was used, no "
               "reading\n";
    if (extrapolated)
        out += std::string(extrapolatedMark) +
               " read beyond the measured speed lines by the map's extension rules\n";
    if (unsettled)
        out += std::string(unsettledMark) + " the efficiency did not settle in " +
               std::to_string(mostMatchRounds) + " rounds: the last one is shown\n";
    return out;
}

// The ranking's columns, in the order a map is ranked by, then what helps read it.
struct RankColumn {
    const char* name;
    const char* label;                // in the table
    int decimals;                     // in the table; CSV and JSON keep every digit
    double (*number)(const MapRank&); // nullptr for a word
    bool (*shown)(const SweepTable&); // nullptr for always
};

bool withThreshold(const SweepTable& table) {
    return !table.boostThresholds.empty();
}

bool withSpool(const SweepTable& table) {
    return table.spool;
}

// One map with a finite limit is enough to bring in both the shaft speed and the limit columns;
// maps without one then get an empty limit cell, or null in JSON.
bool withSpeedLimit(const SweepTable& table) {
    return std::any_of(table.ranking.begin(), table.ranking.end(),
                       [](const MapRank& m) { return std::isfinite(m.speedLimitRpm); });
}

// Changing the order here moves columns but ranks nothing: table.ranking is printed in the order
// it arrives. A name is both a CSV heading and a JSON key, so renaming one changes both formats.
const std::vector<RankColumn> rankColumns = {
    {"map", "map", 0, nullptr, nullptr},
    {"surge_points", "surge", 0, [](const MapRank& m) { return double(m.surgePoints); }, nullptr},
    {"spool_s", "spool s", 2, [](const MapRank& m) { return m.spoolS; }, withSpool},
    {"ok_share_pct", "ok%", 1, [](const MapRank& m) { return m.okSharePct; }, nullptr},
    {"boost_threshold_rpm", "threshold", 0, [](const MapRank& m) { return m.boostThresholdRpm; },
     withThreshold},
    {"eff_given_pct", "eff given%", 1, [](const MapRank& m) { return m.efficiencyGivenPct; },
     nullptr},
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

std::vector<const RankColumn*> rankColumnsOf(const SweepTable& table) {
    std::vector<const RankColumn*> shown;
    for (const RankColumn& c : rankColumns)
        if (!c.shown || c.shown(table))
            shown.push_back(&c);
    return shown;
}

// Serves the columns without a number function. Anything not named "map" gets the zones, so a
// further word column needs a case of its own here.
std::string rankWord(const RankColumn& c, const MapRank& m) {
    return std::string(c.name) == "map" ? m.map : m.zones;
}

// The names CSV and JSON give, or the table's short labels.
std::vector<std::string> rankingHeader(const SweepTable& table, bool labels) {
    std::vector<std::string> header = {"rank"};
    for (const RankColumn* c : rankColumnsOf(table))
        header.push_back(labels ? c->label : c->name);
    return header;
}

// The ranking's cells: every digit for CSV, or the table's decimals.
std::vector<std::vector<std::string>> rankingRows(const SweepTable& table, bool exact) {
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < table.ranking.size(); ++i) {
        const MapRank& m = table.ranking[i];
        std::vector<std::string> row = {std::to_string(i + 1)};
        for (const RankColumn* c : rankColumnsOf(table)) {
            if (!c->number) {
                row.push_back(rankWord(*c, m));
                continue;
            }
            const double x = c->number(m);
            row.push_back(!std::isfinite(x) ? std::string()
                          : exact           ? exactNumber(x)
                                            : fixedNumber(x, c->decimals));
        }
        rows.push_back(row);
    }
    return rows;
}

// JSON has no infinities or NaN: null stands for them.
nlohmann::ordered_json numberOrNull(double x) {
    return std::isfinite(x) ? nlohmann::ordered_json(x) : nlohmann::ordered_json();
}

// The threshold of a block of rows from one speed to another: the first band that
// reaches the asked boost, what ends it, and the bands after it.
std::string thresholdLine(const std::vector<BoostBand>& bands, double fromRpm, double toRpm) {
    if (bands.empty())
        return "boost threshold: none from " + fixedNumber(fromRpm, 0) + " to " +
               fixedNumber(toRpm, 0) + " rpm";
    std::string line = "boost threshold: " + fixedNumber(bands.front().fromRpm, 0) + " rpm";
    if (bands.size() == 1 && std::isnan(bands.front().stopRpm))
        return line;
    // Bands of 3000 to 4500 rpm (stopped at 4750) and 5500 to 6500 (no stop) give 3000 rpm as the
    // threshold, then in brackets the boost reached to 4500, the cause at 4750, and again from
    // 5500 to 6500. The first band's start is not repeated, as it is the threshold itself.
    for (size_t i = 0; i < bands.size(); ++i) {
        const BoostBand& b = bands[i];
        line += i == 0 ? " (the asked boost reached to " + fixedNumber(b.toRpm, 0) + " rpm"
                       : "; again from " + fixedNumber(b.fromRpm, 0) + " to " +
                             fixedNumber(b.toRpm, 0) + " rpm";
        if (std::isfinite(b.stopRpm))
            line += "; at " + fixedNumber(b.stopRpm, 0) + " rpm " + limitCause(b.stop);
    }
    return line + ")";
}

} // namespace

// The header and every row must have the same number of cells, as both are indexed without a
// bounds check. A width is the longest cell of its column, header included, so the unsigned
// padding widths[c] - cells[c].size() cannot wrap below zero.
std::string alignedColumns(const std::vector<std::string>& header,
                           const std::vector<std::vector<std::string>>& rows) {
    std::vector<size_t> widths;
    for (size_t c = 0; c < header.size(); ++c) {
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
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << "\n";
    };
    line(header);
    for (const auto& row : rows)
        line(row);
    return out.str();
}

// With allColumns the columns go by their names, unscaled and with their own decimals, whatever
// `units` says. The short table takes label, scale, decimals and place from the us or metric
// settings instead.
std::vector<ShownColumn> shownColumns(const SweepTable& table, bool allColumns, Units units) {
    std::vector<ShownColumn> shown;
    for (const RowColumn* column : table.columns) {
        if (allColumns) {
            shown.push_back({column, column->name, column->name, "", 1, column->decimals});
            continue;
        }
        const TableShow& show = units == Units::metric ? column->metric : column->us;
        // An order of 0 or less keeps a column out of the short table. columnsDecimals is not a
        // count of decimals but the sign to use the column's own.
        if (show.order > 0)
            shown.push_back({column, show.label, show.name, show.unit, show.scale,
                             show.decimals == columnsDecimals ? column->decimals : show.decimals});
    }
    // The sort is stable, so columns with equal order keep the place they have in table.columns.
    // The full table keeps that place throughout.
    if (!allColumns)
        std::stable_sort(shown.begin(), shown.end(), [units](auto& a, auto& b) {
            const auto order = [units](const ShownColumn& c) {
                return (units == Units::metric ? c.column->metric : c.column->us).order;
            };
            return order(a) < order(b);
        });
    return shown;
}

// Fixed decimals a tuner reads; a number that is not finite is no answer.
std::string shownText(const SweepRow& row, const ShownColumn& column) {
    const Cell cell = cellOf(*column.column, row);
    const bool number = cell.kind == Cell::number || cell.kind == Cell::tableOnly;
    // Returns before the mark is added, so a dash never carries one.
    if (number && !std::isfinite(cell.value))
        return "-";
    if (number)
        return fixedNumber(cell.value * column.scale, column.decimals) + cell.tableMark;
    // A missing cell may carry a word for the table; cellText would drop it, so it is taken
    // directly.
    return (cell.kind == Cell::missing ? cell.word : cellText(cell)) + cell.tableMark;
}

// Each row whose shut turbine drives the compressor again above its gate-shut boost, in
// the table's units.
std::string bandsAboveGateShut(const SweepTable& table, size_t fromRow, size_t toRow, Units units) {
    const bool metric = units == Units::metric;
    auto boost = [metric](double psi) {
        return metric ? fixedNumber(psi / psiPerBar, 2) : fixedNumber(psi, 2);
    };
    std::string out;
    for (size_t r = fromRow; r < toRow; ++r) {
        const TurbineAtRow& t = table.rows[r].turbine;
        if (std::isfinite(t.againFromPsi))
            out += "at " + fixedNumber(table.rows[r].inputs.rpm, 0) +
                   " rpm the turbine with its gate shut drives the compressor again from " +
                   boost(t.againFromPsi) + " to " + boost(t.againToPsi) +
                   (metric ? " bar\n" : " psi\n");
    }
    return out;
}

std::string renderTable(const SweepTable& table, bool allColumns, Units units) {
    const std::vector<ShownColumn> shown = shownColumns(table, allColumns, units);
    std::vector<std::string> header;
    for (const ShownColumn& column : shown)
        header.push_back(column.label);
    // With several maps, each map's rows make a block of their own.
    const size_t blocks = std::max<size_t>(1, table.ranking.size());
    // Each map must have the same number of rows: 36 rows of 3 maps give 12 a block, so block 1
    // holds rows 12 to 23. Without a ranking there is one block with all rows.
    const size_t perBlock = table.rows.size() / blocks;
    std::ostringstream out;
    for (size_t b = 0; b < blocks; ++b) {
        std::vector<std::vector<std::string>> rows;
        for (size_t r = b * perBlock; r < (b + 1) * perBlock; ++r) {
            std::vector<std::string> cells;
            for (const ShownColumn& column : shown)
                cells.push_back(shownText(table.rows[r], column));
            rows.push_back(cells);
        }
        // The name comes from the block's first row, not from ranking[b]: the ranking is ordered
        // best first, the blocks by the order of the rows.
        if (blocks > 1)
            out << (b ? "\n" : "") << "map " << table.rows[b * perBlock].mapName << ":\n";
        out << alignedColumns(header, rows);
        out << footnotes(table, b * perBlock, (b + 1) * perBlock);
        out << bandsAboveGateShut(table, b * perBlock, (b + 1) * perBlock, units);
        // boostBands must have an entry wherever boostThresholds has one. The first and last rows
        // of the block give the range of speeds, so the block must not be empty.
        if (b < table.boostThresholds.size())
            out << thresholdLine(table.boostBands[b], table.rows[b * perBlock].inputs.rpm,
                                 table.rows[(b + 1) * perBlock - 1].inputs.rpm)
                << "\n";
    }
    if (blocks > 1)
        out << "\n" << renderRanking(table);
    return out.str();
}

// The optional words follow the same conditions as withSpool and withThreshold, so the heading
// names those two criteria just when their columns are shown; change them together.
std::string renderRanking(const SweepTable& table) {
    return "Ranking, best first (fewer surge points" +
           std::string(table.spool ? ", a quicker spool" : "") + ", more ok points" +
           std::string(table.boostThresholds.empty() ? "" : ", a lower threshold") +
           ", more eff given, higher efficiency, cooler outlet):\n" +
           alignedColumns(rankingHeader(table, true), rankingRows(table, false));
}

std::string marksExplained(const SweepTable& table) {
    return footnotes(table, 0, table.rows.size());
}

namespace {

// Names and cells both walk table.columns, so cell c of a row belongs to names[c], which
// cellRowJson relies on.
CellTable cellsOf(const SweepTable& table) {
    CellTable cells;
    for (const RowColumn* column : table.columns)
        cells.names.push_back(column->name);
    for (const SweepRow& row : table.rows) {
        cells.rows.emplace_back();
        for (const RowColumn* column : table.columns)
            cells.rows.back().push_back(cellOf(*column, row));
    }
    return cells;
}

} // namespace

std::string cellRowCsv(const std::vector<Cell>& row) {
    std::vector<std::string> fields;
    for (const Cell& cell : row)
        fields.push_back(cellText(cell));
    return csvRecord(fields);
}

std::string cellTableCsv(const CellTable& table) {
    std::string out = csvRecord(table.names);
    for (const auto& row : table.rows)
        out += cellRowCsv(row);
    return out;
}

std::string renderCsv(const SweepTable& table) {
    return cellTableCsv(cellsOf(table));
}

std::string cellRowJson(const std::vector<std::string>& names, const std::vector<Cell>& row) {
    // Keys in column order; numbers keep every digit (the shortest text that reads back
    // as the same double), and JSON has no infinities or NaN.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (size_t c = 0; c < names.size(); ++c) {
        const Cell& cell = row[c];
        // operator[] adds the key with null at once, so missing and tableOnly cells, which no
        // branch assigns, stay in the object as null and the rows share the same keys.
        nlohmann::ordered_json& value = object[names[c]];
        if (cell.kind == Cell::text)
            value = cell.word;
        else if (cell.kind == Cell::number)
            value = numberOrNull(cell.value);
    }
    return object.dump();
}

std::string cellTableJson(const CellTable& table) {
    // One object per line.
    std::string out = "[\n";
    for (size_t r = 0; r < table.rows.size(); ++r)
        out += "  " + cellRowJson(table.names, table.rows[r]) +
               (r + 1 < table.rows.size() ? ",\n" : "\n");
    // No newline follows the bracket, because renderJson may put further members after it. A table
    // without rows gives an opening and a closing bracket on two lines.
    return out + "]";
}

std::string rowsJson(const SweepTable& table) {
    return cellTableJson(cellsOf(table));
}

// `more` is taken by value, as the threshold and the bands are put in front of the caller's
// members in this copy. A member's json must already be JSON text, since it is appended unchanged.
std::string renderJson(const SweepTable& table, std::vector<JsonMember> more) {
    // With a turbine, its threshold: alone, or each map's in the ranking.
    if (table.boostThresholds.size() == 1)
        more.insert(more.begin(),
                    {"boost_threshold_rpm", numberOrNull(table.boostThresholds[0]).dump()});
    // Every block's bands: where each begins and ends, and what stops the speed after.
    if (!table.boostBands.empty()) {
        nlohmann::ordered_json bands = nlohmann::ordered_json::array();
        // boostBands has an entry for each block, empty when no band reaches the boost, so this
        // division gives the rows per map: 36 rows and 3 entries give 12, and block 2 takes its
        // name from row 24.
        const size_t perBlock = table.rows.size() / table.boostBands.size();
        for (size_t b = 0; b < table.boostBands.size(); ++b)
            for (const BoostBand& band : table.boostBands[b])
                bands.push_back({{"map", table.rows[b * perBlock].mapName},
                                 {"from_rpm", band.fromRpm},
                                 {"to_rpm", band.toRpm},
                                 {"stop_rpm", numberOrNull(band.stopRpm)},
                                 {"stop", limitName(band.stop)}});
        // The comparison counts as 1 when the threshold was inserted above, so the bands go
        // second; otherwise they go first.
        more.insert(more.begin() + (table.boostThresholds.size() == 1),
                    {"boost_bands", bands.dump()});
    }
    // The threshold and bands are already in `more`, so one map with a boost threshold yields an
    // object, and the bare array is left for fewer than two maps with nothing to add.
    if (table.ranking.size() < 2 && more.empty())
        return rowsJson(table) + "\n";
    // Appended to one text: a long log's points are copied no more than once.
    std::string out = "{\n\"rows\": " + rowsJson(table);
    if (table.ranking.size() >= 2) {
        out += ",\n\"ranking\": [\n";
        for (size_t i = 0; i < table.ranking.size(); ++i) {
            const MapRank& m = table.ranking[i];
            nlohmann::ordered_json object = {{"rank", i + 1}};
            for (const RankColumn* c : rankColumnsOf(table))
                object[c->name] = c->number ? numberOrNull(c->number(m))
                                            : nlohmann::ordered_json(rankWord(*c, m));
            out += "  " + object.dump() + (i + 1 < table.ranking.size() ? ",\n" : "\n");
        }
        out += "]";
    }
    // Two appends in place: joining member.json with + would first build a second copy of what may
    // be a long text. The key is dumped so that its quotes and escapes are valid JSON.
    for (const JsonMember& member : more)
        (out += ",\n" + nlohmann::ordered_json(member.key).dump() + ": ") += member.json;
    return out += "\n}\n";
}

// Takes the names rather than the labels and every digit rather than rounded numbers. An empty
// ranking gives the header alone.
std::string renderRankingCsv(const SweepTable& table) {
    std::string out = csvRecord(rankingHeader(table, false));
    for (const auto& row : rankingRows(table, true))
        out += csvRecord(row);
    return out;
}
