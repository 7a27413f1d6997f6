/*
 * Builds the table of a sweep: one row of cells for each engine speed, repeated as a block for
 * each compressor map when maps are given. Each row starts from the inputs at its speed, gets its
 * air from a map match, a boost solver or the plain calculation, and then gains cells for power,
 * target, map and turbine. Columns and cells are built separately and meet only by position, so
 * both must grow in the same order. After each block its matches are condensed into a rank and
 * perhaps a warning, and the ranks are sorted at the end. The single-speed row shares the same
 * cell builder.
 */
#include "sweep.h"

#include "boost_solve.h"
#include "map_match.h"
#include "power.h"
#include "text.h"
#include "turbine_row.h"
#include "units.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A sweep whose every point lies this many times beyond a map's flow range is
// likely read with the wrong flow unit or reference.
const double suspectFlowFactor = 5;

// The columns in CSV and JSON order (the first 22 are computeRow's), with the decimals
// the table shows them with.
const std::vector<Column>& allColumns() {
    // Built once, on the first call. cellsFor lists its values in this same order with nothing to
    // check the pairing, so a column added, moved or removed here needs the same change there.
    static const std::vector<Column> columns = {
        {"rpm"},
        {"displacement_cc", 0},
        {"displacement_ci", 1},
        {"displacement_cf", 4},
        {"cfm", 1},
        {"air_temp_f", 0},
        {"adiabatic_temp_f", 0},
        {"adiabatic_temp_c", 0},
        {"before_inter_temp_f", 0},
        {"before_inter_temp_c", 0},
        {"temp_drop_f", 0},
        {"temp_drop_c", 0},
        {"after_inter_temp_f", 0},
        {"after_inter_temp_c", 0},
        {"ai_density", 3},
        {"cfm_without_inter", 1},
        {"cfm_with_inter", 1},
        {"cfm_atmospheric", 1},
        {"f_density", 3},
        {"mass_flow_lb_min", 2},
        {"mass_flow_kg_min", 2},
        {"corrected_flow_lb_min", 2},
        {"ve_pct", 1},
        {"turbo_eff_pct", 1},
        {"inter_eff_pct", 1},
        {"boost_psi", 1},
        {"boost_bar", 2},
        {"pressure_ratio", 2},
        {"ambient_psia", 1},
        {"inlet_psia", 1},
        {"outlet_psia", 1},
        {"manifold_psia", 1},
        {"engine_mass_flow_lb_min", 2},
    };
    return columns;
}

// These groups follow the fixed columns only when the request asks for them. computeSweep pushes
// the matching cells in the same order within each group.
const std::vector<Column> powerColumns = {{"power_hp", 0}, {"power_kw", 0}};
const Column targetColumn = {"target"};
// The decimals of -2 show a speed to the hundred, so 123456 appears as 123500 in the table.
const std::vector<Column> mapColumns = {
    {"map"},     {"map_zone"}, {"surge_margin_pct", 1}, {"map_eff_pct", 1}, {"turbo_speed_rpm", -2},
    {"map_note"}};

// Takes x as it is, even NaN or infinity; finiteCell is the one that turns those into a missing
// value.
Cell number(double x) {
    return {Cell::number, x, "", ""};
}

// The values by position for allColumns. The efficiencies and the ambient pressure come from the
// inputs, not the result, so a caller that used another turbo efficiency must write it into the
// inputs first.
std::vector<Cell> cellsFor(const ChargeAir& air, const ChargeAirInputs& in) {
    const brenvik& m = air.model;
    return {number(in.rpm),
            number(m.vol.cc),
            number(m.vol.ci),
            number(m.vol.cf),
            number(m.cfm),
            number(m.temp_air.f),
            number(m.temp_adiabatic.f),
            number(m.temp_adiabatic.c),
            number(m.temp_before_intercooler.f),
            number(m.temp_before_intercooler.c),
            number(m.temp_drop.f),
            number(m.temp_drop.c),
            number(m.temp_after_intercooler.f),
            number(m.temp_after_intercooler.c),
            number(m.density_after_intercooler),
            number(m.cfmTurbo),
            number(m.cfmInter),
            number(m.cfmEff),
            number(air.finalDensity),
            number(air.massFlow),
            number(air.massFlow * kgMinPerLbMin),
            number(air.correctedFlow),
            number(in.volEff),
            number(in.turboEff),
            number(in.interEff),
            number(air.boostPsi),
            number(air.boostPsi / psiPerBar),
            number(air.pressureRatio),
            number(in.ambientPsia),
            number(air.inletPsia),
            number(air.outletPsia),
            number(air.manifoldPsia),
            number(air.engineMassFlow)};
}

// x is ignored when has is false, so a caller may pass a reading's field without checking it
// first.
Cell optional(bool has, double x) {
    return has ? number(x) : Cell{Cell::missing, 0, "", ""};
}

Cell word(const std::string& text) {
    return {Cell::text, 0, text, ""};
}

// Only the inputs at this speed stand in a row whose target is out of reach: nothing at
// a pressure ratio of 6 is an answer.
void blankUnreachable(const std::vector<Column>& columns, std::vector<Cell>& row) {
    // Names to keep rather than names to clear: a column added later is blanked in such rows
    // unless it is listed here.
    static const std::vector<std::string> kept = {"rpm",
                                                  "displacement_cc",
                                                  "displacement_ci",
                                                  "displacement_cf",
                                                  "cfm",
                                                  "cfm_atmospheric",
                                                  "air_temp_f",
                                                  "ve_pct",
                                                  "turbo_eff_pct",
                                                  "inter_eff_pct",
                                                  "ambient_psia",
                                                  "inlet_psia",
                                                  "target",
                                                  "map"};
    // Cells are found through the column at the same position, so the row must be complete and in
    // column order. The boost cell stays missing as a value, but the table shows the word
    // "unreachable" in it.
    for (size_t c = 0; c < row.size(); ++c)
        if (std::find(kept.begin(), kept.end(), columns[c].name) == kept.end())
            row[c] = {Cell::missing, 0, columns[c].name == "boost_psi" ? "unreachable" : "", ""};
}

// The last word also covers any outcome other than the first two, so a new outcome needs its own
// case here.
const char* targetWord(BoostSolution::Outcome outcome) {
    return outcome == BoostSolution::solved        ? "reached"
           : outcome == BoostSolution::unreachable ? "unreachable"
                                                   : "no boost needed";
}

// The first reason that applies wins. An unsettled match comes first, so its note hides the one
// about islands.
std::string noteFor(const MapMatch& match, bool fromMap) {
    if (!match.settled)
        return "not settled";
    // Only an efficiency taken from the map can have been replaced by the lowest island's. With a
    // given efficiency the same point falls through to the check of the reading.
    if (fromMap && match.leftIslands)
        return "lowest island used";
    if (!match.reading.hasEfficiency)
        return "off the islands";
    return "";
}

// Condenses one map's matches into the figures the ranking compares. The NaN starts mean that no
// point has supplied a value yet.
MapRank rankOf(const CompressorMap& map, const std::vector<MapMatch>& matches) {
    MapRank rank;
    rank.map = map.name;
    rank.smallestSurgeMarginPct = std::nan("");
    rank.highestOutletTempF = -INFINITY;
    double efficiencySum = 0;
    int withEfficiency = 0;
    std::map<MapZone, int> zones;
    for (const MapMatch& m : matches) {
        // An unreachable target counts as a point off the map and so lowers the ok share, but its
        // air is no answer and stays out of the margins, temperatures and shaft speeds.
        if (m.outcome == BoostSolution::unreachable) {
            ++zones[MapZone::offMap];
            ++rank.points;
            continue;
        }
        ++rank.points;
        ++zones[m.reading.zone];
        rank.surgePoints += m.reading.zone == MapZone::surge;
        // The negated comparison is true against the starting NaN, so the first margin is taken
        // and later ones only when smaller. A plain less-than would leave NaN there for good.
        if (m.reading.hasSurgeMargin && !(m.reading.surgeMarginPct >= rank.smallestSurgeMarginPct))
            rank.smallestSurgeMarginPct = m.reading.surgeMarginPct;
        if (m.reading.zone == MapZone::ok) {
            ++rank.okPoints;
            // Outside every island, as --turbo-eff map takes it: the lowest island's.
            const double efficiency =
                m.reading.hasEfficiency ? m.reading.efficiencyPct : lowestIslandEfficiency(map);
            // An efficiency that is not finite is left out of both the sum and the count; a single
            // NaN would otherwise spoil the whole average.
            if (std::isfinite(efficiency)) {
                efficiencySum += efficiency;
                ++withEfficiency;
            }
        }
        rank.highestOutletTempF =
            std::max(rank.highestOutletTempF, m.air.model.temp_before_intercooler.f);
        // Negated for the same reason as the surge margin: the highest speed starts as NaN.
        if (m.reading.hasShaftSpeed && !(m.reading.shaftRpm <= rank.highestShaftRpm))
            rank.highestShaftRpm = m.reading.shaftRpm;
    }
    // A limit of zero or less counts as not stated and leaves the NaN in place.
    if (map.speedLimitRpm > 0)
        rank.speedLimitRpm = map.speedLimitRpm;
    // For example, 8 ok points out of 11 give 72.7. Without points the share is 0 instead of a
    // division by zero.
    rank.okSharePct = rank.points ? 100.0 * rank.okPoints / rank.points : 0;
    rank.averageEfficiencyPct = withEfficiency ? efficiencySum / withEfficiency : std::nan("");
    // The list fixes the order of the text whatever order the points came in. Looking up a zone no
    // point fell in yields 0, which skips it.
    for (MapZone zone :
         {MapZone::ok, MapZone::surge, MapZone::choke, MapZone::overspeed, MapZone::offMap})
        if (zones[zone])
            rank.zones += (rank.zones.empty() ? "" : ", ") + std::string(zoneName(zone)) + " " +
                          std::to_string(zones[zone]);
    return rank;
}

// "above" or "below" when every point's corrected flow lies that far outside the map.
const char* beyondFlowRange(const CompressorMap& map, const std::vector<MapMatch>& matches) {
    double lowest = INFINITY, highest = -INFINITY;
    for (const MapPoint& p : allPoints(map))
        lowest = std::min(lowest, p.flow), highest = std::max(highest, p.flow);
    // Both start true and one point inside the widened range clears both, so a single plausible
    // point is enough to stop the warning. If every target was unreachable, any stays false and
    // there is no verdict.
    bool above = true, below = true, any = false;
    for (const MapMatch& m : matches) {
        if (m.outcome == BoostSolution::unreachable)
            continue;
        const double flow = m.air.correctedFlow;
        any = true;
        // With a map from 10 to 50 lb/min, a flow counts as far above from 250 on and as far below
        // from 2 down.
        above = above && flow >= highest * suspectFlowFactor;
        below = below && flow * suspectFlowFactor <= lowest;
    }
    return !any ? nullptr : above ? "above" : below ? "below" : nullptr;
}

} // namespace

// The optional column groups are added in the order power, target, maps, turbine, and the loop
// below appends cells in that same order. Changing one side alone would put values under the wrong
// names.
SweepTable computeSweep(const SweepRequest& r) {
    SweepTable table;
    table.columns = allColumns();
    if (r.power)
        table.columns.insert(table.columns.end(), powerColumns.begin(), powerColumns.end());
    if (r.target)
        table.columns.push_back(targetColumn);
    if (!r.maps.empty())
        table.columns.insert(table.columns.end(), mapColumns.begin(), mapColumns.end());
    if (r.turbine.given)
        table.columns.insert(table.columns.end(), turbineColumns().begin(), turbineColumns().end());
    const size_t boostColumn = columnIndex(table, "boost_psi");
    // The air the target needs, in lb/min.
    const double targetFlow = r.target ? airFlowForPowerLbMin(r.targetHp, r.afr, r.bsfc) : 0;
    // Without a map, one pass with none.
    const size_t passes = std::max<size_t>(1, r.maps.size());
    // Rows pile up pass after pass: with two maps and ten speeds, the row at index 13 is the
    // second map's fourth speed. The matches and short rows start empty in each pass, so one map's
    // points never count for another.
    for (size_t pass = 0; pass < passes; ++pass) {
        const CompressorMap* map = r.maps.empty() ? nullptr : &r.maps[pass];
        std::vector<MapMatch> matches;
        std::vector<bool> shortRows;
        for (double rpm : r.speeds) {
            // A fresh copy for each speed and map, because the efficiency in it may be overwritten
            // below.
            ChargeAirInputs in = inputsAt(r, rpm);
            MapMatch match;
            if (map) {
                match = matchOnMap(in, *map, r.turboEffFromMap, targetFlow);
                // Written back before the cells are made, so the row shows the efficiency the
                // match used and the turbine calculation starts from it too.
                in.turboEff = match.efficiencyUsed;
            } else if (r.target) {
                const BoostSolution solution = solveBoostForFlow(in, targetFlow);
                match.air = solution.result;
                match.outcome = solution.outcome;
            } else {
                match.air = computeChargeAir(in);
            }
            std::vector<Cell> row = cellsFor(match.air, in);
            if (r.power) {
                // Uses the same air-fuel ratio and fuel consumption as targetFlow, so the power
                // shown and the power asked for rest on the same conversion.
                const double hp = powerHp(match.air.engineMassFlow, r.afr, r.bsfc);
                row.push_back(number(hp));
                row.push_back(number(hp * kwPerHp));
            }
            if (r.target) {
                row.push_back(word(targetWord(match.outcome)));
                if (match.outcome == BoostSolution::noBoostNeeded)
                    row[boostColumn].tableMark = noBoostMark;
            }
            if (map) {
                const MapReading& m = match.reading;
                row.push_back(word(map->name));
                row.push_back(word(zoneName(m.zone)));
                row.push_back(optional(m.hasSurgeMargin, m.surgeMarginPct));
                Cell efficiency = optional(m.hasEfficiency, m.efficiencyPct);
                // The reading has no efficiency of its own here, so the value used is shown in the
                // table with a mark, while CSV and JSON treat it as missing.
                if (r.turboEffFromMap && match.leftIslands) {
                    efficiency = {Cell::tableOnly, match.efficiencyUsed, "", lowestIslandMark};
                }
                // Set last, so it replaces the lowest island's mark when both apply; a cell holds
                // one mark.
                if (!match.settled)
                    efficiency.tableMark = unsettledMark;
                row.push_back(efficiency);
                row.push_back(optional(m.hasShaftSpeed, m.shaftRpm));
                row.push_back(word(noteFor(match, r.turboEffFromMap)));
            }
            if (r.turbine.given) {
                // The row's air at another boost, as the row was computed.
                // The air and, on a map, the shaft speed of a match.
                auto compressed = [map](const MapMatch& m) {
                    return CompressedAir{m.air,
                                         map && m.reading.hasShaftSpeed ? m.reading.shaftRpm : NAN};
                };
                // Works on a copy of this row's inputs, with the efficiency already written back.
                // The unit is set along with the value because the request may state its boost in
                // another unit. The target flow is left out of the match, since here the boost is
                // given.
                const AirAtBoost airAt = [&](double boostPsi) {
                    ChargeAirInputs at = in;
                    at.boostUnit = BoostUnit::psi;
                    at.boost = boostPsi;
                    return map ? compressed(matchOnMap(at, *map, r.turboEffFromMap))
                               : CompressedAir{computeChargeAir(at), NAN};
                };
                bool isShort = false;
                MapPoint reachableAt{};
                // Also fills isShort and reachableAt, which are stored once per row: reachable
                // runs parallel to the table's rows, shortRows to the speeds of this pass.
                const std::vector<Cell> turbine = turbineCells(
                    r, in, compressed(match), turbineMapFor(r, pass), airAt, isShort, reachableAt);
                table.reachable.push_back(reachableAt);
                row.insert(row.end(), turbine.begin(), turbine.end());
                shortRows.push_back(isShort);
            }
            // Comes after every cell has been appended, so that the power, map and turbine cells
            // are blanked too.
            if (r.target && match.outcome == BoostSolution::unreachable)
                blankUnreachable(table.columns, row);
            table.rows.push_back(row);
            matches.push_back(match);
        }
        // One threshold per pass, in the order of the request's maps. The ranking is sorted later
        // and this list is not, so the two must not be matched by index afterwards.
        if (r.turbine.given)
            table.boostThresholds.push_back(boostThreshold(r.speeds, shortRows));
        if (map) {
            table.ranking.push_back(rankOf(*map, matches));
            // back() is still this pass's map, because sorting waits until all passes are done.
            if (r.turbine.given)
                table.ranking.back().boostThresholdRpm = table.boostThresholds.back();
            if (const char* side = beyondFlowRange(*map, matches))
                table.warnings.push_back(
                    "every point lies " + std::string(side) + " the flow range of the map " +
                    quotedForMessage(map->name) +
                    " by a factor of 5 or more: its flow unit or reference may be wrong (" +
                    optionName(Option::mapFlowUnit) + ", " + optionName(Option::mapReference) +
                    ")");
        }
    }
    // Best first: fewer surge points (surge breaks turbos), more ok points, a lower boost
    // threshold, a higher average efficiency, a cooler compressor outlet.
    auto orNone = [](double x, double none) { return std::isnan(x) ? none : x; };
    // Each criterion decides only when all before it tie. Maps equal in everything keep the order
    // of the request, since the sort is stable.
    std::stable_sort(table.ranking.begin(), table.ranking.end(), [&](auto& a, auto& b) {
        if (a.surgePoints != b.surgePoints)
            return a.surgePoints < b.surgePoints;
        if (a.okSharePct != b.okSharePct)
            return a.okSharePct > b.okSharePct;
        // NaN would break the strict ordering the sort requires, as it compares unequal to
        // everything yet is never less. Infinity puts a map without a threshold behind any that
        // has one.
        const double ta = orNone(a.boostThresholdRpm, INFINITY);
        const double tb = orNone(b.boostThresholdRpm, INFINITY);
        if (ta != tb)
            return ta < tb;
        // Here a missing average becomes -1, below any real percentage, because higher is better.
        const double ea = orNone(a.averageEfficiencyPct, -1);
        const double eb = orNone(b.averageEfficiencyPct, -1);
        if (ea != eb)
            return ea > eb;
        return a.highestOutletTempF < b.highestOutletTempF;
    });
    return table;
}

// The search is for an exact name. The result for an unknown name is one past the last column, so
// it must be checked before it is used as an index.
size_t columnIndex(const SweepTable& table, const std::string& name) {
    for (size_t c = 0; c < table.columns.size(); ++c)
        if (table.columns[c].name == name)
            return c;
    return table.columns.size();
}

// Goes through the plain calculation only: maps, a power target and a turbine in the request do
// not change the air here.
std::vector<double> computeRow(const SweepRequest& r, double rpm) {
    const ChargeAirInputs in = inputsAt(r, rpm);
    const std::vector<Cell> cells = cellsFor(computeChargeAir(in), in);
    std::vector<double> row;
    // The count ends with corrected_flow_lb_min in allColumns. Inserting a column before that
    // point would shift what callers get.
    for (size_t c = 0; c < 22; ++c)
        row.push_back(cells[c].value);
    return row;
}

Cell finiteCell(double x) {
    return std::isfinite(x) ? Cell{Cell::number, x, "", ""} : Cell{Cell::missing, 0, "", ""};
}
