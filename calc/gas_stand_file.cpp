/*
 * Turns the text of a gas stand's turbine table into a TurbineMap with one line per speed, flows
 * in lb/min and efficiencies in percent. isGasStandTable recognises such a text by its first
 * telling line. parseGasStandTurbine reads it in stages: lines into a header and rows, the header
 * into column places, rows into checked points, and the points of one vane position into speed
 * lines. Each stage builds on the one before and ends the parse with a message in load.error when
 * it fails, so the map is complete only while that message is empty.
 */
#include "gas_stand_file.h"

#include "curve.h"
#include "text.h"
#include "units.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

// The values index place and slot in parseGasStandTurbine, so slot must list the point's members
// in this same order and both arrays need one entry per value.
enum class Field { vane, speed, ratio, flow, efficiency };

// The column names a gas stand writes for each field, upper case, "*" taken away.
struct FieldNames {
    Field field;
    std::vector<const char*> names;
};

// Names are compared whole. Where a header has both ETATM and ETAT, the column further left is
// used.
const FieldNames fieldNames[] = {{Field::vane, {"VNT"}},
                                 {Field::speed, {"NT"}},
                                 {Field::ratio, {"PRT"}},
                                 {Field::flow, {"WT"}},
                                 {Field::efficiency, {"ETATM", "ETAT"}}};

struct Row {
    // Counted from 1 over all lines of the input, blank ones and comments included, so that
    // messages point at the real line.
    int line;
    std::vector<std::string> cells;
};

// Only ASCII letters change and the length stays the same, which lets readReference use positions
// found in the upper-case copy on the original text.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// Cells split at tabs, blanks or commas.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        // A run of separators ends one cell, not several: "1, 2;3" gives three cells, and no cell
        // is ever empty.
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

std::string at(const std::string& name, int line) {
    return name + ":" + std::to_string(line) + ": ";
}

// "P reference: 100000Pa - T reference: 298 K", either order, Pa, kPa or bar and K.
bool readReference(const std::string& text, double& rankine, double& psia) {
    const std::string u = upper(text);
    const size_t p = u.find("P REFERENCE:"), t = u.find("T REFERENCE:");
    if (p == std::string::npos || t == std::string::npos)
        return false;
    auto valueAfter = [&](size_t from, std::string& unit) {
        // Both labels are 12 characters long, so this starts right behind the colon of either one.
        std::istringstream in(text.substr(from + 12));
        // When no number can be read, v becomes 0 and the unit stays empty; the test for values
        // above 0 then turns the line down.
        double v = NAN;
        in >> v;
        in >> std::ws;
        std::getline(in, unit);
        // The unit ends at the first blank, dash, comma, semicolon or tab, so "100000Pa - T
        // reference: ..." gives "PA".
        unit = upper(trimmed(unit.substr(0, unit.find_first_of(" -,;\t"))));
        return v;
    };
    std::string pUnit, tUnit;
    const double pv = valueAfter(p, pUnit), tv = valueAfter(t, tUnit);
    // An unknown or absent pressure unit gives NaN, which fails the test below. A temperature
    // without a unit is taken as K.
    const double pascals = pUnit == "PA"    ? pv
                           : pUnit == "KPA" ? pv * 1000
                           : pUnit == "BAR" ? pv * pascalsPerBar
                                            : NAN;
    if (!(pascals > 0) || !(tv > 0) || (tUnit != "K" && !tUnit.empty()))
        return false;
    // 100000 Pa becomes about 14.5 psi and 298 K becomes 536.4 °R. The results are written only
    // here, so a refused line leaves the caller's values as they were.
    psia = pascals / pascalsPerPsi;
    rankine = tv * fahrenheitPerCelsius;
    return true;
}

} // namespace

// The first line that is neither blank nor a "#" line decides: a "%" means yes, and so does a cell
// that starts with PRT in either case, such as "prt*". Later lines are not looked at.
bool isGasStandTable(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::string t = trimmed(line);
        if (t.empty() || t.rfind("#", 0) == 0)
            continue;
        if (t[0] == '%')
            return true;
        for (const std::string& cell : split(t))
            if (upper(cell).rfind("PRT", 0) == 0)
                return true;
        return false;
    }
    return false;
}

// A UTF-8 byte order mark is cut off first, as the first line's "%" or column name would not be
// recognised behind it. The reference from the defaults holds until the table states its own.
TurbineMapLoad parseGasStandTurbine(const std::string& text, const std::string& name,
                                    const TurbineFileDefaults& defaults) {
    TurbineMapLoad load;
    TurbineMap& map = load.map;
    map.name = name;
    bool hasReference = defaults.hasReference;
    map.referenceRankine = defaults.referenceRankine;
    map.referencePsia = defaults.referencePsia;
    // The comments (their last two name the columns and units), then the rows.
    std::istringstream in(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text);
    std::string raw;
    int number = 0, headerLine = 0;
    std::vector<Row> comments, rows;
    std::vector<std::string> header, units;
    while (std::getline(in, raw)) {
        ++number;
        const std::string t = trimmed(raw);
        if (t.empty() || t[0] == '#')
            continue;
        if (t[0] == '%') {
            double rankine = 0, psia = 0;
            // A reference line is not kept among the comments: standing last before the numbers,
            // it would be mistaken for the line of units.
            if (readReference(t, rankine, psia)) {
                map.referenceRankine = rankine, map.referencePsia = psia, hasReference = true;
                continue;
            }
            comments.push_back({number, split(t.substr(1))});
            continue;
        }
        const std::vector<std::string> cells = split(t);
        if (cells.empty()) // separators alone
            continue;
        double first;
        // Only the first row outside the comments can be a plain header. A later row that begins
        // with text is kept as a row of points.
        if (header.empty() && rows.empty() && !parseNumber(cells.front(), first)) {
            header = cells; // a plain header row
            headerLine = number;
            continue;
        }
        // The first row of numbers settles the header: of "% NT* PRT WT*" and "% rpm - kg/s" the
        // first gives the columns and the second the units. Comments further down can still bring
        // a reference, but no new columns.
        if (header.empty() && comments.size() >= 2) {
            header = comments[comments.size() - 2].cells;
            units = comments.back().cells;
            headerLine = comments[comments.size() - 2].line;
        }
        if (header.empty()) {
            load.error = at(name, number) + "numbers before any column names";
            return load;
        }
        rows.push_back({number, cells});
    }
    // Where each field stands.
    int place[5] = {-1, -1, -1, -1, -1};
    // "NT*" and "nt" both become "NT". The first column that matches a field keeps it.
    for (size_t i = 0; i < header.size(); ++i) {
        std::string n = upper(header[i]);
        n.erase(std::remove(n.begin(), n.end(), '*'), n.end());
        for (const FieldNames& f : fieldNames)
            for (const char* known : f.names)
                if (n == known && place[int(f.field)] < 0)
                    place[int(f.field)] = int(i);
    }
    if (place[int(Field::speed)] < 0 || place[int(Field::ratio)] < 0 ||
        place[int(Field::flow)] < 0) {
        load.error = at(name, headerLine ? headerLine : number) +
                     "a turbine table needs the columns NT (speed), PRT (expansion ratio) and "
                     "WT (flow); ETAT (efficiency) and VNT (vane position) may stand beside them";
        return load;
    }
    // Tested only after the whole text is read, since the reference may stand on any line, even
    // below the numbers.
    if (!hasReference) {
        load.error = name + ": states no reference of its corrected flow: add a comment "
                            "\"% P reference: 100000Pa - T reference: 298 K\" or give "
                            "--turbine-reference";
        return load;
    }
    const int flowAt = place[int(Field::flow)];
    const std::string flowUnit =
        size_t(flowAt) < units.size() ? upper(units[size_t(flowAt)]) : std::string("KG/S");
    // A plain header row brings no units, so its flow is taken as kg/s: 0.1 kg/s becomes about
    // 13.2 lb/min.
    const double flowScale = flowUnit == "LB/MIN" ? 1 : lbMinPerKgS;
    // The numbers, row by row; the vane positions there are.
    struct Point {
        double vane, speed, ratio, flow, efficiency;
        int line;
    };
    std::vector<Point> points;
    std::vector<double> vanes;
    // Stays true until an efficiency above 1 turns up in any row. The scale is therefore known
    // only after this loop, and the points are converted in a later one: 0.72 becomes 72 if no row
    // exceeds 1.
    bool fraction = true;
    for (const Row& row : rows) {
        Point p{NAN, NAN, NAN, NAN, NAN, row.line};
        double* slot[5] = {&p.vane, &p.speed, &p.ratio, &p.flow, &p.efficiency};
        for (int f = 0; f < 5; ++f) {
            if (place[f] < 0)
                continue;
            // A row too short for a wanted column is reported like an unreadable cell. Cells in
            // columns without a field are not read at all.
            if (size_t(place[f]) >= row.cells.size() ||
                !parseNumber(row.cells[size_t(place[f])], *slot[f])) {
                load.error = at(name, row.line) + "the " +
                             quotedForMessage(header[size_t(place[f])]) + " cell is not a number";
                return load;
            }
        }
        // The comparisons are negated so that a NaN is turned down as well.
        if (!(p.ratio > 1) || !(p.flow >= 0) || !(p.speed > 0)) {
            load.error = at(name, row.line) +
                         "a point needs a speed above 0, a ratio above 1 and a flow of 0 or more";
            return load;
        }
        fraction = fraction && !(p.efficiency > 1);
        // Without the column every p.vane is NaN, which equals nothing, so each row would add one
        // more position.
        if (place[int(Field::vane)] >= 0 &&
            std::find(vanes.begin(), vanes.end(), p.vane) == vanes.end())
            vanes.push_back(p.vane);
        points.push_back(p);
    }
    if (points.empty()) {
        load.error = at(name, number) + "no points";
        return load;
    }
    // One vane position: the one asked for, or the only one.
    double vane = NAN;
    // A table without a vane column skips this choice and keeps all its points.
    if (!vanes.empty()) {
        std::sort(vanes.begin(), vanes.end());
        std::string list;
        for (double v : vanes)
            list += (list.empty() ? "" : ", ") + formatNumber(v);
        if (defaults.hasVane) {
            if (std::find(vanes.begin(), vanes.end(), defaults.vane) == vanes.end()) {
                load.error = name + ": no vane position " + formatNumber(defaults.vane) +
                             "; the table has " + list;
                return load;
            }
            vane = defaults.vane;
        } else if (vanes.size() > 1) {
            load.error =
                name + ": the table holds the vane positions " + list + ": pick one with --vane";
            return load;
        } else {
            vane = vanes.front();
        }
    }
    // Gathers the rows of one speed wherever they stand in the table. Speeds must be exactly
    // equal: 60000 and 60010 make two lines.
    std::map<double, TurbineLine> bySpeed;
    for (const Point& p : points) {
        if (!vanes.empty() && p.vane != vane)
            continue;
        TurbineLine& line = bySpeed[p.speed];
        line.speed = p.speed;
        const double efficiency = place[int(Field::efficiency)] < 0 ? NAN
                                  : fraction                        ? p.efficiency * 100
                                                                    : p.efficiency;
        line.points.push_back({p.ratio, p.flow * flowScale, efficiency});
    }
    for (auto& [speed, line] : bySpeed) {
        // Counted after the vane positions are sorted out, so a speed can fail here although the
        // table has more points for it at another position.
        if (line.points.size() < 2) {
            load.error =
                name + ": the speed line " + formatNumber(speed) + " has fewer than 2 points";
            return load;
        }
        map.lines.push_back(line);
    }
    sortTurbineMap(map);
    return load;
}
