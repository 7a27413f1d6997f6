/*
 * Reads a bench's text table into column names, units and rows of cells, with the reference, speed
 * limit and inertia its comments state, and helps the map parsers use it. readGasStandTable comes
 * first; placeFields then turns the names into column numbers, which rowNumbers and unitOf take,
 * and efficiencyScale judges the values gathered from all rows. Names and units are put in upper
 * case as reading ends, so later comparisons can be exact. Faults come back as text, empty when
 * there is none.
 */
#include "map_files/gas_stand_table.h"

#include "model/units.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Changes only a to z and keeps the length, so a position found in the result also holds in the
// original text; readReference and keyedValue rely on this.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// Cells split at tabs, blanks, commas or semicolons.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        // A run of separators counts as one, which lets columns be padded with blanks; the
        // carriage return is here for files with CRLF line ends.
        if (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r') {
            if (!cell.empty())
                cells.push_back(cell), cell.clear();
        } else {
            cell += c;
        }
    }
    if (!cell.empty())
        cells.push_back(cell);
    return cells;
}

// A gridded map's header, its cells split at tabs, each a name and its unit in brackets:
// "RPM corr [1/min]\tER [ - ]\tM corr [kg/s]"; false for a header of another kind.
bool bracketedHeader(const std::string& line, std::vector<std::string>& names,
                     std::vector<std::string>& units) {
    // The tab is required as well as the bracket, because names such as "RPM corr" hold blanks and
    // only tabs can part them.
    if (line.find('[') == std::string::npos || line.find('\t') == std::string::npos)
        return false;
    names.clear(), units.clear();
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, '\t')) {
        // Without a bracket, open is npos: the whole cell is then the name and its unit is empty.
        const size_t open = cell.find('['), close = cell.find(']', open);
        const std::string name = trimmed(cell.substr(0, open));
        if (name.empty())
            return false;
        names.push_back(name);
        units.push_back(open == std::string::npos || close == std::string::npos
                            ? ""
                            : trimmed(cell.substr(open + 1, close - open - 1)));
    }
    return !names.empty();
}

// "P reference: 100000Pa - T reference: 298 K", either order, Pa, kPa, bar or psia
// and K.
bool readReference(const std::string& text, double& rankine, double& psia) {
    const std::string u = upper(text);
    const size_t p = u.find("P REFERENCE:"), t = u.find("T REFERENCE:");
    if (p == std::string::npos || t == std::string::npos)
        return false;
    // Reads the number and the unit behind a key; 12 is the length of both "P REFERENCE:" and "T
    // REFERENCE:". From "100000Pa - T reference: 298 K" it takes 100000 and "PA", the unit ending
    // at the first blank, dash, comma or semicolon.
    auto valueAfter = [&](size_t from, std::string& unit) {
        std::istringstream in(text.substr(from + 12));
        double v = NAN;
        in >> v;
        in >> std::ws;
        std::getline(in, unit);
        unit = upper(trimmed(unit.substr(0, unit.find_first_of(" -,;\t"))));
        return v;
    };
    std::string pUnit, tUnit;
    const double pv = valueAfter(p, pUnit), tv = valueAfter(t, tUnit);
    // An unknown or absent pressure unit gives NaN, which the test below refuses; a temperature
    // without a unit is taken as kelvin.
    const double pascals = pUnit == "PA"                       ? pv
                           : pUnit == "KPA"                    ? pv * 1000
                           : pUnit == "BAR"                    ? pv * pascalsPerBar
                           : pUnit == "PSIA" || pUnit == "PSI" ? pv * pascalsPerPsi
                                                               : NAN;
    if (!(pascals > 0) || !(tv > 0) || (tUnit != "K" && !tUnit.empty()))
        return false;
    psia = pascals / pascalsPerPsi;
    // Kelvin to Rankine: 298 K becomes 536.4.
    rankine = tv * fahrenheitPerCelsius;
    return true;
}

// A comment's "Key: [unit]:value" (or "Key [unit]: value") pair, among others on its
// line in any order: the unit in brackets after the key, the number after the colon
// that follows, up to the next blank. A key may stand with no unit or no value.
struct KeyedValue {
    bool found = false;
    std::string unit; // upper case, trimmed; empty when none
    double value = NAN;
};

// Finds the key anywhere in the line, so "INERTIA" matches "Polar inertia". For "SpeedLimit:
// [KRPM]:147" it passes the colon, takes KRPM from the brackets, passes the second colon and reads
// 147.
KeyedValue keyedValue(const std::string& text, const std::string& upperKey) {
    const std::string u = upper(text);
    const size_t at = u.find(upperKey);
    KeyedValue kv;
    if (at == std::string::npos)
        return kv;
    kv.found = true;
    size_t pos = at + upperKey.size();
    // Passes one mark at most, with the blanks on both sides of it, and never moves pos beyond the
    // end of the text.
    auto skip = [&](char mark) {
        while (pos < u.size() && (u[pos] == ' ' || u[pos] == '\t'))
            ++pos;
        if (pos < u.size() && u[pos] == mark)
            ++pos;
        while (pos < u.size() && (u[pos] == ' ' || u[pos] == '\t'))
            ++pos;
    };
    skip(':');
    if (pos < u.size() && u[pos] == '[') {
        const size_t close = u.find(']', pos);
        if (close == std::string::npos)
            return kv;
        kv.unit = trimmed(u.substr(pos + 1, close - pos - 1));
        pos = close + 1;
        skip(':');
    }
    const size_t end = u.find_first_of(" \t", pos);
    // When the key has no value, the token is empty or the line's next word; a word that is no
    // number leaves the value NaN.
    const std::string token = text.substr(pos, end == std::string::npos ? end : end - pos);
    double v = NAN;
    if (!token.empty() && parseNumber(token, v) && std::isfinite(v))
        kv.value = v;
    return kv;
}

// "SpeedLimit: [KRPM]:147" (or [RPM]); 0 where none is stated (a limit of 0 among them).
double speedLimitOf(const KeyedValue& limit) {
    const double scale = limit.unit == "KRPM" ? 1000 : 1;
    // NaN fails the comparison, so a key without a value gives 0 as well. 147 in KRPM gives
    // 147000; any other unit word is read as rpm.
    return limit.value > 0 ? limit.value * scale : 0;
}

// "Polar inertia: [kg.m2]:44.3582E-06" (or in kg.cm2, kg.mm2, g.cm2); 0 where none is
// stated or its unit is none of these.
double inertiaOf(const KeyedValue& inertia) {
    const std::string& unit = inertia.unit;
    // For example, 443.582 g.cm2 times 1e-7 is 4.43582e-5 kg.m2.
    const double scale = unit == "KG.M2" || unit == "KG M2" || unit == "KGM2" ? 1
                         : unit == "KG.CM2"                                   ? 1e-4
                         : unit == "KG.MM2"                                   ? 1e-6
                         : unit == "G.CM2"                                    ? 1e-7
                                                                              : 0;
    return inertia.value > 0 ? inertia.value * scale : 0;
}

} // namespace

EfficiencyScale efficiencyScale(const std::vector<EfficiencyValue>& values,
                                const std::string& name) {
    size_t fractions = 0;
    for (const EfficiencyValue& v : values)
        fractions += v.value <= 1;
    EfficiencyScale scale;
    // A tie counts as fractions, and so does an empty list. With 0.70, 0.72 and 71, two of three
    // are fractions, so 71 is the fault.
    scale.fraction = 2 * fractions >= values.size();
    for (const EfficiencyValue& v : values) {
        if (scale.fraction == (v.value <= 1) && v.value <= 100)
            continue;
        scale.fault = atLine(name, v.line) + "the efficiency " + formatNumber(v.value) +
                      (v.value > 100    ? " is above 100 %"
                       : scale.fraction ? " is a percentage where the column's other values "
                                          "are fractions of 1"
                                        : " is a fraction of 1 where the column's other values "
                                          "are percentages");
        return scale;
    }
    return scale;
}

// The first line that is neither blank nor a # comment decides alone. PRT and PRC match as
// prefixes, which admits "PRC*"; ER must be the whole cell, since other words may begin with it.
bool isGasStandTable(const std::string& text) {
    std::istringstream in(withoutByteOrderMark(text));
    std::string line;
    while (std::getline(in, line)) {
        const std::string t = trimmed(line);
        if (t.empty() || t.rfind("#", 0) == 0)
            continue;
        if (t[0] == '%')
            return true;
        for (const std::string& cell : split(t)) {
            const std::string u = upper(cell);
            if (u.rfind("PRT", 0) == 0 || u.rfind("PRC", 0) == 0 || u == "ER")
                return true;
        }
        return false;
    }
    return false;
}

// One pass over the lines: % comments are sorted into reference, keys or possible column names,
// the first line of text becomes a plain header, and the rest are rows. The cells stay text here;
// rowNumbers converts them.
GasStandTable readGasStandTable(const std::string& text, const std::string& name) {
    GasStandTable table;
    // The comments (their last two name the columns and units), then the rows.
    std::istringstream in(withoutByteOrderMark(text));
    std::string raw;
    int number = 0;
    std::vector<GasStandTable::Row> comments;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so that faults name the line as an editor shows it.
        ++number;
        const std::string t = trimmed(raw);
        if (t.empty() || t[0] == '#')
            continue;
        if (t[0] == '%') {
            double rankine = 0, psia = 0;
            if (readReference(t, rankine, psia)) {
                table.referenceRankine = rankine, table.referencePsia = psia;
                table.hasReference = true;
                continue;
            }
            const KeyedValue limit = keyedValue(t, "SPEEDLIMIT"),
                             inertia = keyedValue(t, "INERTIA");
            // Lines with keys, like the reference line above, stay out of comments, whose last two
            // entries must be the names and units. A later statement replaces an earlier one, but
            // a value of 0 or none does not.
            if (limit.found || inertia.found) { // keys, not the columns' names
                if (speedLimitOf(limit) > 0)
                    table.speedLimitRpm = speedLimitOf(limit);
                if (inertiaOf(inertia) > 0)
                    table.inertiaKgM2 = inertiaOf(inertia);
            } else {
                // The % is dropped before splitting so that cell 0 is the first column, in line
                // with the rows.
                comments.push_back({number, split(t.substr(1))});
            }
            continue;
        }
        const std::vector<std::string> cells = split(t);
        if (cells.empty()) // separators alone
            continue;
        double first;
        // Only the first line after the comments can be a header; once there is a header, a line
        // of text is kept as a row and rowNumbers faults it.
        if (table.header.empty() && table.rows.empty() && !parseNumber(cells.front(), first)) {
            if (!bracketedHeader(t, table.header, table.units))
                table.header = cells; // a plain header row
            table.headerLine = number;
            continue;
        }
        // The names are settled at the first row, from the last two comments so far; remarks above
        // them are ignored and comments further down change nothing.
        if (table.header.empty() && comments.size() >= 2) {
            table.header = comments[comments.size() - 2].cells;
            table.units = comments.back().cells;
            table.headerLine = comments[comments.size() - 2].line;
        }
        if (table.header.empty()) {
            table.fault = atLine(name, number) + "numbers before any column names";
            return table;
        }
        table.rows.push_back({number, cells});
    }
    table.lastLine = number;
    // This lets the caller report that there are no points, rather than that columns are missing.
    if (table.header.empty() && comments.size() >= 2) { // names and units, but no rows
        table.header = comments[comments.size() - 2].cells;
        table.units = comments.back().cells;
        table.headerLine = comments[comments.size() - 2].line;
    }
    if (table.header.empty())
        table.headerLine = table.lastLine; // where its lack shows
    for (std::string& h : table.header)
        h = upper(h);
    for (std::string& u : table.units)
        u = upper(u);
    return table;
}

// Where several columns fit one field, the leftmost wins, whatever the order of the field's names.
// Dropping "*" lets "WT*" match "WT".
bool placeFields(const GasStandTable& table, const std::vector<TableField>& fields,
                 std::vector<int>& place) {
    place.assign(fields.size(), -1);
    for (size_t i = 0; i < table.header.size(); ++i) {
        std::string n = table.header[i];
        n.erase(std::remove(n.begin(), n.end(), '*'), n.end());
        for (size_t f = 0; f < fields.size(); ++f)
            for (const char* known : fields[f].names)
                if (n == known && place[f] < 0)
                    place[f] = int(i);
    }
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].required && place[f] < 0)
            return false;
    return true;
}

// The numbers come out in the order of the fields, not of the columns, so callers index them with
// their own enum.
std::string rowNumbers(const GasStandTable& table, const GasStandTable::Row& row,
                       const std::vector<int>& place, const std::string& name,
                       std::vector<double>& numbers) {
    numbers.assign(place.size(), NAN);
    for (size_t f = 0; f < place.size(); ++f) {
        if (place[f] < 0)
            continue;
        // A row shorter than the header is a fault only if a wanted column is cut off; cells
        // beyond the header are ignored.
        if (size_t(place[f]) >= row.cells.size())
            return atLine(name, row.line) + "the " +
                   quotedForMessage(table.header[size_t(place[f])]) + " cell is not a number";
        const std::string& cell = row.cells[size_t(place[f])];
        if (!parseNumber(cell, numbers[f]))
            return atLine(name, row.line) + "the " +
                   quotedForMessage(table.header[size_t(place[f])]) + " cell " +
                   quotedForMessage(cell) + " is " + whyNotANumber(cell);
    }
    return "";
}

// Takes -1 for an absent column, and a units row shorter than the header; both give "".
std::string unitOf(const GasStandTable& table, int column) {
    return column >= 0 && size_t(column) < table.units.size() ? table.units[size_t(column)] : "";
}

// Any word but LB/MIN is read as kg/s, so 0.1 becomes about 13.2 lb/min.
double flowToLbMin(const std::string& unit) {
    return unit == "LB/MIN" ? 1 : lbMinPerKgS;
}
