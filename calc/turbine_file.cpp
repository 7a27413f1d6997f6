/*
 * Turns the text of a turbine map into a TurbineMap, or into an error that names the place at
 * fault. A path goes through loadTurbineFile, which reads the text, to parseTurbineMapText, which
 * picks the reader by content; parseTurbineText reads the CSV itself. That reader settles the
 * reference first, then the header, then each row, and checks the finished curves last. The first
 * fault ends the reading, so a load with an error may hold a half-filled map and its error must be
 * looked at before its map.
 */
#include "turbine_file.h"

#include "curve.h"
#include "gas_stand_file.h"
#include "map_file.h"
#include "map_text.h"
#include "text.h"
#include "units.h"

#include <cmath>

namespace {

// The columns of a turbine map, each once.
enum class TurbineColumn { curve, ratio, flowLbMin, flowKgS, efficiency };

struct ColumnName {
    TurbineColumn column;
    const char* name;
};

// Names stand in lower case because a header cell is lowered before it is compared; a capital here
// would never match.
const ColumnName columnNames[] = {{TurbineColumn::curve, "curve"},
                                  {TurbineColumn::ratio, "expansion_ratio"},
                                  {TurbineColumn::flowLbMin, "corrected_flow_lb_min"},
                                  {TurbineColumn::flowKgS, "corrected_flow_kg_s"},
                                  {TurbineColumn::efficiency, "efficiency_pct"}};

std::string at(const std::string& name, int line) {
    return name + ":" + std::to_string(line) + ": ";
}

// "flow", "speed 50000", "Speed 50000 rpm": the line's corrected speed, NaN for the flow
// curve; false when it names neither.
bool curveSpeed(const std::string& text, double& speed) {
    // "Speed 50000 rpm" becomes "speed 50000 rpm", then "speed 50000", and the text from index 6
    // on, "50000", is parsed.
    std::string n = lowerCase(trimmed(text));
    if (n == "flow") {
        speed = NAN;
        return true;
    }
    // The size test comes first so that n.size() - 3, which is unsigned, cannot wrap.
    if (n.size() > 3 && n.compare(n.size() - 3, 3, "rpm") == 0)
        n = trimmed(n.substr(0, n.size() - 3));
    // rfind from position 0 tests the start of the text only. A speed of 0 or less is refused, so
    // the caller reports it as an unknown curve.
    return n.rfind("speed ", 0) == 0 && parseNumber(trimmed(n.substr(6)), speed) && speed > 0;
}

} // namespace

TurbineMapLoad parseTurbineText(const std::string& text, const std::string& name,
                                const TurbineFileDefaults& defaults) {
    TurbineMapLoad load;
    TurbineMap& map = load.map;
    map.name = name;
    // The defaults go in first and the file's own reference lines write over them; with several
    // such lines, a later one replaces an earlier one.
    bool hasReference = defaults.hasReference;
    map.referenceRankine = defaults.referenceRankine;
    map.referencePsia = defaults.referencePsia;
    const MapText split = splitMapText(text);
    for (const TextLine& reference : split.references) {
        const std::string why =
            parseReference(reference.text, map.referenceRankine, map.referencePsia);
        if (!why.empty()) {
            load.error = at(name, reference.number) + why;
            return load;
        }
        hasReference = true;
    }
    // Must come before split.lines.front() below, which needs at least one line.
    if (split.lines.empty()) {
        load.error = at(name, split.lastLine) + "no header and no points";
        return load;
    }
    // The header: each column known, once.
    const TextLine& headerLine = split.lines.front();
    const std::vector<std::string> header = csvCells(headerLine.text);
    // Indexed by TurbineColumn's values, -1 for a column not there, so a new enumerator needs one
    // more entry. The header "curve,expansion_ratio,corrected_flow_kg_s" gives {0, 1, -1, 2, -1}.
    int place[5] = {-1, -1, -1, -1, -1};
    for (size_t i = 0; i < header.size(); ++i) {
        const ColumnName* found = nullptr;
        for (const ColumnName& c : columnNames)
            if (lowerCase(header[i]) == c.name)
                found = &c;
        if (!found) {
            load.error =
                at(name, headerLine.number) + "unknown column " + quotedForMessage(header[i]);
            return load;
        }
        int& slot = place[int(found->column)];
        if (slot >= 0) {
            load.error = at(name, headerLine.number) + "the column " + quotedForMessage(header[i]) +
                         " is there twice";
            return load;
        }
        slot = int(i);
    }
    const bool kgPerS = place[int(TurbineColumn::flowKgS)] >= 0;
    const int flowAt =
        kgPerS ? place[int(TurbineColumn::flowKgS)] : place[int(TurbineColumn::flowLbMin)];
    // Once this passes, the places of the curve, the ratio and the flow are 0 or more, which the
    // casts to size_t in the rows rely on. Both flow columns together are refused, since either
    // could be the one meant.
    if (place[int(TurbineColumn::curve)] < 0 || place[int(TurbineColumn::ratio)] < 0 ||
        flowAt < 0 || (kgPerS && place[int(TurbineColumn::flowLbMin)] >= 0)) {
        load.error = at(name, headerLine.number) +
                     "the header needs the columns curve, expansion_ratio and one of "
                     "corrected_flow_lb_min or corrected_flow_kg_s (efficiency_pct may follow)";
        return load;
    }
    // No line is at fault here, so the message names the file alone.
    if (!hasReference) {
        load.error = name + ": states no reference of its corrected flow: add a line "
                            "\"# reference: T UNIT, P UNIT\" or give --turbine-reference";
        return load;
    }
    const int effAt = place[int(TurbineColumn::efficiency)];
    // The rows: points along their curves, each curve's in the file's order.
    std::vector<int> lastLineOf;
    for (size_t i = 1; i < split.lines.size(); ++i) {
        const TextLine& line = split.lines[i];
        const std::vector<std::string> row = csvCells(line.text);
        // An exact count makes every place found in the header a valid index into the row.
        if (row.size() != header.size()) {
            load.error = at(name, line.number) + "the row has " + std::to_string(row.size()) +
                         " cells; the header has " + std::to_string(header.size());
            return load;
        }
        // The efficiency stays NaN when the map has no such column; the other three are set by the
        // parsing below before they are used.
        double speed, ratio, flow, efficiency = NAN;
        if (!curveSpeed(row[size_t(place[int(TurbineColumn::curve)])], speed)) {
            load.error = at(name, line.number) + "unknown curve " +
                         quotedForMessage(row[size_t(place[int(TurbineColumn::curve)])]) +
                         " (flow, or speed RPM)";
            return load;
        }
        const std::string& ratioText = row[size_t(place[int(TurbineColumn::ratio)])];
        const std::string& flowText = row[size_t(flowAt)];
        // Written as !(ratio > 1) so that a NaN would be refused too.
        if (!parseNumber(ratioText, ratio) || !(ratio > 1)) {
            load.error = at(name, line.number) + "the expansion ratio " +
                         quotedForMessage(ratioText) + " is not a number above 1";
            return load;
        }
        if (!parseNumber(flowText, flow) || !(flow >= 0)) {
            load.error = at(name, line.number) + "the flow " + quotedForMessage(flowText) +
                         " is not a number of 0 or more";
            return load;
        }
        if (effAt >= 0) {
            const std::string& effText = row[size_t(effAt)];
            if (!parseNumber(effText, efficiency) || !(efficiency > 0 && efficiency <= 100)) {
                load.error = at(name, line.number) + "the efficiency " + quotedForMessage(effText) +
                             " is not a percentage above 0";
                return load;
            }
        }
        // Converted before the flow is compared or stored, so that the points hold lb/min
        // whichever column the file has.
        if (kgPerS)
            flow *= lbMinPerKgS;
        // The curve this point belongs to: one flow curve, or speed lines, not both.
        size_t c = 0;
        // NaN never equals itself, so the flow curve needs its own test; without it each "flow"
        // row would start a new curve. Speeds are matched by value, so "speed 50000" and "Speed
        // 50000 rpm" share a line, and rows of different speeds may alternate.
        while (c < map.lines.size() && !(map.lines[c].speed == speed ||
                                         (std::isnan(speed) && std::isnan(map.lines[c].speed))))
            ++c;
        // Comparing with the first line is enough: every later line passed this same test before
        // it was added.
        if (!map.lines.empty() && std::isnan(speed) != std::isnan(map.lines.front().speed)) {
            load.error =
                at(name, line.number) + "a map has one flow curve or lines of speed, not both";
            return load;
        }
        // No curve matched. Both lists grow together so that c indexes either; the 0 is replaced
        // below before a message can read it.
        if (c == map.lines.size()) {
            map.lines.push_back({speed, {}});
            lastLineOf.push_back(0);
        }
        // Taken after the push_back above, which may move the lines and leave an earlier reference
        // dangling.
        std::vector<TurbinePoint>& points = map.lines[c].points;
        // Strictly rising: a second 1.5 after 1.5 is refused as well as a 1.4.
        if (!points.empty() && !(ratio > points.back().ratio)) {
            load.error = at(name, line.number) + "the expansion ratio " +
                         quotedForMessage(ratioText) + " does not rise along its curve (" +
                         formatNumber(points.back().ratio) + " at line " +
                         std::to_string(lastLineOf[c]) + ")";
            return load;
        }
        // Equal flows pass, as a choked turbine's curve runs flat. The earlier flow is divided
        // back into the file's own unit for the message, beside the text as it was written.
        if (!points.empty() && flow < points.back().flow) {
            load.error = at(name, line.number) + "the flow " + quotedForMessage(flowText) +
                         " falls as the ratio rises (" +
                         formatNumber(points.back().flow / (kgPerS ? lbMinPerKgS : 1)) +
                         " at line " + std::to_string(lastLineOf[c]) + "): a digitizing slip?";
            return load;
        }
        points.push_back({ratio, flow, efficiency});
        lastLineOf[c] = line.number;
    }
    // Checked only after the last row, because a curve's rows may be spread over the file.
    for (const TurbineLine& line : map.lines)
        if (line.points.size() < 2) {
            load.error = name + ": the curve " +
                         (std::isnan(line.speed) ? std::string("flow")
                                                 : "speed " + formatNumber(line.speed)) +
                         " has fewer than 2 points";
            return load;
        }
    // Reached with a header and no rows, when the loop above has no curve to check.
    if (map.lines.empty()) {
        load.error = at(name, split.lastLine) + "no points";
        return load;
    }
    // Sorted last: while rows are read, a curve's index must stay the same in map.lines and
    // lastLineOf.
    sortTurbineMap(map);
    return load;
}

// A reading error is returned as it came, with an empty map. The path is escaped and cut to 200
// characters because it becomes the name that messages begin with.
TurbineMapLoad loadTurbineFile(const std::string& path, const TurbineFileDefaults& defaults) {
    TurbineMapLoad load;
    std::string text;
    load.error = readMapFile(path, text);
    if (!load.error.empty())
        return load;
    return parseTurbineMapText(text, escapedText(path, 200), defaults);
}

TurbineMapLoad parseTurbineMapText(const std::string& text, const std::string& name,
                                   const TurbineFileDefaults& defaults) {
    // Recognised by their content: a bench's table, or our CSV.
    return isGasStandTable(text) ? parseGasStandTurbine(text, name, defaults)
                                 : parseTurbineText(text, name, defaults);
}
