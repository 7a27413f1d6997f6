/*
 * Runs the charge-air calculation at each requested speed and lays the results out as rows under
 * named columns. computeSweep takes the inputs from inputsAt, gets a ChargeAir either directly or
 * from the boost solver when a power target is set, and turns it into cells through cellsFor.
 * Power and target cells are then appended in the order their columns were. Cells and columns are
 * tied by position alone, so a change to one list needs the same change in the other.
 */
#include "sweep.h"

#include "boost_solve.h"

#include <cmath>
#include <sstream>

namespace {

const double lbToKg = 0.45359237;
const double kwPerHp = 0.745699872;
const double psiPerBar = 14.7;

// The columns in CSV and JSON order (the first 22 are computeRow's), and the order
// in which a tuner reads them in the table.
const std::vector<Column>& allColumns() {
    // Built once, on the first call, and shared; computeSweep copies it before adding optional
    // columns. The last value is the tableRank, where 0 keeps a column out of the short table.
    static const std::vector<Column> columns = {
        {"rpm", "rpm", 1},
        {"displacement_cc", "cc", 0},
        {"displacement_ci", "ci", 0},
        {"displacement_cf", "cf", 0},
        {"cfm", "cfm", 0},
        {"air_temp_f", "air F", 0},
        {"adiabatic_temp_f", "adia F", 0},
        {"adiabatic_temp_c", "adia C", 0},
        {"before_inter_temp_f", "comp out F", 5},
        {"before_inter_temp_c", "comp out C", 0},
        {"temp_drop_f", "ic drop F", 0},
        {"temp_drop_c", "ic drop C", 0},
        {"after_inter_temp_f", "ic out F", 6},
        {"after_inter_temp_c", "ic out C", 0},
        {"ai_density", "ai dens", 0},
        {"cfm_without_inter", "cfm no ic", 0},
        {"cfm_with_inter", "cfm ic", 0},
        {"cfm_atmospheric", "cfm atm", 0},
        {"f_density", "f dens", 0},
        {"mass_flow_lb_min", "lb/min", 7},
        {"mass_flow_kg_min", "kg/min", 0},
        {"corrected_flow_lb_min", "corr lb/min", 8},
        {"ve_pct", "VE %", 4},
        {"turbo_eff_pct", "comp eff %", 0},
        {"inter_eff_pct", "ic eff %", 0},
        {"boost_psi", "boost psi", 2},
        {"boost_bar", "boost bar", 0},
        {"pressure_ratio", "PR", 3},
        {"ambient_psia", "amb psia", 0},
        {"inlet_psia", "inlet psia", 0},
        {"outlet_psia", "outlet psia", 0},
        {"manifold_psia", "manif psia", 0},
        {"engine_mass_flow_lb_min", "engine lb/min", 0},
    };
    return columns;
}

// The ranks carry on from 8 above, so these come last in the short table.
const std::vector<Column> powerColumns = {{"power_hp", "hp", 9}, {"power_kw", "kW", 10}};
const Column targetColumn = {"target", "target", 11};

Cell number(double x) {
    return {Cell::number, x, ""};
}

// The order must match allColumns entry for entry. A cell added in the middle of only one list
// would put every later value under the wrong name.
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
            number(m.volEff * m.cfm / 100),
            number(air.finalDensity),
            number(air.massFlow),
            number(air.massFlow * lbToKg),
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

// Flywheel power the air supports: each pound of fuel burns AFR pounds of air.
double horsepower(double engineMassFlow, const SweepRequest& r) {
    // The 60 turns pounds per minute into pounds per hour: 50 lb/min at an AFR of 12 and a BSFC of
    // 0.5 gives 3000 / 6 = 500 hp. The targetFlow formula in computeSweep is the inverse, 500 * 12
    // * 0.5 / 60 = 50.
    return engineMassFlow * 60 / (r.afr * r.bsfc);
}

} // namespace

SweepTable computeSweep(const SweepRequest& r) {
    SweepTable table;
    table.columns = allColumns();
    if (r.power)
        table.columns.insert(table.columns.end(), powerColumns.begin(), powerColumns.end());
    if (r.target)
        table.columns.push_back(targetColumn);
    // The air the target needs, in lb/min.
    const double targetFlow = r.targetHp * r.afr * r.bsfc / 60;
    for (double rpm : r.speeds) {
        const ChargeAirInputs in = inputsAt(r, rpm);
        ChargeAir air;
        BoostSolution::Outcome outcome = BoostSolution::solved;
        if (r.target) {
            // The solver chooses the boost here, and its result fills the row just as a direct
            // calculation would. Its outcome is kept because the numbers alone do not tell whether
            // the target was met.
            const BoostSolution solution = solveBoostForFlow(in, targetFlow);
            air = solution.result;
            outcome = solution.outcome;
        } else {
            air = computeChargeAir(in);
        }
        std::vector<Cell> row = cellsFor(air, in);
        if (r.power) {
            const double hp = horsepower(air.engineMassFlow, r);
            row.push_back(number(hp));
            row.push_back(number(hp * kwPerHp));
        }
        // The target cell goes in after any power cells, as its column did, and before the
        // blanking below, which walks the complete row.
        if (r.target) {
            const char* said = outcome == BoostSolution::solved        ? "reached"
                               : outcome == BoostSolution::unreachable ? "unreachable"
                                                                       : "no boost needed";
            row.push_back({Cell::text, 0, said});
            if (outcome == BoostSolution::unreachable) {
                // Only the inputs at this speed stand; nothing at a pressure ratio of 6 is
                // an answer.
                const std::vector<std::string> kept = {
                    "rpm",           "displacement_cc", "displacement_ci", "displacement_cf",
                    "cfm",           "air_temp_f",      "ve_pct",          "turbo_eff_pct",
                    "inter_eff_pct", "ambient_psia",    "inlet_psia",      "target"};
                // Columns are matched by name, so optional ones cannot shift the choice. A column
                // absent from kept is blanked, power included; a new input column has to be listed
                // there to survive.
                for (size_t c = 0; c < row.size(); ++c) {
                    bool keep = false;
                    for (const std::string& k : kept)
                        keep = keep || table.columns[c].name == k;
                    // The word in a missing cell reaches only the terminal table, which says
                    // unreachable under boost. CSV leaves the field empty and JSON gives null, and
                    // there the target column tells the reason.
                    if (!keep)
                        row[c] = {Cell::missing, 0,
                                  table.columns[c].name == "boost_psi" ? "unreachable" : ""};
                }
            }
        }
        table.rows.push_back(row);
    }
    return table;
}

// Uses the boost from the inputs even when the request has a power target, since the solver is not
// called. The values are unrounded.
std::vector<double> computeRow(const SweepRequest& r, double rpm) {
    const ChargeAirInputs in = inputsAt(r, rpm);
    const std::vector<Cell> cells = cellsFor(computeChargeAir(in), in);
    std::vector<double> row;
    // Takes the leading cells by position, up to corrected_flow_lb_min, so a column inserted among
    // them would change what callers receive.
    for (size_t c = 0; c < 22; ++c)
        row.push_back(cells[c].value);
    return row;
}

// A default stream gives six significant digits and drops trailing zeros: 14.69594 becomes
// 14.6959, 20.0 becomes 20 and 1234567 becomes 1.23457e+06.
std::string formatNumber(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}
