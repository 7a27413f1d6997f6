// brenvik-match's inputs as the user types them, and the sweep options they stand
// for: the window computes through the library's request, so its numbers, its
// messages and its files are the sweep's. Options are named through the option table.
#ifndef BRENVIK_MATCH_FORM_H
#define BRENVIK_MATCH_FORM_H

#include "request/options.h"
#include "request/options_file.h"
#include "request/request.h"

#include <array>
#include <string>
#include <vector>

struct CurvePoint {
    std::string rpm; // empty in a single point: the same value at every speed
    std::string value;
};

// A field with a unit choice: the option chosen among its quantity's, and its text.
struct FormEntry {
    Option option;
    std::string text;
};

// The Spool tab's fields, each the text of one option, in the tab's order.
struct SpoolField {
    Option option;
    const char* label; // the option's unit or value name follows it
};
constexpr SpoolField spoolFields[] = {
    {Option::spoolAt, "Step at"},
    {Option::ramp, "or ramp"},
    {Option::gateSpringPsi, "Spring-only gate"},
    {Option::inertia, "Inertia"},
    {Option::chargeVolume, "Charge volume"},
    {Option::exhaustVolume, "Exhaust vol."},
    {Option::spoolStepMs, "Time step"},
    {Option::frictionW, "Friction"},
};
const size_t spoolFieldCount = sizeof spoolFields / sizeof spoolFields[0];

struct MatchForm {
    FormEntry displacement{Option::cc, ""};
    std::string rpmFrom, rpmTo, rpmStep;
    std::vector<CurvePoint> ve;
    Option boostOption = Option::psi; // psi, bar or ratio
    std::vector<CurvePoint> boost;
    FormEntry target{Option::targetHp, ""}; // instead of the boost when given
    FormEntry temperature{Option::tempC, ""};
    FormEntry ambient{Option::altitudeFt, ""}; // empty: 14.7 psia
    FormEntry inletLoss{Option::inletLossPsi, ""};
    bool turboEffFromMap = false;
    std::string turboEff;
    std::string interEff;
    FormEntry drop{Option::dropPsi, ""};
    std::string turbos;
    std::string afr, bsfc;
    std::vector<std::string> maps;
    std::string log;                   // an engine log's file, empty for none
    std::vector<std::string> turbines; // turbine maps: one for every map, or one per map
    std::string turbineEff;            // a curve of percent or "map"; empty: the map's
    std::string vane;                  // a variable-vane table's position
    FormEntry back{Option::backPsi, ""};
    Option egtOption = Option::egtF; // F or C
    std::vector<CurvePoint> egt;     // empty: the default turbine inlet temperature
    // How the results are shown: empty for the default (the first choice).
    std::string units, boostAt;
    bool overlay = false;
    std::array<std::string, spoolFieldCount> spool; // as spoolFields lists them
    std::vector<GivenOption> extra;                 // other options, passed on as they came
};

// The options the form gives, in the order of the form.
std::vector<GivenOption> formOptions(const MatchForm& form);

// The same as command-line arguments, without the program name.
std::vector<std::string> sweepArguments(const MatchForm& form);

// The form a sweep command line fills; what it does not show goes to `extra`.
MatchForm formFromArguments(const std::vector<std::string>& args);

// The curve's text: "X" or "RPM:X,RPM:X".
std::string curveText(const std::vector<CurvePoint>& points);

// The choices of a field with a unit: its quantity's options of one kind (the boost
// curves apart from the power targets), labelled by unit.
std::vector<Option> choicesOf(Quantity quantity, ValueKind kind);
std::string choiceLabels(const std::vector<Option>& choices); // "cc|ci|cf", for a menu

// The words a choice option takes, the default first: "us", "metric".
std::vector<std::string> wordsOf(Option option);

#endif
