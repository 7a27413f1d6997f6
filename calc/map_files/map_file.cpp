/*
 * Turns a compressor map's text into a CompressorMap, or into one fault naming the file and line.
 * parseMapText hands a gas stand table to its own parser; otherwise it splits the text, takes the
 * reference lines, and tells the program's own CSV from a digitizer's export by looking for a
 * curve column. Both routes feed single points to one Reader, which gathers them into curves, and
 * its finish step converts the flows and fills the map. The flow unit must be settled before the
 * first point, because the range check uses it, and the reference before finish.
 */
#include "map_files/map_file.h"

#include "map_files/gas_stand_compressor.h"
#include "map_files/gas_stand_table.h"
#include "map_files/map_text.h"
#include "model/units.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

namespace {

// A curve's name as a person writes it ("Surge line", "eff 70%", "70 %", "Speed
// 120000 rpm"), as our key: "surge", "choke", "eff 70", "speed 120000"; empty when
// it names no curve of ours.
std::string curveKey(const std::string& name) {
    // "Speed 120000 rpm" is lowered, loses "rpm", then splits at its first blank into the kind
    // "speed" and the number 120000. Without a kind the unit decides: "70 %" gives "eff 70", while
    // "70" alone gives no key.
    std::string n = lowerCase(trimmed(name));
    auto dropSuffix = [&](const std::string& suffix) {
        if (n.size() >= suffix.size() &&
            n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
            n = trimmed(n.substr(0, n.size() - suffix.size()));
    };
    dropSuffix("line");
    if (n == "surge" || n == "choke")
        return n;
    bool percent = false, rpm = false;
    if (!n.empty() && n.back() == '%')
        percent = true, n = trimmed(n.substr(0, n.size() - 1));
    if (n.size() > 3 && n.compare(n.size() - 3, 3, "rpm") == 0)
        rpm = true, n = trimmed(n.substr(0, n.size() - 3));
    std::string kind;
    const size_t space = n.find(' ');
    if (space != std::string::npos) {
        kind = n.substr(0, space);
        n = trimmed(n.substr(space + 1));
    }
    double v;
    if (!parseNumber(n, v))
        return "";
    // A kind must not contradict its unit: "eff 70 rpm" and "speed 70 %" both give no key.
    if (kind == "eff" || kind == "efficiency" || (kind.empty() && percent && !rpm))
        return v > 0 && v <= 100 && !rpm ? "eff " + n : "";
    if (kind == "speed" || (kind.empty() && rpm && !percent))
        return v > 0 && !percent ? "speed " + n : "";
    return "";
}

std::string unknownCurveWhy(const std::string& curve) {
    return "unknown curve " + quotedForMessage(curve) + " (surge, choke, eff PERCENT or speed RPM)";
}

// A curve as read, with the line of its first point for messages.
struct ReadCurve {
    // The key from curveKey, not the file's wording, so "Surge line" and "surge" are one curve.
    std::string name;
    int firstLine;
    // Flows stay in the file's unit and reference until finish scales them.
    std::vector<MapPoint> points;
};

// Holds the state of one file: the defaults, which a reference line or a header's flow unit
// replaces, and the curves gathered so far. finish scales the stored points in place, so it may
// run once per reader.
class Reader {
  public:
    Reader(const std::string& name, const MapFileDefaults& defaults)
        : name_(name), rankine_(defaults.referenceRankine), psia_(defaults.referencePsia),
          kgPerS_(defaults.flowInKgPerS) {}

    std::string fault;

    // Keeps the first fault and ignores later ones. It returns false so that a caller can report
    // and leave in one statement.
    bool fail(int line, const std::string& why) {
        if (fault.empty())
            fault = name_ + ":" + std::to_string(line) + ": " + why;
        return false;
    }

    bool reference(const TextLine& line, const std::string& text) {
        // Writes straight into the reader's reference, so a later reference line replaces an
        // earlier one.
        const std::string why = parseReference(text, rankine_, psia_);
        return why.empty() || fail(line.number, why);
    }

    // Names no curve of ours: the line that names it is at fault.
    bool unknownCurve(int lineNumber, const std::string& curve) {
        return fail(lineNumber, unknownCurveWhy(curve));
    }

    // Stores the point only after every check has passed, so a refused point leaves the curves as
    // they were.
    bool point(const TextLine& line, const std::string& curve, const std::string& flowText,
               const std::string& ratioText) {
        double flow, ratio;
        const std::string key = curveKey(curve);
        if (key.empty())
            return unknownCurve(line.number, curve);
        if (!parseNumber(flowText, flow))
            return fail(line.number, "the flow " + quotedForMessage(flowText) + " is " +
                                         whyNotANumber(flowText));
        if (!parseNumber(ratioText, ratio))
            return fail(line.number, "the pressure ratio " + quotedForMessage(ratioText) + " is " +
                                         whyNotANumber(ratioText));
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // numbers; isfinite then refuses infinity.
        if (!(flow > 0) || !std::isfinite(flow))
            return fail(line.number, "the flow must be above 0");
        if (!(ratio > 0) || !std::isfinite(ratio))
            return fail(line.number, "the pressure ratio must be above 0");
        // Stays NaN for surge, choke and efficiency curves, which makes the speed limit pass them
        // by.
        double speed = NAN;
        if (key.rfind("speed ", 0) == 0)
            parseNumber(key.substr(6), speed);
        // The limit is in lb/min, so only the unit is converted here, not the reference: 8 kg/s is
        // about 1058 lb/min and is refused.
        const std::string outside = outsideMapRange(speed, ratio, "pressure ratio", highestMapRatio,
                                                    flow * (kgPerS_ ? lbMinPerKgS : 1));
        if (!outside.empty())
            return fail(line.number, outside);
        // Curves are matched by key, so the rows of one curve need not stand together in the file.
        auto found = std::find_if(curves_.begin(), curves_.end(),
                                  [&](const ReadCurve& c) { return c.name == key; });
        if (found == curves_.end()) {
            curves_.push_back({key, line.number, {}});
            // push_back may move the vector's storage, so the iterator has to be taken anew.
            found = curves_.end() - 1;
        }
        found->points.push_back({flow, ratio});
        return true;
    }

    void flowInKgPerS(bool kg) { kgPerS_ = kg; }

    // Checks the curves and builds the map, flows in our units and reference.
    bool finish(int lastLine, CompressorMap& map) {
        if (!fault.empty())
            return false;
        // Corrected flow goes with the square root of the reference temperature and against the
        // reference pressure. For a file at 298 K and 1 bar, that is 536.4 R and about 14.5 psia,
        // the factor is about 0.992 * 0.962 = 0.954 before any change of unit.
        const double scale = (kgPerS_ ? lbMinPerKgS : 1) * std::sqrt(rankine_ / referenceRankine) *
                             (referencePsia / psia_);
        map = CompressorMap{};
        map.name = name_;
        map.fileReferenceRankine = rankine_;
        map.fileReferencePsia = psia_;
        for (ReadCurve& c : curves_) {
            for (MapPoint& p : c.points)
                p.flow *= scale;
            // An island is an area and needs three points; a line needs two. Every curve here has
            // at least one, since a curve is created with its first point.
            const size_t needed = c.name.rfind("eff", 0) == 0 ? 3 : 2;
            if (c.points.size() < needed)
                return fail(c.firstLine, "the curve " + quotedForMessage(c.name) + " has " +
                                             std::to_string(c.points.size()) +
                                             (needed == 3 ? " points; an island needs 3"
                                                          : " point; a line needs 2"));
            if (c.name == "surge")
                map.surge = c.points;
            else if (c.name == "choke")
                map.choke = c.points;
            else if (c.name.rfind("eff", 0) == 0)
                map.islands.push_back({valueOf(c.name), c.points});
            else
                map.speedLines.push_back({valueOf(c.name), c.points, {}});
        }
        // Only the surge line is required; a map without choke, islands or speed lines passes. No
        // single line is to blame, so the fault points at the file's end.
        if (map.surge.empty())
            return fail(lastLine, "no surge line");
        sortMap(map);
        return true;
    }

  private:
    // Takes the number after the key's blank: "eff 70" gives 70. curveKey has already parsed that
    // number, and surge and choke never come here.
    static double valueOf(const std::string& curve) {
        double v = 0;
        parseNumber(trimmed(curve.substr(curve.find(' ') + 1)), v);
        return v;
    }

    std::string name_;
    double rankine_, psia_;
    bool kgPerS_;
    std::vector<ReadCurve> curves_;
};

// Maps the header's names to column indices, in whatever order they stand, then feeds each row to
// the reader and stops at the first fault.
bool readOurs(Reader& reader, const std::vector<TextLine>& lines, size_t header) {
    const std::vector<std::string> names = csvCells(lines[header].text);
    int curveColumn = -1, flowColumn = -1, ratioColumn = -1;
    bool kg = false;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string n = lowerCase(names[i]);
        // Both flow names share one slot, so a header with lb/min and kg/s columns is caught as a
        // duplicate below.
        int* slot = n == "curve"                   ? &curveColumn
                    : n == "corrected_flow_lb_min" ? &flowColumn
                    : n == "corrected_flow_kg_s"   ? &flowColumn
                    : n == "pressure_ratio"        ? &ratioColumn
                                                   : nullptr;
        if (!slot)
            return reader.fail(lines[header].number,
                               "unknown column " + quotedForMessage(names[i]));
        if (*slot >= 0)
            return reader.fail(lines[header].number, "the column " + quotedForMessage(names[i]) +
                                                         " is there twice, or two flows");
        *slot = int(i);
        if (n == "corrected_flow_kg_s")
            kg = true;
    }
    if (curveColumn < 0 || flowColumn < 0 || ratioColumn < 0)
        return reader.fail(lines[header].number,
                           "the header needs the columns curve, corrected_flow_lb_min or "
                           "corrected_flow_kg_s, and pressure_ratio");
    // The column's name overrides the default flow unit in both directions, and must do so before
    // the first point is range checked.
    reader.flowInKgPerS(kg);
    for (size_t i = header + 1; i < lines.size(); ++i) {
        const std::vector<std::string> row = csvCells(lines[i].text);
        // Equal cell counts keep the three column indices valid for the row. A trailing comma
        // counts as one more, empty cell.
        if (row.size() != names.size())
            return reader.fail(lines[i].number, "the row has " + std::to_string(row.size()) +
                                                    " cells; the header has " +
                                                    std::to_string(names.size()));
        if (!reader.point(lines[i], row[curveColumn], row[flowColumn], row[ratioColumn]))
            return false;
    }
    return true;
}

// The digitizer's "export all datasets": names over X/Y pairs, then the points.
bool readDigitizer(Reader& reader, const std::vector<TextLine>& lines, size_t first,
                   const std::string& name) {
    // The reader's flow unit stays at the default here. Each dataset name is checked before any
    // point is read, so an unknown one is reported at the names' line.
    const std::string why = readDatasets(
        lines, first, name,
        [](const std::string& dataset) {
            return curveKey(dataset).empty() ? unknownCurveWhy(dataset) : std::string();
        },
        [&](const TextLine& line, const std::string& dataset, const std::string& x,
            const std::string& y) {
            return reader.point(line, dataset, x, y) ? "" : reader.fault;
        });
    // A fault from a point is already in the reader; one that readDatasets finds in the layout is
    // copied there, since parseMapText looks nowhere else.
    if (!why.empty() && reader.fault.empty())
        reader.fault = why;
    return why.empty();
}

} // namespace

namespace {

// "298 K" or "298K", "1e5Pa": the longest number the text starts with, and a unit of
// letters after it, blanks between or not.
bool numberAndUnit(const std::string& text, double& number, std::string& unit) {
    const std::string t = trimmed(text);
    // Tries the longest prefix first. For "1e5Pa", "1e5P" is no number, then "1e5" is, leaving
    // "Pa" as the unit. A number without a unit fails.
    for (size_t end = t.size(); end > 0; --end) {
        const std::string rest = trimmed(t.substr(end));
        if (!rest.empty() &&
            std::all_of(rest.begin(), rest.end(),
                        [](unsigned char c) { return std::isalpha(c); }) &&
            parseNumber(trimmed(t.substr(0, end)), number)) {
            unit = rest;
            return true;
        }
    }
    return false;
}

} // namespace

std::string parseReference(const std::string& text, double& rankine, double& psia) {
    const char* form = "a reference is TEMPERATURE UNIT, PRESSURE UNIT, such as 298 K, 1 bar";
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return form;
    std::string tUnit, pUnit;
    double t, p;
    if (!numberAndUnit(text.substr(0, comma), t, tUnit) ||
        !numberAndUnit(text.substr(comma + 1), p, pUnit))
        return form;
    tUnit = lowerCase(tUnit);
    pUnit = lowerCase(pUnit);
    // Everything ends in Rankine: 25 C gives 25 * 1.8 + 32 + 459.67 = 536.67, the same as 77 F.
    // The outputs are written as units are recognized, so after a fault they may already have
    // changed.
    if (tUnit == "k")
        rankine = t * fahrenheitPerCelsius;
    else if (tUnit == "r")
        rankine = t;
    else if (tUnit == "c")
        rankine = t * fahrenheitPerCelsius + fahrenheitAtZeroCelsius + rankineOffset;
    else if (tUnit == "f")
        rankine = t + rankineOffset;
    else
        return "the reference temperature's unit is K, R, C or F";
    if (pUnit == "psia" || pUnit == "psi")
        psia = p;
    else if (pUnit == "bar")
        psia = p * psiPerBar;
    else if (pUnit == "kpa")
        psia = p * psiPerKpa;
    else if (pUnit == "pa")
        psia = p / pascalsPerPsi;
    else
        return "the reference pressure's unit is psia, bar, kPa or Pa";
    // The negated form refuses NaN too.
    if (!(rankine > 0) || !(psia > 0))
        return "the reference temperature and pressure must be above absolute zero and 0";
    return "";
}

MapLoad parseMapText(const std::string& text, const std::string& name,
                     const MapFileDefaults& defaults) {
    // Tested on the whole text, before splitMapText drops the comment lines.
    if (isGasStandTable(text))
        return parseGasStandCompressor(text, name, defaults);
    MapLoad load;
    Reader reader(name, defaults);
    const MapText split = splitMapText(text);
    for (const TextLine& reference : split.references)
        if (!reader.reference(reference, reference.text)) {
            load.fault = reader.fault;
            return load;
        }
    const std::vector<TextLine>& lines = split.lines;
    if (lines.empty()) {
        load.fault = name + ":" + std::to_string(split.lastLine) + ": no header and no points";
        return load;
    }
    const std::vector<std::string> first = csvCells(lines[0].text);
    // The curve column may stand anywhere in the first row; without one, that row is taken as
    // dataset names.
    const bool ours = std::any_of(first.begin(), first.end(),
                                  [](const std::string& c) { return lowerCase(c) == "curve"; });
    const bool read = ours ? readOurs(reader, lines, 0) : readDigitizer(reader, lines, 0, name);
    // finish's result can be ignored, because every failure leaves its reason in the reader's
    // fault.
    if (read)
        reader.finish(split.lastLine, load.map);
    load.fault = reader.fault;
    return load;
}

MapLoad loadMapFile(const std::string& path, const MapFileDefaults& defaults) {
    MapLoad load;
    std::string text;
    // A failed read returns an empty map with the reason; parsing starts only with the text in
    // hand.
    load.fault = readMapFile(path, text);
    return load.fault.empty() ? parseMapText(text, escapedText(path, 200), defaults) : load;
}
