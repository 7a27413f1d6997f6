/*
 * Builds the form's table once, at the first call of formFields, and answers lookups between
 * options and its rows. A row is identified by its quantity and value kind together: fieldOptions
 * goes from a row to its options, and fieldOf from an option back to the row's index. Positions
 * are worked out from a few shared constants through row, curve and spoolRow, so moving one
 * constant shifts the rows built on it. The order of the rows is the order of the arguments, and
 * does not follow their places on screen.
 */
#include "form_fields.h"

#include "model/units.h"
#include "request/sweep_request.h"
#include "text_and_files/text.h"

#include <list>
#include <string>

namespace {

using Q = Quantity;
using K = ValueKind;
using F = FieldKind;
using T = FormTab;

// A tooltip built from the constants it names, kept for the table's lifetime.
const char* built(const std::string& text) {
    // The table keeps bare pointers into these texts, so none may be removed or changed. The list
    // is complete before the table that points into it, and so is destroyed after it.
    static std::list<std::string> texts; // a list: its texts never move
    texts.push_back(text);
    return texts.back().c_str();
}

// The engine tab's inputs stand in one column, their unit choices left of them.
const int fieldX = 170, fieldWidth = 90, rowStep = 28;
// Its rows: the displacement and speeds, the curves (a label above, eight rows), then
// one a row.
const int firstY = 57, curvesY = 131, afterCurvesY = 331;
// The spool tab's inputs, under its few words about the run.
const int spoolX = 200, spoolWidth = 140, spoolY = 107;

// The unit's place stays all zero, which puts a unit choice left of the input.
FieldPlace row(int y, int x = fieldX, int width = fieldWidth) {
    FieldPlace place;
    place.x = x, place.y = y, place.width = width;
    return place;
}

// The width of 172 lets two curves stand side by side: one at x 10 ends at 182, and the next
// starts at 185. A unit choice goes 22 pixels above the editor, so curves at 131 have theirs at
// 109. A unitWidth of 0 asks for no place of its own.
FieldPlace curve(int x, int y, int unitX, int unitWidth) {
    // Mind the order: row takes y before x, the reverse of curve.
    FieldPlace place = row(y, x, 172);
    place.unitX = unitX, place.unitY = y - 22, place.unitWidth = unitWidth;
    return place;
}

// Counts from 0: index 11, the last used, stands at 107 + 28 * 11 = 415.
FieldPlace spoolRow(int index) {
    return row(spoolY + rowStep * index, spoolX, spoolWidth);
}

std::vector<FormField> makeFields() {
    // The first row under the curves. Eight editor rows of 24 pixels from curvesY end at 323, just
    // above this 331; a taller editor needs afterCurvesY moved too.
    const int y = afterCurvesY;
    // No two rows may share both quantity and value kind, since fieldOf would find only the first.
    // The value kind says what the option takes and the field kind how it is entered, so the two
    // can differ: the efficiencies take a curve but are typed in one line. Rows on no tab have an
    // empty place. BSFC has no label because the AFR label beside it names both.
    return {
        {Q::displacement, K::number, F::number, T::engine, "Displacement", nullptr, row(firstY)},
        {Q::engineSpeed, K::speeds, F::speeds, T::engine, "RPM",
         "engine speeds: from, to, step (one speed: only from)",
         row(firstY + rowStep, fieldX - 60, 56)},
        {Q::volEff, K::curve, F::curve, T::engine, "VE % (rpm, value)", nullptr,
         curve(10, curvesY, 0, 0)},
        {Q::boost, K::number, F::number, T::engine, "Power target",
         "instead of the boost: the boost each rpm needs for this power (needs AFR and BSFC)",
         row(y)},
        {Q::boost, K::curve, F::curve, T::engine, "Boost", nullptr, curve(185, curvesY, 240, 70)},
        {Q::airTemp, K::number, F::number, T::engine, "Air temp.", nullptr, row(y + rowStep)},
        {Q::turboEff, K::curve, F::number, T::engine, "Compressor eff. %", nullptr,
         row(y + 4 * rowStep), "map", "from map"},
        {Q::interEff, K::curve, F::number, T::engine, "Intercooler eff. %", nullptr,
         row(y + 5 * rowStep)},
        {Q::interLoss, K::number, F::number, T::engine, "IC loss",
         "pressure lost across the intercooler", row(y + 6 * rowStep)},
        {Q::ambient, K::number, F::number, T::engine, "Ambient",
         built("barometric pressure or altitude; empty: " + formatNumber(standardPsia) + " psia"),
         row(y + 2 * rowStep)},
        {Q::inletLoss, K::number, F::number, T::engine, "Inlet loss", nullptr,
         row(y + 3 * rowStep)},
        {Q::turbos, K::number, F::number, T::engine, "Turbos", nullptr, row(y + 7 * rowStep)},
        {Q::afr, K::number, F::number, T::engine, "AFR, BSFC", nullptr,
         row(y + 8 * rowStep, fieldX, 56)},
        {Q::bsfc, K::number, F::number, T::engine, nullptr, nullptr,
         row(y + 8 * rowStep, fieldX + 60, 56)},
        {Q::maps, K::path, F::files, T::none, nullptr, nullptr, {}},
        {Q::turbines, K::path, F::files, T::none, nullptr, nullptr, {}},
        {Q::turbineEff, K::curve, F::number, T::turbine, "Turbine eff. %",
         "percent, or a curve RPM:%,RPM:%; empty: the turbine map's", row(105)},
        {Q::vane, K::text, F::position, T::turbine, "Vane position",
         "a variable-vane table's position, as the table numbers it: typed (between two of the "
         "table's, or a schedule RPM:V,RPM:V), one of the table's from the list, or solve: "
         "where the shut wastegate just drives the asked boost",
         row(133)},
        {Q::backPressure, K::number, F::number, T::turbine, "Back pressure",
         "exhaust pressure after the turbine, above ambient; empty: 0", row(161)},
        {Q::egt, K::curve, F::curve, T::turbine, "Turbine inlet",
         built("exhaust temperature before the turbine; empty: " +
               formatNumber(defaultTurbineInletF) + " F"),
         curve(10, 211, 115, 56)},
        {Q::log, K::path, F::files, T::none, nullptr, nullptr, {}},
        {Q::boostAt, K::choice, F::words, T::engine, "Boost at",
         "outlet: the boost is the compressor's; manifold: after the intercooler, as logged (the "
         "compressor adds the IC loss)",
         row(y + 10 * rowStep + 8, fieldX - 60, 86)},
        {Q::units, K::choice, F::words, T::engine, "Units",
         "us: psi, F, lb/min, hp; metric: bar (100 kPa), C, kg/min, kg/s, kW",
         row(y + 9 * rowStep + 8, fieldX - 60, 86)},
        {Q::overlay, K::none, F::flag, T::engine, "overlay maps",
         "several maps on one chart instead of side by side",
         row(y + 9 * rowStep + 8, fieldX + 40, 140)},
        {Q::spoolRun, K::number, F::number, T::spool, "Step at", nullptr, spoolRow(0)},
        {Q::spoolRun, K::text, F::number, T::spool, "or ramp", nullptr, spoolRow(1)},
        {Q::gateSpring, K::number, F::number, T::spool, "Spring-only gate", nullptr, spoolRow(2)},
        {Q::inertia, K::number, F::number, T::spool, "Inertia", nullptr, spoolRow(3)},
        {Q::chargeVolume, K::number, F::number, T::spool, "Charge volume", nullptr, spoolRow(4)},
        {Q::exhaustVolume, K::number, F::number, T::spool, "Exhaust vol.", nullptr, spoolRow(5)},
        {Q::spoolStep, K::number, F::number, T::spool, "Time step", nullptr, spoolRow(6)},
        {Q::friction, K::number, F::number, T::spool, "Friction", nullptr, spoolRow(7)},
        {Q::exhaustWall, K::number, F::number, T::spool, "Exhaust wall", nullptr, spoolRow(8)},
        {Q::spoolFrom, K::number, F::number, T::spool, "From manifold", nullptr, spoolRow(9)},
        {Q::spoolFromEgt, K::number, F::number, T::spool, "From exhaust", nullptr, spoolRow(10)},
        {Q::vaneRate, K::number, F::number, T::spool, "Vane rate", nullptr, spoolRow(11)},
    };
}

} // namespace

const std::vector<FormField>& formFields() {
    // Built at the first call and unchanged afterwards, so references to it and indices into it
    // stay good; a MatchForm's values are matched to it by index.
    static const std::vector<FormField> fields = makeFields();
    return fields;
}

// The value kind separates fields of one quantity: of the boost's options, those taking a number
// go to the power target and those taking a curve to the boost editor. The result is empty when no
// option fits.
std::vector<Option> fieldOptions(const FormField& field) {
    std::vector<Option> out;
    for (Option o : optionsOf(field.quantity))
        if (optionEntry(o).kind == field.valueKind)
            out.push_back(o);
    return out;
}

// Options that differ only in unit lead to the same field. A boost option that takes a number
// gives index 3, and one that takes a curve gives 4.
size_t fieldOf(Option option) {
    const OptionEntry& entry = optionEntry(option);
    const std::vector<FormField>& fields = formFields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].quantity == entry.quantity && fields[i].valueKind == entry.kind)
            return i;
    // One past the last field, to be tested before use: MatchForm's operator[] indexes with it
    // unchecked, so it may be given only options the table shows.
    return fields.size();
}
