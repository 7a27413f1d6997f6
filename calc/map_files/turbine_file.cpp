/*
 * Turns the text of a turbine map into a TurbineMapLoad whose fault is empty on success and
 * otherwise says what stopped the reading. A bench's table goes to its own parser; other text is
 * split into lines, given its reference, and read as CSV or as a digitizer's export depending on
 * whether the first line has a "curve" cell. Both of those readers pass points in file order to
 * one TurbineReader, which writes straight into the map, so a failed load can hold a partly filled
 * map. Its finish step must come after the last point.
 */
#include "map_files/turbine_file.h"

#include "map_files/gas_stand_table.h"
#include "map_files/gas_stand_turbine.h"
#include "map_files/map_file.h"
#include "map_files/map_text.h"
#include "model/units.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>

namespace {

// The columns of a turbine map, each once.
enum class TurbineColumn { curve, ratio, flowLbMin, flowKgS, efficiency };

struct ColumnName {
    TurbineColumn column;
    const char* name;
};

// Headers are lowercased before they are compared, so these names must stay in lower case. The
// entries' order is free, because each carries its own enum value.
const ColumnName columnNames[] = {{TurbineColumn::curve, "curve"},
                                  {TurbineColumn::ratio, "expansion_ratio"},
                                  {TurbineColumn::flowLbMin, "corrected_flow_lb_min"},
                                  {TurbineColumn::flowKgS, "corrected_flow_kg_s"},
                                  {TurbineColumn::efficiency, "efficiency_pct"}};

// "flow", "speed 50000", "Speed 50000 rpm": the line's corrected speed, NaN for the flow
// curve; false when it names neither.
bool curveSpeed(const std::string& text, double& speed) {
    // "Speed 50000 rpm" becomes "speed 50000" once the unit is cut, and the text from index 6 on
    // gives 50000. "speed rpm" is cut to "speed", which lacks the blank after the word, and is
    // refused.
    std::string n = lowerCase(trimmed(text));
    if (n == "flow") {
        speed = NAN;
        return true;
    }
    // The size test keeps the subtraction from wrapping round on texts shorter than the suffix.
    if (n.size() > 3 && n.compare(n.size() - 3, 3, "rpm") == 0)
        n = trimmed(n.substr(0, n.size() - 3));
    return n.rfind("speed ", 0) == 0 && parseNumber(trimmed(n.substr(6)), speed) && speed > 0;
}

// Points taken in one by one, each checked against its curve's points before it.
class TurbineReader {
  public:
    TurbineReader(TurbineMap& map, const std::string& name, bool kgPerS)
        : map_(map), name_(name), kgPerS_(kgPerS) {}
    // Empty as long as every point has been accepted.
    std::string fault;

    // Returns false in every case, so a check can report and leave in one statement. A message
    // already there is kept.
    bool fail(int line, const std::string& why) {
        if (fault.empty())
            fault = atLine(name_, line) + why;
        return false;
    }

    // An empty efficiency text: none given.
    bool point(int line, const std::string& curve, const std::string& ratioText,
               const std::string& flowText, const std::string& effText) {
        // The efficiency stays NaN when no text is given for it, which marks it as unknown in the
        // stored point.
        double speed, ratio, flow, efficiency = NAN;
        if (!curveSpeed(curve, speed))
            return fail(line, "unknown curve " + quotedForMessage(curve) + " (flow, or speed RPM)");
        // The comparison is negated so that a NaN fails it too; the flow and efficiency checks
        // below do the same.
        if (!parseNumber(ratioText, ratio) || !(ratio > 1))
            return fail(line, "the expansion ratio " + quotedForMessage(ratioText) +
                                  " is not a number above 1");
        if (!parseNumber(flowText, flow) || !(flow >= 0))
            return fail(line,
                        "the flow " + quotedForMessage(flowText) + " is not a number of 0 or more");
        if (!effText.empty() &&
            (!parseNumber(effText, efficiency) || !(efficiency > 0 && efficiency <= 100)))
            return fail(line, "the efficiency " + quotedForMessage(effText) +
                                  " is not a percentage above 0");
        // The range is checked in lb/min, so a flow in kg/s is converted for the call. The text
        // returned is the complaint itself, empty when the point is within range.
        const std::string outside =
            outsideMapRange(speed, ratio, "expansion ratio", highestTurbineMapRatio,
                            flow * (kgPerS_ ? lbMinPerKgS : 1));
        if (!outside.empty())
            return fail(line, outside);
        // From here on the flow is in lb/min, the unit the map stores whatever the file used.
        if (kgPerS_)
            flow *= lbMinPerKgS;
        // The curve this point belongs to: one flow curve, or speed lines, not both.
        if (!map_.lines.empty() && std::isnan(speed) != std::isnan(map_.lines.front().speed))
            return fail(line, "a map has one flow curve or lines of speed, not both");
        // Rows of different curves may be interleaved, since a point is looked up by its speed and
        // not by the row before it. The flow curve needs the isnan test because NaN does not equal
        // itself.
        size_t c = 0;
        while (c < map_.lines.size() && !(map_.lines[c].speed == speed ||
                                          (std::isnan(speed) && std::isnan(map_.lines[c].speed))))
            ++c;
        if (c == map_.lines.size()) {
            // Both vectors grow together, so index c means the same curve in each.
            map_.lines.push_back({speed, {}});
            lastLineOf_.push_back(0);
        }
        // Taken only after the push above, which can move the lines in memory and would leave an
        // earlier reference dangling.
        std::vector<TurbinePoint>& points = map_.lines[c].points;
        // A repeated ratio is refused as well, so a curve has one flow at each ratio.
        if (!points.empty() && !(ratio > points.back().ratio))
            return fail(line, "the expansion ratio " + quotedForMessage(ratioText) +
                                  " does not rise along its curve (" +
                                  formatNumber(points.back().ratio) + " at line " +
                                  std::to_string(lastLineOf_[c]) + ")");
        // Equal flows pass, as a choked turbine's curve runs flat: 20 at ratio 2.0 and 20 again at
        // 2.5 are accepted, 19.8 at 2.5 is not. The earlier flow is divided back into the file's
        // unit so that both numbers in the message compare.
        if (!points.empty() && flow < points.back().flow)
            return fail(line,
                        "the flow " + quotedForMessage(flowText) + " falls as the ratio rises (" +
                            formatNumber(points.back().flow / (kgPerS_ ? lbMinPerKgS : 1)) +
                            " at line " + std::to_string(lastLineOf_[c]) + "): a digitizing slip?");
        points.push_back({ratio, flow, efficiency});
        lastLineOf_[c] = line;
        return true;
    }

    // Every curve has two points or more; the map is sorted.
    bool finish(int lastLine) {
        if (map_.lines.empty())
            return fail(lastLine, "no points");
        for (const TurbineLine& line : map_.lines)
            if (line.points.size() < 2) {
                // Set directly rather than through fail, because this belongs to a whole curve and
                // has no single line to name.
                fault = name_ + ": the curve " +
                        (std::isnan(line.speed) ? std::string("flow")
                                                : "speed " + formatNumber(line.speed)) +
                        " has fewer than 2 points";
                return false;
            }
        // Sorting may reorder the lines while lastLineOf_ keeps its order, so no point may be
        // added afterwards.
        sortTurbineMap(map_);
        return true;
    }

  private:
    // The caller's map, filled in place; it must outlive the reader.
    TurbineMap& map_;
    std::string name_;
    bool kgPerS_;
    // For each curve in map_.lines, the file line of its newest point, kept for the messages.
    std::vector<int> lastLineOf_;
};

// Our CSV: the header's columns, then a point a row.
std::string readOurs(TurbineMap& map, const std::string& name, const MapText& split) {
    // The caller has made sure there is at least one line.
    const TextLine& headerLine = split.lines.front();
    const std::vector<std::string> header = csvCells(headerLine.text);
    // Indexed by TurbineColumn, with -1 for a column not in the header; a new enum value needs a
    // longer array.
    int place[5] = {-1, -1, -1, -1, -1};
    for (size_t i = 0; i < header.size(); ++i) {
        const ColumnName* found = nullptr;
        for (const ColumnName& c : columnNames)
            if (lowerCase(header[i]) == c.name)
                found = &c;
        // A trailing comma in the header makes an empty last cell, which ends up here too.
        if (!found)
            return atLine(name, headerLine.number) + "unknown column " +
                   quotedForMessage(header[i]);
        int& slot = place[int(found->column)];
        if (slot >= 0)
            return atLine(name, headerLine.number) + "the column " + quotedForMessage(header[i]) +
                   " is there twice";
        slot = int(i);
    }
    const bool kgPerS = place[int(TurbineColumn::flowKgS)] >= 0;
    // Stays -1 when neither flow column is there. The check below refuses that, and also a header
    // with both, where the unit would be ambiguous.
    const int flowAt =
        kgPerS ? place[int(TurbineColumn::flowKgS)] : place[int(TurbineColumn::flowLbMin)];
    if (place[int(TurbineColumn::curve)] < 0 || place[int(TurbineColumn::ratio)] < 0 ||
        flowAt < 0 || (kgPerS && place[int(TurbineColumn::flowLbMin)] >= 0))
        return atLine(name, headerLine.number) +
               "the header needs the columns curve, expansion_ratio and one of "
               "corrected_flow_lb_min or corrected_flow_kg_s (efficiency_pct may follow)";
    const int effAt = place[int(TurbineColumn::efficiency)];
    TurbineReader reader(map, name, kgPerS);
    for (size_t i = 1; i < split.lines.size(); ++i) {
        const TextLine& line = split.lines[i];
        const std::vector<std::string> row = csvCells(line.text);
        // Equal sizes are what make the indexes taken from the header valid in this row.
        if (row.size() != header.size())
            return atLine(name, line.number) + "the row has " + std::to_string(row.size()) +
                   " cells; the header has " + std::to_string(header.size());
        if (!reader.point(line.number, row[size_t(place[int(TurbineColumn::curve)])],
                          row[size_t(place[int(TurbineColumn::ratio)])], row[size_t(flowAt)],
                          effAt >= 0 ? row[size_t(effAt)] : ""))
            return reader.fault;
    }
    // The result can be ignored because fault is empty exactly when finish succeeds. A header
    // without rows fails here with "no points".
    reader.finish(split.lastLine);
    return reader.fault;
}

// The digitizer's "export all datasets": names over X,Y pairs, then the points, X the
// expansion ratio; Y the flow on "flow" and "speed RPM", the efficiency on "eff", whose
// curve gives every point its efficiency (the nearest end's outside it).
std::string readDigitizer(TurbineMap& map, const std::string& name, const MapText& split,
                          bool kgPerS) {
    TurbineReader reader(map, name, kgPerS);
    // Held back until all datasets are read, because "eff" may come before the curves it applies
    // to.
    std::vector<std::pair<double, double>> efficiency; // ratio, percent
    const std::string why = readDatasets(
        split.lines, 0, name, [](const std::string&) { return std::string(); },
        [&](const TextLine& line, const std::string& dataset, const std::string& x,
            const std::string& y) {
            // Tested before the reader sees the name, which would refuse "eff" as an unknown
            // curve.
            if (lowerCase(trimmed(dataset)) == "eff") {
                double ratio, percent;
                if (!parseNumber(x, ratio) || !parseNumber(y, percent) || !(ratio > 1) ||
                    !(percent > 0 && percent <= 100))
                    return atLine(name, line.number) +
                           "an efficiency point needs a ratio above 1 and a percentage above 0";
                efficiency.push_back({ratio, percent});
                return std::string();
            }
            return reader.point(line.number, dataset, x, y, "") ? std::string() : reader.fault;
        });
    if (!why.empty())
        return why;
    if (!reader.finish(split.lastLine))
        return reader.fault;
    if (efficiency.empty())
        return "";
    // Efficiency points may come in any order, unlike flow points; sorting the pairs puts them in
    // rising ratio.
    std::sort(efficiency.begin(), efficiency.end());
    // An efficiency point has no flow of its own, hence the NaN.
    for (const auto& [ratio, percent] : efficiency)
        map.efficiencyCurve.push_back({ratio, NAN, percent});
    for (TurbineLine& line : map.lines)
        for (TurbinePoint& p : line.points)
            p.efficiencyPct = efficiencyOnCurve(map.efficiencyCurve, p.ratio);
    // The sort in finish ran before the points had their efficiencies.
    sortTurbineMap(map);
    return "";
}

} // namespace

TurbineMapLoad parseTurbineText(const std::string& text, const std::string& name,
                                const TurbineFileDefaults& defaults) {
    TurbineMapLoad load{turbineMapAtDefaults(name, defaults), "", {}};
    TurbineMap& map = load.map;
    bool hasReference = defaults.hasReference;
    const MapText split = splitMapText(text);
    // References were gathered from the whole text, so one below the points counts too. Each
    // overwrites the values before it, the defaults included, and the last one stands.
    for (const TextLine& reference : split.references) {
        const std::string why =
            parseReference(reference.text, map.referenceRankine, map.referencePsia);
        if (!why.empty()) {
            load.fault = atLine(name, reference.number) + why;
            return load;
        }
        hasReference = true;
    }
    // Also guards the front() calls here and in readOurs.
    if (split.lines.empty()) {
        load.fault = atLine(name, split.lastLine) + "no header and no points";
        return load;
    }
    const std::vector<std::string> first = csvCells(split.lines.front().text);
    const bool ours = std::any_of(first.begin(), first.end(),
                                  [](const std::string& c) { return lowerCase(c) == "curve"; });
    if (!hasReference) {
        load.fault = name + ": states no reference of its corrected flow: add a line "
                            "\"# reference: T UNIT, P UNIT\" or give --turbine-reference";
        return load;
    }
    // The CSV states its flow unit in its header; the default unit applies only to a digitizer's
    // export, which has nowhere to state it.
    load.fault =
        ours ? readOurs(map, name, split) : readDigitizer(map, name, split, defaults.flowInKgPerS);
    return load;
}

// The name used in messages is the escaped path, while the file itself is opened by the path as
// given.
TurbineMapLoad loadTurbineFile(const std::string& path, const TurbineFileDefaults& defaults) {
    TurbineMapLoad load;
    std::string text;
    load.fault = readMapFile(path, text);
    if (!load.fault.empty())
        return load;
    return parseTurbineMapText(text, escapedText(path, 200), defaults);
}

// A digitizer's export is not recognised here: it takes the second branch, and parseTurbineText
// tells it from the CSV.
TurbineMapLoad parseTurbineMapText(const std::string& text, const std::string& name,
                                   const TurbineFileDefaults& defaults) {
    // Recognised by their content: a bench's table, or our CSV.
    return isGasStandTable(text) ? parseGasStandTurbine(text, name, defaults)
                                 : parseTurbineText(text, name, defaults);
}
