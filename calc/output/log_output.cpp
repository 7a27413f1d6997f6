/*
 * Renders a measured log as CSV, JSON and the text block that sets it beside the calculated sweep.
 * logCsv and logJson share two column tables and forEachLogRow, which hands over one row at a
 * time, map by map; logTableNames must list the names in the order the cells are pushed there.
 * renderLogBlock takes another path: it pairs the steps from logSteps with the sweep's rows by
 * position, so both must follow the same maps and speeds in the same order. logAsReadCsv writes
 * the raw table, with markers woven between its rows.
 */
#include "output/log_output.h"

#include "model/units.h"
#include "output/output.h"
#include "rows/zones.h"
#include "text_and_files/text.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>

namespace {

Cell word(const std::string& text) {
    return {Cell::text, 0, text, ""};
}

// A point as one map sees it.
struct PointOnMap {
    const LogPoint& point;
    const MeasuredAir& air;
    const MapReading* reading; // none without maps
};

// The columns of a point, with the decimals a table would show them with.
struct PointColumn {
    const char* name;
    int decimals; // as a table would show them

    Cell (*cell)(const PointOnMap& p);
};

// The order here is the column order in CSV and the key order in JSON. emap_psi is the one value
// worked out here: an absolute 44.7 psi with an ambient of 14.7 gives 30, and NaN in either
// operand stays NaN.
const std::vector<PointColumn> pointColumns = {
    {"time_s", 2, [](const PointOnMap& p) { return finiteCell(p.point.timeS); }},
    {"rpm", 0, [](const PointOnMap& p) { return finiteCell(p.point.rpm); }},
    {"ambient_psia", 2, [](const PointOnMap& p) { return finiteCell(p.point.ambientPsia); }},
    {"manifold_psia", 1, [](const PointOnMap& p) { return finiteCell(p.point.manifoldPsia); }},
    {"boost_psi", 1, [](const PointOnMap& p) { return finiteCell(p.air.boostPsi); }},
    {"pressure_ratio", 2, [](const PointOnMap& p) { return finiteCell(p.air.pressureRatio); }},
    {"iat_f", 0, [](const PointOnMap& p) { return finiteCell(p.point.intakeTempF); }},
    {"mass_flow_lb_min", 2, [](const PointOnMap& p) { return finiteCell(p.air.massFlow); }},
    {"flow_source", sixDigits,
     [](const PointOnMap& p) { return word(p.air.fromMaf ? "maf" : "speed-density"); }},
    {"corrected_flow_lb_min", 2,
     [](const PointOnMap& p) { return finiteCell(p.air.correctedFlow); }},
    {"ve_pct", 1, [](const PointOnMap& p) { return finiteCell(p.air.volEffPct); }},
    {"emap_psi", 1,
     [](const PointOnMap& p) { return finiteCell(p.point.emapPsia - p.point.ambientPsia); }},
};

// These cells follow p.reading without a test, so they may be called just for points that were
// read on a map; forEachLogRow skips them when the pointer is null.
const std::vector<PointColumn> pointMapColumns = {
    {"map_zone", sixDigits, [](const PointOnMap& p) { return word(zoneName(p.reading->zone)); }},
    {"surge_margin_pct", 1,
     [](const PointOnMap& p) {
         // The flag decides, not the number: without it NaN goes to finiteCell, so whatever
         // surgeMarginPct holds is not passed off as a reading. The two columns below work the
         // same way.
         return p.reading->hasSurgeMargin ? finiteCell(p.reading->surgeMarginPct) : finiteCell(NAN);
     }},
    {"map_eff_pct", 1,
     [](const PointOnMap& p) {
         return p.reading->hasEfficiency ? finiteCell(p.reading->efficiencyPct) : finiteCell(NAN);
     }},
    {"turbo_speed_rpm", -2,
     [](const PointOnMap& p) {
         return p.reading->hasShaftSpeed ? finiteCell(p.reading->shaftRpm) : finiteCell(NAN);
     }},
};

// The difference is relative to the calculated value: 22 measured against 20 calculated gives
// 10.0, and 18 gives -10.0. A NaN on either side, or a calculated zero, leaves no finite quotient
// and shows as a dash.
std::string percentDifference(double measured, double calculated) {
    const double d = 100 * (measured - calculated) / calculated;
    return std::isfinite(d) ? fixedNumber(d, 1) : "-";
}

} // namespace

namespace {

// The log's points must have been worked out for as many maps as are passed in, or maps[pass]
// would not belong to the pass. Header and rows both ask this function, so they agree on whether
// the map columns exist.
bool pointsOnMaps(const MeasuredLog& log, const std::vector<CompressorMap>& maps) {
    return !maps.empty() && log.maps == maps.size();
}

std::vector<std::string> logTableNames(const MeasuredLog& log,
                                       const std::vector<CompressorMap>& maps) {
    std::vector<std::string> names;
    for (const PointColumn& c : pointColumns)
        names.push_back(c.name);
    if (pointsOnMaps(log, maps)) {
        names.push_back("map");
        for (const PointColumn& c : pointMapColumns)
            names.push_back(c.name);
    }
    return names;
}

// Each map's points in turn, as the sweep's rows, one row at a time: a long log's table
// is never held whole.
void forEachLogRow(const MeasuredLog& log, const std::vector<CompressorMap>& maps,
                   const std::function<void(const std::vector<Cell>& row)>& take) {
    const bool onMaps = pointsOnMaps(log, maps);
    // One vector serves all rows and is refilled for the next, so `take` must use or copy the
    // cells before it returns.
    std::vector<Cell> row;
    for (size_t pass = 0; pass < log.passes(); ++pass)
        for (size_t k = 0; k < log.points.size(); ++k) {
            const MeasuredAir& air = log.air(pass, k);
            const MapReading reading =
                onMaps ? readMap(maps[pass], {air.correctedFlow, air.pressureRatio}) : MapReading();
            const PointOnMap p = {log.points[k], air, onMaps ? &reading : nullptr};
            row.clear();
            for (const PointColumn& c : pointColumns)
                row.push_back(c.cell(p));
            if (onMaps) {
                row.push_back(word(maps[pass].name));
                for (const PointColumn& c : pointMapColumns)
                    row.push_back(c.cell(p));
            }
            take(row);
        }
}

} // namespace

std::string logCsv(const MeasuredLog& log, const std::vector<CompressorMap>& maps) {
    std::string out = csvRecord(logTableNames(log, maps));
    forEachLogRow(log, maps, [&out](const std::vector<Cell>& row) { out += cellRowCsv(row); });
    return out;
}

// The unit pointer must be set. Gauge or absolute is named for pressure units alone: a gauge
// channel in a unit named psi ends in "(psi, gauge)", while a channel of another family ends in
// its bare unit.
std::string channelText(const LogChannel& c) {
    return std::string(logKindEntry(c.kind).title) + " " + quotedForMessage(c.name) + " (" +
           c.unit->name +
           (c.unit->family == UnitFamily::pressure ? (c.gauge ? ", gauge" : ", absolute") : "") +
           ")";
}

// Steps and rows meet by index: the sweep's rows must stand in blocks of r.speeds.size(), a block
// for each pass of the log, and a pass must have no more steps than there are speeds. Values stay
// in lb/min and psi until they are shown, so the percentages are the same in both unit systems.
std::string renderLogBlock(const MeasuredLog& log, const SweepTable& table, const SweepRequest& r,
                           const FittedFactor& fit) {
    const bool metric = r.units == Units::metric;
    const double flowScale = metric ? 1 / lbMinPerKgS : 1;
    const int flowDecimals = metric ? 3 : 2;
    const std::string flowUnit = metric ? "kg/s" : "lb/min";
    const size_t speeds = r.speeds.size();
    std::string out = "\n" + logPointsLine(log) + "\n";
    if (!log.readNote.empty())
        out += printableText(log.path) + ": " + log.readNote + "\n";
    // What the gates left out: rows of a moving throttle, and a speed's too few rows.
    size_t tooFew = 0;
    // Taken from the first pass alone, because the passes go over the same points and summing them
    // would count a row once for every map.
    for (const LogStep& step : logSteps(log, 0))
        tooFew += step.tooFew;
    if (std::isfinite(r.log.steadyPctPerS))
        out += "left out: " + std::to_string(log.unsteady) +
               (log.unsteady == 1 ? " row" : " rows") + " where the throttle moved faster than " +
               formatNumber(r.log.steadyPctPerS) + " %/s\n";
    if (r.log.minHits > 1)
        out += "left out: " + std::to_string(tooFew) + (tooFew == 1 ? " row" : " rows") +
               " at speeds with fewer than " + std::to_string(r.log.minHits) + " rows\n";
    std::vector<std::string> header = {"rpm",       "points",     "PR log",
                                       "PR calc",   "PR diff%",   "corr " + flowUnit + " log",
                                       "corr calc", "corr diff%", "VE% log"};
    // The exhaust manifold pressure logged beside the calculated, where both are.
    bool emapLogged = false;
    for (const LogChannel& c : log.channels)
        emapLogged = emapLogged || c.kind == LogKind::emap;
    // The three EMAP columns need a logged channel and a turbine in the sweep. This one flag
    // governs header and rows alike, as alignedColumns needs them equally long.
    const bool emap = emapLogged && table.turbine;
    const double emapScale = metric ? 1 / psiPerBar : 1;
    const int emapDecimals = metric ? 2 : 1;
    const std::string emapUnit = metric ? "bar" : "psi";
    if (emap)
        header.insert(header.end(), {"EMAP " + emapUnit + " log", "EMAP calc", "EMAP diff%"});
    for (size_t pass = 0; pass < log.passes(); ++pass) {
        std::vector<std::vector<std::string>> rows;
        const std::vector<LogStep>& steps = logSteps(log, pass);
        for (size_t s = 0; s < steps.size(); ++s) {
            const LogStep& step = steps[s];
            // A speed with no points gets no line, but s still counts it, so the index into the
            // sweep's rows stays right.
            if (step.points == 0)
                continue;
            // With 12 speeds, step 3 of the second pass (pass 1) is row 1 * 12 + 3 = 15.
            const SweepRow& row = table.rows[pass * speeds + s];
            // An unreachable row has no calculated answer to compare with: NaN turns its
            // calculated and difference cells into dashes while the logged values still show.
            const bool calculated = !row.unreachable();
            const double calcRatio = calculated ? row.match.air.pressureRatio : NAN;
            const double calcFlow = calculated ? row.match.air.correctedFlow : NAN;
            auto shown = [](double x, int decimals) {
                return std::isfinite(x) ? fixedNumber(x, decimals) : std::string("-");
            };
            rows.push_back(
                {shown(step.rpm, 0), std::to_string(step.points), shown(step.pressureRatio, 2),
                 shown(calcRatio, 2), percentDifference(step.pressureRatio, calcRatio),
                 shown(step.correctedFlow * flowScale, flowDecimals),
                 shown(calcFlow * flowScale, flowDecimals),
                 percentDifference(step.correctedFlow, calcFlow), shown(step.volEffPct, 1)});
            if (emap) {
                const double calcEmap = calculated ? row.turbine.emapPsi : NAN;
                rows.back().insert(rows.back().end(),
                                   {shown(step.emapPsi * emapScale, emapDecimals),
                                    shown(calcEmap * emapScale, emapDecimals),
                                    percentDifference(step.emapPsi, calcEmap)});
            }
        }
        if (log.passes() > 1)
            out += (pass ? "\n" : "") + std::string("map ") + table.rows[pass * speeds].mapName +
                   ":\n";
        out +=
            rows.empty() ? "no point lies near the sweep's speeds\n" : alignedColumns(header, rows);
    }
    if (fit.fitted)
        out += "turbine efficiency factor fitted to the log's EMAP: " + fixedNumber(fit.factor, 3) +
               " (calculated EMAP off by " + fixedNumber(fit.rmsPsi * emapScale, emapDecimals) +
               " " + emapUnit + " rms at " + std::to_string(fit.speeds) + " speeds)\n";
    if (fit.fitted && !fit.warning.empty())
        out += "warning: the fitted factor is not to be trusted: " + fit.warning + "\n";
    out += "channels:";
    for (size_t i = 0; i < log.channels.size(); ++i)
        out += (i ? "; " : " ") + channelText(log.channels[i]);
    out += "\n";
    if (log.skipped)
        out += std::to_string(log.skipped) + (log.skipped == 1 ? " row" : " rows") +
               " skipped: no number for the engine speed or manifold pressure (the first "
               "at line " +
               std::to_string(log.firstSkippedLine) + ")\n";
    return out;
}

std::string logJson(const MeasuredLog& log, const std::vector<CompressorMap>& maps) {
    nlohmann::ordered_json channels = nlohmann::ordered_json::array();
    for (const LogChannel& c : log.channels) {
        nlohmann::ordered_json channel = {{"kind", logKindEntry(c.kind).key},
                                          {"name", printableText(c.name)},
                                          {"unit", c.unit->name}};
        if (c.unit->family == UnitFamily::pressure)
            channel["gauge"] = c.gauge;
        channels.push_back(channel);
    }
    const nlohmann::ordered_json head = {{"file", printableText(log.path)},
                                         {"rows_read", log.rows},
                                         {"rows_skipped", log.skipped},
                                         {"channels", channels}};
    std::string text = head.dump();
    text.pop_back(); // the closing brace: the points follow
    text += ",\"points\": [\n";
    const std::vector<std::string> names = logTableNames(log, maps);
    bool first = true;
    forEachLogRow(log, maps, [&](const std::vector<Cell>& row) {
        // The separator goes before a row, since the number of rows is not known while they
        // arrive. The flag also picks the ending: without rows the array closes straight after its
        // opening line.
        text += (first ? "  " : ",\n  ") + cellRowJson(names, row);
        first = false;
    });
    return text + (first ? "]}" : "\n]}");
}

std::string logAsReadCsv(const LogTable& log) {
    // Names and units are outside text: as UTF-8 (an old logger's Latin-1 "°C" too), no
    // control character raw.
    std::vector<std::string> names = {"time (s)"};
    // units must be as long as names, with an empty string for a channel that has no unit.
    for (size_t c = 0; c < log.names.size(); ++c)
        names.push_back(printableText(utf8OrLatin1(
            log.units[c].empty() ? log.names[c] : log.names[c] + " (" + log.units[c] + ")")));
    names.push_back("marker");
    // Written row by row, every digit kept as the other CSV files are, without a cell
    // record a value: a long log's table is the size of its text.
    std::string out = csvRecord(names);
    const size_t rows = log.columns.empty() ? 0 : log.columns.front().size();
    auto number = [](double x) { return std::isfinite(x) ? exactNumber(x) : std::string(); };
    std::vector<std::string> fields(names.size());
    size_t marker = 0;
    // The index moves forward and never back, so markers must be sorted by beforeRow. Those that
    // share a row come out in stored order, each as a row with its message in the last field. The
    // fields are shared with the data rows, hence the clearing first.
    auto markersBefore = [&](size_t row) {
        for (; marker < log.markers.size() && log.markers[marker].beforeRow <= row; ++marker) {
            std::fill(fields.begin(), fields.end(), std::string());
            fields.back() = printableText(utf8OrLatin1(log.markers[marker].message));
            out += csvRecord(fields);
        }
    };
    for (size_t r = 0; r < rows; ++r) {
        markersBefore(r);
        fields.front() = number(r < log.timeS.size() ? log.timeS[r] : NAN);
        // A channel shorter than the first gives empty fields from its end on. Field 0 is the time
        // and the last the marker, so there may be no more columns than names.
        for (size_t c = 0; c < log.columns.size(); ++c)
            fields[c + 1] = number(r < log.columns[c].size() ? log.columns[c][r] : NAN);
        fields.back().clear();
        out += csvRecord(fields);
    }
    // Markers that stand after the last row, such as beforeRow 100 in a log of 100 rows, have not
    // been written yet; the largest index lets them through.
    markersBefore(SIZE_MAX);
    return out;
}
