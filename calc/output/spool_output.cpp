/*
 * Puts finished spool runs into sentences for people and into cells for CSV and JSON. The block
 * and the status text share one path: runLine chooses a run's sentence, which is then named by its
 * map where several ran, and a ramp's block adds a table of boost against rpm. These round and
 * follow the request's units, while spoolTable and spoolJson keep the units their column names
 * state. A NaN in a trace stands for something that did not happen, and the choice of sentence
 * rests on it.
 */
#include "output/spool_output.h"

#include "model/units.h"
#include "rows/zones.h"
#include "text_and_files/text.h"

#include <cmath>

namespace {

// Each column sets one of the two functions: spoolTable calls word wherever number is null. The
// lambdas capture nothing, which is what lets them be stored as plain function pointers.
struct SpoolColumn {
    const char* name;
    double (*number)(const SpoolStep&); // nullptr for a word
    const char* (*word)(const SpoolStep&);
};

// spoolTable takes both its header and its cells from this list, so an entry added here lands in
// the same place in both, and the order here is the order of the output.
const std::vector<SpoolColumn>& spoolColumns() {
    static const std::vector<SpoolColumn> columns = {
        {"time_s", [](const SpoolStep& s) { return s.timeS; }, nullptr},
        {"engine_rpm", [](const SpoolStep& s) { return s.engineRpm; }, nullptr},
        {"shaft_rpm", [](const SpoolStep& s) { return s.shaftRpm; }, nullptr},
        {"boost_psi", [](const SpoolStep& s) { return s.boostPsi; }, nullptr},
        {"manifold_psia", [](const SpoolStep& s) { return s.manifoldPsia; }, nullptr},
        {"emap_psi", [](const SpoolStep& s) { return s.emapPsi; }, nullptr},
        {"wastegate_pct", [](const SpoolStep& s) { return s.wastegatePct; }, nullptr},
        {"compressor_flow_lb_min", [](const SpoolStep& s) { return s.compressorFlowLbMin; },
         nullptr},
        {"engine_flow_lb_min", [](const SpoolStep& s) { return s.engineFlowLbMin; }, nullptr},
        {"compressor_power_kw", [](const SpoolStep& s) { return s.compressorKw; }, nullptr},
        {"turbine_power_kw", [](const SpoolStep& s) { return s.turbineKw; }, nullptr},
        {"friction_power_kw", [](const SpoolStep& s) { return s.frictionKw; }, nullptr},
        {"compressor_zone", nullptr, [](const SpoolStep& s) { return zoneName(s.compressorZone); }},
        {"turbine_zone", nullptr,
         [](const SpoolStep& s) { return turbineZoneName(s.turbineZone); }},
        {"wall_c", [](const SpoolStep& s) { return s.wallC; }, nullptr},
        {"wall_heat_kw", [](const SpoolStep& s) { return s.wallHeatKw; }, nullptr},
        {"turbine_inlet_f", [](const SpoolStep& s) { return s.turbineInletF; }, nullptr},
        {"vane", [](const SpoolStep& s) { return s.vane; }, nullptr},
    };
    return columns;
}

// A shaft speed to the hundred, its thousands set apart: "48 300".
std::string shaftText(double rpm) {
    return groupedRpm(rpm, 100);
}

struct BoostUnitText {
    double scale;
    int decimals;
    const char* unit;
};

BoostUnitText boostUnitOf(const SweepRequest& r) {
    // 14.5 psi reads "1.00" in bar. A bar is about 14.5 psi, so it needs the second decimal to
    // show steps nearly as fine as a tenth of a psi.
    return r.units == Units::metric ? BoostUnitText{1 / psiPerBar, 2, "bar"}
                                    : BoostUnitText{1, 1, "psi"};
}

std::string boostText(double psi, const BoostUnitText& u) {
    return std::isfinite(psi) ? fixedNumber(psi * u.scale, u.decimals) : "-";
}

// "; the compressor surges from 0.00 to 0.62 s" where it does.
std::string surgeText(const SpoolTrace& t) {
    // A NaN start means no surge, so the end of the surge is read only past this test.
    if (std::isnan(t.surgeFromS))
        return "";
    return "; the compressor surges from " + fixedNumber(t.surgeFromS, 2) + " to " +
           fixedNumber(t.surgeToS, 2) + " s";
}

// " from -7.0 psi, exhaust 1100 °F" where the run starts at part load or with the
// exhaust at a temperature of its own.
std::string startText(const SpoolRequest& s, const SweepRequest& r) {
    const BoostUnitText u = boostUnitOf(r);
    std::string parts;
    if (std::isfinite(s.fromPsi))
        parts = boostText(s.fromPsi, u) + " " + u.unit;
    // In metric, 1100 °F becomes (1100 - 32) * 5/9 = 593 °C. The comma is put in only after a
    // boost part, and "exhaust " is made a std::string because two character pointers cannot be
    // joined with +.
    if (std::isfinite(s.fromExhaustF))
        parts += (parts.empty() ? "" : ", ") + std::string("exhaust ") +
                 (r.units == Units::metric
                      ? fixedNumber((s.fromExhaustF - fahrenheitAtZeroCelsius) * fiveNinths, 0) +
                            " \u00b0C"
                      : fixedNumber(s.fromExhaustF, 0) + " \u00b0F");
    return parts.empty() ? "" : " from " + parts;
}

// Three tests in turn choose the sentence: a ramp or a held speed, 90 % reached or not and, if
// not, whether the compressor surged, since surge and a weak turbine are told as different
// outcomes.
std::string runLine(const SpoolRun& run, const SweepRequest& r) {
    const SpoolRequest& s = r.spool;
    const SpoolTrace& t = run.trace;
    const BoostUnitText u = boostUnitOf(r);
    const std::string shafts = "shaft " + shaftText(t.startShaftRpm) + " \u2192 " +
                               shaftText(t.endShaftRpm) + " rpm" + surgeText(t);
    // The last step's time is the run's length: 4.5 s reads "4.5" and 12 s reads "12". The empty
    // trace is answered first because back() needs a step.
    const std::string lengthS =
        t.steps.empty() ? "0"
                        : fixedNumber(t.steps.back().timeS, t.steps.back().timeS < 10 ? 1 : 0);
    if (!s.ramp) {
        // At a held speed the ask is the first entry, so askedPsi must not be empty here.
        const std::string asked = boostText(run.askedPsi.front(), u) + " " + u.unit;
        const std::string head =
            "spool at " + formatNumber(s.atRpm) + " rpm" + startText(s, r) + ": ";
        if (std::isfinite(t.timeTo90S))
            return head + "90 % of " + asked + " after " + fixedNumber(t.timeTo90S, 2) + " s (" +
                   shafts + ")";
        // Never surging, the turbine is what falls short: it settles below the ask.
        if (std::isnan(t.surgeFromS))
            return head + "never 90 % of " + asked + " in " + lengthS +
                   " s: the turbine with its gate shut settles at " + boostText(t.endBoostPsi, u) +
                   " " + u.unit + " (" + shafts + ")";
        // This trace has a surge in it, so the last boost is given as where the run ended and not
        // as a settled value.
        return head + "never 90 % of " + asked + " out of surge in " + lengthS + " s; it ends at " +
               boostText(t.endBoostPsi, u) + " " + u.unit + " (" + shafts + ")";
    }
    const std::string head = "ramp " + formatNumber(s.fromRpm) + "\u2013" + formatNumber(s.toRpm) +
                             " rpm at " + formatNumber(s.rpmPerS) + " rpm/s" + startText(s, r) +
                             ": ";
    // A ramp is judged by the engine speed at 90 %, not by the time. The time is printed beside
    // it, so the two have to be set together.
    if (std::isfinite(t.rpmAt90))
        return head + "90 % of the asked boost from " + fixedNumber(t.rpmAt90, 0) + " rpm (" +
               fixedNumber(t.timeTo90S, 1) + " s; " + shafts + ")";
    if (std::isnan(t.surgeFromS))
        return head + "never 90 % of the asked boost: the turbine with its gate shut cannot " +
               "drive it (" + shafts + ")";
    return head + "never 90 % of the asked boost out of surge (" + shafts + ")";
}

// A ramp's boost as it passes every rampTableStepRpm, beside the asked and the steady
// boost with the wastegate shut.
std::string rampTable(const SpoolRun& run, const SweepRequest& r) {
    const BoostUnitText u = boostUnitOf(r);
    const std::string unit = std::string(" ") + u.unit;
    std::vector<std::vector<std::string>> rows;
    // The first mark is the first multiple of the step at or above the ramp's start: from 1800 rpm
    // it is ceil(3.6) * 500 = 2000, and from 2000 it is 2000 itself.
    double next = std::ceil(r.spool.fromRpm / rampTableStepRpm) * rampTableStepRpm;
    for (const SpoolStep& step : run.trace.steps) {
        // The first step at or past a mark fills its row. The row shows the mark's rpm but that
        // step's own time, boost and shaft speed, with nothing interpolated, and a step fills one
        // row at most.
        if (step.engineRpm < next)
            continue;
        const double rpm = next;
        next += rampTableStepRpm;
        // Finds the first steady speed at or above the mark, or the last one if none is: with
        // 2000, 2400 and 2800, a mark of 2500 takes 2800. This needs steadyRpm in rising order,
        // and askedPsi and gateShutPsi holding an entry for each of its speeds.
        size_t k = 0;
        while (k + 1 < run.steadyRpm.size() && run.steadyRpm[k] < rpm)
            ++k;
        rows.push_back({fixedNumber(rpm, 0), fixedNumber(step.timeS, 2),
                        boostText(step.boostPsi, u), boostText(run.askedPsi[k], u),
                        boostText(run.gateShutPsi[k], u), shaftText(step.shaftRpm)});
        // A ramp to 6000 rpm still gets its row at 6000, since the next mark is then 6500.
        if (next > r.spool.toRpm)
            break;
    }
    return alignedColumns(
        {"rpm", "time s", "boost" + unit, "asked" + unit, "gate shut" + unit, "shaft rpm"}, rows);
}

// The run's line, named by its map where there are several.
std::string namedRunLine(const SpoolRuns& runs, const SpoolRun& run, const SweepRequest& r) {
    return (runs.runs.size() > 1 ? "map " + printableText(run.mapName) + ": " : "") +
           runLine(run, r);
}

} // namespace

std::string renderSpoolBlock(const SpoolRuns& runs, const SweepRequest& request) {
    std::string out;
    for (const SpoolRun& run : runs.runs) {
        out += "\n" + namedRunLine(runs, run, request) + "\n";
        if (request.spool.ramp)
            out += rampTable(run, request);
    }
    return out;
}

std::string spoolRunLines(const SpoolRuns& runs, const SweepRequest& request) {
    std::string out;
    for (const SpoolRun& run : runs.runs)
        out += (out.empty() ? "" : "; ") + namedRunLine(runs, run, request);
    return out;
}

CellTable spoolTable(const SpoolRuns& runs) {
    CellTable table;
    table.names.push_back("map");
    for (const SpoolColumn& c : spoolColumns())
        table.names.push_back(c.name);
    for (const SpoolRun& run : runs.runs)
        for (const SpoolStep& step : run.trace.steps) {
            std::vector<Cell> row = {{Cell::text, 0, run.mapName, ""}};
            // Follows the same list as the header above, after the map's name, so cells and names
            // stay in step.
            for (const SpoolColumn& c : spoolColumns())
                row.push_back(c.number ? finiteCell(c.number(step))
                                       : Cell{Cell::text, 0, c.word(step), ""});
            table.rows.push_back(std::move(row));
        }
    return table;
}

std::string spoolJson(const SpoolRuns& runs) {
    CellTable table;
    table.names = {
        "map",           "inertia_kg_m2", "time_to_90_s", "rpm_at_90",  "start_shaft_rpm",
        "end_shaft_rpm", "end_boost_psi", "surge_from_s", "surge_to_s", "gate_spring_psi"};
    for (const SpoolRun& run : runs.runs) {
        const SpoolTrace& t = run.trace;
        // Cells are matched to the names above by position, so both lists must change together.
        // The 90 % and surge figures can be NaN, which is why the numbers go through finiteCell.
        table.rows.push_back({{Cell::text, 0, run.mapName, ""},
                              finiteCell(run.inertiaKgM2),
                              finiteCell(t.timeTo90S),
                              finiteCell(t.rpmAt90),
                              finiteCell(t.startShaftRpm),
                              finiteCell(t.endShaftRpm),
                              finiteCell(t.endBoostPsi),
                              finiteCell(t.surgeFromS),
                              finiteCell(t.surgeToS),
                              finiteCell(run.gateSpringPsi)});
    }
    return cellTableJson(table);
}
