/*
 * Turns a sweep row into cells from one table, which gives each column its name, its group, the
 * function that reads it and, for some, a place in the US and metric tables. A cell carries its
 * kind, so a figure the row lacks is told apart from a real 0. A column from rowColumns goes with
 * a row to cellOf, which settles whether an unreachable row may be read before the column's
 * function is called. The figures are the row's own; what is added here is changes of unit or
 * reference, words and marks.
 */
#include "rows/row_columns.h"

#include "model/units.h"
#include "rows/limits.h"
#include "rows/zones.h"

#include <cmath>

namespace {

Cell number(double x) {
    // Takes x as it comes, NaN included, and still calls it a number. A figure that may be absent
    // goes through optional, where a flag tells, or finiteCell, where NaN tells.
    return {Cell::number, x, "", ""};
}

Cell optional(bool has, double x) {
    // The 0 in a missing cell only fills the place: the kind must be looked at before the value.
    // When has is false x is dropped, whatever it holds.
    return has ? number(x) : Cell{Cell::missing, 0, "", ""};
}

Cell word(const std::string& text) {
    // An empty text stays a text cell and does not become a missing one: a row with nothing to
    // note, or with no limit, gives a word of no letters.
    return {Cell::text, 0, text, ""};
}

std::string noteFor(const SweepRow& row) {
    const MapMatch& match = row.match;
    // One note is given, the gravest first. A match that did not settle hides the notes below, so
    // an unsettled row that also used the lowest island says only "not settled".
    if (!match.settled)
        return "not settled";
    if (row.efficiencyFromMap && match.standIn == MapMatch::lowestIsland)
        return "lowest island used";
    if (row.efficiencyFromMap && match.standIn == MapMatch::nearestLine)
        return "outside the map: nearest line used";
    if (!match.reading.hasEfficiency)
        return match.reading.kind == MapReadingKind::outside ? "outside the map"
                                                             : "off the islands";
    return "";
}

// A figure the map gives by its extension rules carries the extrapolated mark.
Cell mapFigure(const SweepRow& row, bool has, double x) {
    Cell cell = optional(has, x);
    // The mark needs a figure to stand beside, so a missing cell gets none even where the reading
    // is extrapolated.
    if (has && row.match.reading.kind == MapReadingKind::extrapolated)
        cell.tableMark = extrapolatedMark;
    return cell;
}

// A turbine figure read by the map's extension rules carries the extrapolated mark.
Cell turbineFigure(double x, MapReadingKind kind) {
    Cell cell = finiteCell(x);
    // The test for a finite x repeats the one in finiteCell on purpose of the mark: without it a
    // NaN figure would be a missing cell that still carries the extrapolated mark.
    if (std::isfinite(x) && kind == MapReadingKind::extrapolated)
        cell.tableMark = extrapolatedMark;
    return cell;
}

Cell mapEfficiency(const SweepRow& row) {
    const MapMatch& match = row.match;
    Cell efficiency = mapFigure(row, match.reading.hasEfficiency, match.reading.efficiencyPct);
    // The whole cell is replaced, with the efficiency the match used in place of the one read. Its
    // kind is tableOnly, not number, so that a borrowed figure can be told from one the map gives
    // at this point.
    if (row.efficiencyFromMap && match.standIn != MapMatch::none)
        efficiency = {Cell::tableOnly, match.efficiencyUsed, "", standInMark};
    if (!match.settled)
        efficiency.tableMark = unsettledMark;
    return efficiency;
}

Cell boostPsi(const SweepRow& row) {
    Cell cell = number(row.match.air.boostPsi);
    // The boost stays a number where the target needs none; the mark alone tells such a row from
    // one that was asked for that boost.
    if (row.match.outcome == BoostSolution::noBoostNeeded)
        cell.tableMark = noBoostMark;
    return cell;
}

const brenvik& modelOf(const SweepRow& row) {
    // A reference into the row, not a copy: it is good only as long as the row is, which holds for
    // the column functions, as they take one number from it and return.
    return row.match.air.model;
}

using G = ColumnGroup;
using U = WhenUnreachable;

} // namespace

Cell finiteCell(double x) {
    // NaN and infinity both come out as missing. The turbine's figures rely on this: they need no
    // flag beside them to say that there is nothing to show.
    return std::isfinite(x) ? number(x) : Cell{Cell::missing, 0, "", ""};
}

const std::vector<RowColumn>& rowColumns() {
    // Built on the first call and shared from then on; the functions capture nothing, so the one
    // table serves all rows. A quantity shown in two units has two columns with the same place
    // number, one with US headings and one with metric: boost_psi and boost_bar both stand at 2.
    // Others, such as emap_psi, have one column whose metric heading carries a factor. Columns
    // marked kept hold what does not hang on the boost, so they still mean something when the
    // target is out of reach.
    static const std::vector<RowColumn> columns = {
        {"rpm",
         sixDigits,
         G::air,
         U::kept,
         [](const SweepRow& r) { return number(r.inputs.rpm); },
         {1, "rpm", "rpm"},
         {1, "rpm", "rpm"},
         ColumnRole::speed},
        {"displacement_cc", 0, G::air, U::kept,
         [](const SweepRow& r) { return number(modelOf(r).vol.cc); }},
        {"displacement_ci", 1, G::air, U::kept,
         [](const SweepRow& r) { return number(modelOf(r).vol.ci); }},
        {"displacement_cf", 4, G::air, U::kept,
         [](const SweepRow& r) { return number(modelOf(r).vol.cf); }},
        {"cfm", 1, G::air, U::kept, [](const SweepRow& r) { return number(modelOf(r).cfm); }},
        {"air_temp_f", 0, G::air, U::kept,
         [](const SweepRow& r) { return number(modelOf(r).temp_air.f); }},
        {"adiabatic_temp_f", 0, G::air, U::blank,
         [](const SweepRow& r) { return number(modelOf(r).temp_adiabatic.f); }},
        {"adiabatic_temp_c", 0, G::air, U::blank,
         [](const SweepRow& r) { return number(modelOf(r).temp_adiabatic.c); }},
        {"before_inter_temp_f",
         0,
         G::air,
         U::blank,
         [](const SweepRow& r) { return number(modelOf(r).temp_before_intercooler.f); },
         {5, "comp F", "comp out", "\u00b0F"}},
        {"before_inter_temp_c",
         0,
         G::air,
         U::blank,
         [](const SweepRow& r) { return number(modelOf(r).temp_before_intercooler.c); },
         {},
         {5, "comp C", "comp out", "\u00b0C"}},
        {"temp_drop_f", 0, G::air, U::blank,
         [](const SweepRow& r) { return number(modelOf(r).temp_drop.f); }},
        {"temp_drop_c", 0, G::air, U::blank,
         [](const SweepRow& r) { return number(modelOf(r).temp_drop.c); }},
        {"after_inter_temp_f",
         0,
         G::air,
         U::blank,
         [](const SweepRow& r) { return number(modelOf(r).temp_after_intercooler.f); },
         {6, "ic F", "ic out", "\u00b0F"}},
        {"after_inter_temp_c",
         0,
         G::air,
         U::blank,
         [](const SweepRow& r) { return number(modelOf(r).temp_after_intercooler.c); },
         {},
         {6, "ic C", "ic out", "\u00b0C"}},
        {"ai_density", 3, G::air, U::blank,
         [](const SweepRow& r) { return number(modelOf(r).density_after_intercooler); }},
        {"cfm_without_inter", 1, G::air, U::blank,
         [](const SweepRow& r) { return number(modelOf(r).cfmTurbo); }},
        {"cfm_with_inter", 1, G::air, U::blank,
         [](const SweepRow& r) { return number(modelOf(r).cfmInter); }},
        {"cfm_atmospheric", 1, G::air, U::kept,
         [](const SweepRow& r) { return number(modelOf(r).cfmEff); }},
        {"f_density", 3, G::air, U::blank,
         [](const SweepRow& r) { return number(r.match.air.finalDensity); }},
        {"mass_flow_lb_min",
         2,
         G::air,
         U::blank,
         [](const SweepRow& r) { return number(r.match.air.massFlow); },
         {7, "lb/min", "mass flow", "lb/min"}},
        {"mass_flow_kg_min",
         2,
         G::air,
         U::blank,
         [](const SweepRow& r) { return number(r.match.air.massFlow * kgMinPerLbMin); },
         {},
         {7, "kg/min", "mass flow", "kg/min"}},
        {"corrected_flow_lb_min",
         2,
         G::air,
         U::blank,
         [](const SweepRow& r) { return number(r.match.air.correctedFlow); },
         {8, "corr", "corr flow", "lb/min"},
         // As makers' metric maps give it.
         {8, "corr kg/s", "corr flow", "kg/s", 1 / lbMinPerKgS, 3}},
        {"ve_pct",
         1,
         G::air,
         U::kept,
         [](const SweepRow& r) { return number(r.inputs.volEff); },
         {4, "VE%", "VE", "%"},
         {4, "VE%", "VE", "%"}},
        {"turbo_eff_pct", 1, G::air, U::kept,
         [](const SweepRow& r) {
             // The map's efficiency where the target is out of reach is no answer: the
             // point it was read at is none; an efficiency given is the row's input.
             return r.unreachable() && r.efficiencyFromMap ? Cell{Cell::missing, 0, "", ""}
                                                           : number(r.inputs.turboEff);
         }},
        {"inter_eff_pct", 1, G::air, U::kept,
         [](const SweepRow& r) { return number(r.inputs.interEff); }},
        {"boost_psi",
         1,
         G::air,
         U::saysUnreachable,
         boostPsi,
         {2, "psi", "boost", "psi"},
         {},
         ColumnRole::plain,
         true},
        {"boost_bar",
         2,
         G::air,
         U::saysUnreachable,
         [](const SweepRow& r) { return number(r.match.air.boostPsi / psiPerBar); },
         {},
         {2, "bar", "boost", "bar"}},
        {"pressure_ratio",
         2,
         G::air,
         U::blank,
         [](const SweepRow& r) { return number(r.match.air.pressureRatio); },
         {3, "PR", "PR", ""},
         {3, "PR", "PR", ""}},
        {"ambient_psia", 1, G::air, U::kept,
         [](const SweepRow& r) { return number(r.inputs.ambientPsia); }},
        {"inlet_psia", 1, G::air, U::kept,
         [](const SweepRow& r) { return number(r.match.air.inletPsia); }},
        {"outlet_psia", 1, G::air, U::blank,
         [](const SweepRow& r) { return number(r.match.air.outletPsia); }},
        {"manifold_psia", 1, G::air, U::blank,
         [](const SweepRow& r) { return number(r.match.air.manifoldPsia); }},
        {"engine_mass_flow_lb_min", 2, G::air, U::blank,
         [](const SweepRow& r) { return number(r.match.air.engineMassFlow); }},
        {"power_hp",
         0,
         G::power,
         U::blank,
         [](const SweepRow& r) { return number(r.powerHp); },
         {9, "hp", "power", "hp"}},
        {"power_kw",
         0,
         G::power,
         U::blank,
         [](const SweepRow& r) { return number(r.powerHp * kwPerHp); },
         {},
         {9, "kW", "power", "kW"}},
        {"target", sixDigits, G::target, U::kept,
         [](const SweepRow& r) { return word(targetWord(r)); }},
        {"map", sixDigits, G::map, U::kept, [](const SweepRow& r) { return word(r.mapName); }},
        {"map_zone",
         sixDigits,
         G::map,
         U::blank,
         [](const SweepRow& r) { return word(zoneName(r.match.reading.zone)); },
         {10, "zone", "zone", ""},
         {10, "zone", "zone", ""},
         ColumnRole::mapZone},
        {"surge_margin_pct",
         1,
         G::map,
         U::blank,
         [](const SweepRow& r) {
             // Built by optional, not mapFigure, so the margin shows no extrapolated mark, though
             // the efficiency and shaft speed read at the same point may.
             return optional(r.match.reading.hasSurgeMargin, r.match.reading.surgeMarginPct);
         },
         {11, "surge%", "surge margin", "%"},
         {11, "surge%", "surge margin", "%"}},
        {"map_eff_pct",
         1,
         G::map,
         U::blank,
         mapEfficiency,
         {12, "eff%", "efficiency", "%"},
         {12, "eff%", "efficiency", "%"},
         ColumnRole::plain,
         true},
        {"turbo_speed_rpm",
         -2,
         G::map,
         U::blank,
         [](const SweepRow& r) {
             // The flag decides, not the number: a map that gives no shaft speed leaves the cell
             // missing whatever shaftRpm holds.
             return mapFigure(r, r.match.reading.hasShaftSpeed, r.match.reading.shaftRpm);
         },
         {13, "shaft rpm", "shaft speed", "rpm"},
         {13, "shaft rpm", "shaft speed", "rpm"},
         ColumnRole::plain,
         true},
        {"map_note", sixDigits, G::map, U::blank,
         [](const SweepRow& r) { return word(noteFor(r)); }},
        {"map_reading", sixDigits, G::map, U::blank,
         [](const SweepRow& r) { return word(readingName(r.match.reading.kind)); }},
        {"map_corrected_flow_lb_min", 2, G::map, U::blank,
         [](const SweepRow& r) {
             // The row's corrected flow restated by the row's reference factor: 40 lb/min with a
             // factor of 1.02 gives 40.8. A factor that is not finite makes the product so too,
             // and the cell is missing.
             return finiteCell(r.match.air.correctedFlow * r.mapReferenceFactor);
         }},
        {"map_corrected_flow_kg_s", 4, G::map, U::blank,
         [](const SweepRow& r) {
             // The same flow as the column before, in kg/s: one kg/s is about 132.28 lb/min, so
             // 40.8 lb/min becomes about 0.3084. A change to one of the two formulas must be made
             // in the other as well.
             return finiteCell(r.match.air.correctedFlow * r.mapReferenceFactor / lbMinPerKgS);
         }},
        {"exhaust_flow_lb_min", 2, G::turbine, U::blank,
         [](const SweepRow& r) { return finiteCell(r.turbine.exhaustFlowLbMin); }},
        {"compressor_power_hp", 1, G::turbine, U::blank,
         [](const SweepRow& r) { return finiteCell(r.turbine.compressorPowerHp); }},
        {"turbine_inlet_f", 0, G::turbine, U::blank,
         [](const SweepRow& r) { return finiteCell(r.turbine.inletF); }},
        {"expansion_ratio", 2, G::turbine, U::blank,
         [](const SweepRow& r) { return finiteCell(r.turbine.expansionRatio); }},
        {"emap_psi",
         1,
         G::turbine,
         U::blank,
         [](const SweepRow& r) { return turbineFigure(r.turbine.emapPsi, r.turbine.reading); },
         {14, "EMAP", "EMAP", "psi"},
         {14, "EMAP bar", "EMAP", "bar", 1 / psiPerBar, 2},
         ColumnRole::plain,
         true},
        {"drive_ratio",
         2,
         G::turbine,
         U::blank,
         [](const SweepRow& r) { return turbineFigure(r.turbine.driveRatio, r.turbine.reading); },
         {15, "drive", "drive ratio", ""},
         {15, "drive", "drive ratio", ""},
         ColumnRole::plain,
         true},
        {"wastegate_pct",
         1,
         G::turbine,
         U::blank,
         [](const SweepRow& r) { return turbineFigure(r.turbine.wastegatePct, r.turbine.reading); },
         {16, "wg%", "wastegate", "%"},
         {16, "wg%", "wastegate", "%"},
         ColumnRole::plain,
         true},
        {"turbine_eff_pct", 1, G::turbine, U::blank,
         [](const SweepRow& r) { return finiteCell(r.turbine.efficiencyPct); }},
        {"turbine_corrected_flow_lb_min", 2, G::turbine, U::blank,
         [](const SweepRow& r) { return finiteCell(r.turbine.correctedFlow); }},
        {"turbine_corrected_flow_kg_s", 4, G::turbine, U::blank,
         [](const SweepRow& r) { return finiteCell(r.turbine.correctedFlow / lbMinPerKgS); }},
        {"turbine_zone", sixDigits, G::turbine, U::blank,
         [](const SweepRow& r) {
             // No zone where the turbine was not asked (outside a measured map).
             return std::isnan(r.turbine.exhaustFlowLbMin) ? Cell{Cell::missing, 0, "", ""}
                                                           : word(turbineZoneName(r.turbine.zone));
         }},
        {"turbine_reading", sixDigits, G::turbine, U::blank,
         [](const SweepRow& r) {
             // The reading is an enum and holds some kind even where no turbine map was read, so
             // mapRead must be asked first; without it the cell would name a reading that never
             // took place.
             return r.turbine.mapRead ? word(readingName(r.turbine.reading))
                                      : Cell{Cell::missing, 0, "", ""};
         }},
        {"reachable_psi",
         2,
         G::turbine,
         U::blank,
         [](const SweepRow& r) {
             // Marked by the reading at the reachable boost, not by the one at the row's own. The
             // two are different points, so a row measured at its boost can have an extrapolated
             // reachable boost, and then this figure is marked while emap_psi is not.
             return turbineFigure(r.turbine.reachablePsi, r.turbine.reachableReading);
         },
         {17, "reach", "reachable", "psi"},
         {17, "reach bar", "reachable", "bar", 1 / psiPerBar, 2},
         ColumnRole::plain,
         true},
        {"gate_shut_psi",
         2,
         G::turbine,
         U::blank,
         [](const SweepRow& r) {
             // Here too the mark follows the figure's own reading. A boost of 0 is finite and is
             // shown as a number; only a boost that is not finite leaves the cell missing.
             return turbineFigure(r.turbine.gateShutPsi, r.turbine.gateShutReading);
         },
         {18, "shut", "gate shut", "psi"},
         {18, "shut bar", "gate shut", "bar", 1 / psiPerBar, 2},
         ColumnRole::plain,
         true},
        {"gate_shut_bar", 3, G::turbine, U::blank,
         [](const SweepRow& r) { return finiteCell(r.turbine.gateShutPsi / psiPerBar); }},
        {"gate_shut_shaft_rpm", -2, G::turbine, U::blank,
         [](const SweepRow& r) { return finiteCell(r.turbine.gateShutShaftRpm); }},
        {"gate_shut_limit", sixDigits, G::turbine, U::blank,
         [](const SweepRow& r) { return word(limitName(r.turbine.gateShutLimit)); }},
        {"gate_shut_reading", sixDigits, G::turbine, U::blank,
         [](const SweepRow& r) {
             // The word is given only beside a gate-shut boost that exists, since the reading has
             // some value either way. Both columns thus go missing together.
             return std::isfinite(r.turbine.gateShutPsi)
                        ? word(readingName(r.turbine.gateShutReading))
                        : Cell{Cell::missing, 0, "", ""};
         }},
        {"gate_shut_again_from_psi", 2, G::turbine, U::blank,
         [](const SweepRow& r) { return finiteCell(r.turbine.againFromPsi); }},
        {"gate_shut_again_to_psi", 2, G::turbine, U::blank,
         [](const SweepRow& r) { return finiteCell(r.turbine.againToPsi); }},
        {"limit",
         sixDigits,
         G::limit,
         U::blank,
         [](const SweepRow& r) { return word(limitName(limitOf(r))); },
         {19, "limit", "limit", ""},
         {19, "limit", "limit", ""}},
        {"vane",
         3,
         G::vane,
         U::blank,
         [](const SweepRow& r) { return finiteCell(r.turbine.vane); },
         {20, "vane", "vane position", ""},
         {20, "vane", "vane position", ""}},
    };
    return columns;
}

Cell cellOf(const RowColumn& column, const SweepRow& row) {
    // The row's state is tested before the function is called, so functions of columns not marked
    // kept need no check of their own for an unreachable row when called from here. A kept column
    // is read regardless, which is why turbo_eff_pct makes that check itself.
    if (!row.unreachable() || column.unreachable == WhenUnreachable::kept)
        return column.value(row);
    // Missing in kind even when it carries a word. For an unreachable target at 3000 rpm the rpm
    // cell is still 3000, boost_psi is missing with the text "unreachable", and power_hp is
    // missing with no text.
    return {Cell::missing, 0,
            column.unreachable == WhenUnreachable::saysUnreachable ? "unreachable" : "", ""};
}
