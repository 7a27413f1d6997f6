/*
 * Renders one SweepTable as aligned terminal text, CSV or JSON, each function building the whole
 * text as a string. A row's cells are matched to table.columns by index, so both must keep the
 * same order and length. The terminal table picks and orders its columns by tableRank, while CSV
 * and JSON take every column as it stands. Numbers pass through formatNumber in all three, so they
 * show the same digits.
 */
#include "output.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// A missing cell gives an empty field here and its word is dropped; renderTable shows that word
// itself.
std::string cellText(const Cell& cell) {
    switch (cell.kind) {
    case Cell::number:
        return formatNumber(cell.value);
    case Cell::missing:
        return "";
    case Cell::text:
        break;
    }
    return cell.word;
}

} // namespace

std::string renderTable(const SweepTable& table, bool allColumns) {
    std::vector<size_t> shown;
    for (size_t c = 0; c < table.columns.size(); ++c)
        if (allColumns || table.columns[c].tableRank > 0)
            shown.push_back(c);
    // A tableRank of 0 hides a column from the short table. The others go in rising rank, so boost
    // (2) comes before VE (4) although its column lies later.
    if (!allColumns)
        std::stable_sort(shown.begin(), shown.end(), [&](size_t a, size_t b) {
            return table.columns[a].tableRank < table.columns[b].tableRank;
        });
    auto header = [&](size_t c) {
        return allColumns ? table.columns[c].name : table.columns[c].tableLabel;
    };
    auto text = [&](const Cell& cell) {
        return cell.kind == Cell::missing ? cell.word : cellText(cell);
    };
    std::vector<size_t> widths;
    for (size_t c : shown) {
        size_t width = header(c).size();
        for (const auto& row : table.rows)
            width = std::max(width, text(row[c]).size());
        widths.push_back(width);
    }
    std::ostringstream out;
    auto line = [&](auto textOf) {
        for (size_t i = 0; i < shown.size(); ++i) {
            const std::string t = textOf(shown[i]);
            // The widths cover the header and each row's text, so this unsigned subtraction cannot
            // wrap.
            out << (i ? "  " : "") << std::string(widths[i] - t.size(), ' ') << t;
        }
        out << "\n";
    };
    line(header);
    for (const auto& row : table.rows)
        line([&](size_t c) { return text(row[c]); });
    return out.str();
}

std::string renderCsv(const SweepTable& table) {
    std::ostringstream out;
    for (size_t c = 0; c < table.columns.size(); ++c)
        out << (c ? "," : "") << table.columns[c].name;
    out << "\n";
    for (const auto& row : table.rows) {
        for (size_t c = 0; c < row.size(); ++c)
            out << (c ? "," : "") << cellText(row[c]);
        out << "\n";
    }
    return out.str();
}

std::string renderJson(const SweepTable& table) {
    // One object per line, keys in column order; numbers carry the six significant
    // digits the other formats show, and JSON has no infinities or NaN.
    std::ostringstream out;
    out << "[\n";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const Cell& cell = table.rows[r][c];
            // Looking up a new key inserts null, so a missing or non-finite cell keeps its key
            // with a null value.
            nlohmann::ordered_json& value = object[table.columns[c].name];
            if (cell.kind == Cell::text)
                value = cell.word;
            else if (cell.kind == Cell::number && std::isfinite(cell.value))
                value = std::strtod(formatNumber(cell.value).c_str(), nullptr);
        }
        out << "  " << object.dump() << (r + 1 < table.rows.size() ? "," : "") << "\n";
    }
    out << "]\n";
    return out.str();
}
