// The sweep's options: one table that reading a request, the help text and
// brenvik-match's form all read. No option name is written anywhere else.
#ifndef BRENVIK_CALC_OPTIONS_H
#define BRENVIK_CALC_OPTIONS_H

#include "request/curve.h"

#include <string>
#include <vector>

struct SweepRequest;

enum class Option {
    cc,
    ci,
    cf,
    rpm,
    ve,
    psi,
    bar,
    ratio,
    targetHp,
    targetKw,
    boostAt,
    tempF,
    tempC,
    turboEff,
    interEff,
    dropPsi,
    dropBar,
    baroPsi,
    baroInHg,
    baroKpa,
    altitudeFt,
    altitudeM,
    inletLossPsi,
    inletLossBar,
    turbos,
    afr,
    bsfc,
    turbineEff,
    turbineEffFactor,
    turbine,
    turbineReference,
    turbineFlowUnit,
    vane,
    egtF,
    egtC,
    backPsi,
    backBar,
    map,
    mapFlowUnit,
    mapReference,
    rankCsv,
    speedLine,
    log,
    logColumn,
    logWot,
    logTime,
    logSteady,
    logMinHits,
    logTable,
    logCsv,
    inertia,
    spoolAt,
    ramp,
    spoolStepMs,
    chargeVolume,
    exhaustVolume,
    frictionW,
    gateSpringPsi,
    exhaustWallKg,
    spoolFromPsi,
    spoolFromEgtF,
    spoolFromEgtC,
    vaneRate,
    spoolCsv,
    options,
    all,
    units,
    overlay,
    surgeMargin,
    csv,
    json,
    svg,
    png,
    size,
    help,
    version,
};

// The word that asks for the vane position solved at each speed (--vane).
const char* const solvedVaneWord = "solve";

// What one option gives; the options of one quantity exclude each other.
enum class Quantity {
    displacement,
    engineSpeed,
    volEff,
    boost,
    boostAt,
    airTemp,
    turboEff,
    interEff,
    interLoss,
    ambient,
    inletLoss,
    turbos,
    afr,
    bsfc,
    turbineEff,
    turbineEffFactor,
    turbines,
    turbineReference,
    turbineFlowUnit,
    vane,
    egt,
    backPressure,
    maps,
    mapFlowUnit,
    mapReference,
    rankCsv,
    speedLine,
    log,
    logColumn,
    logWot,
    logTime,
    logSteady,
    logMinHits,
    logTable,
    logCsv,
    inertia,
    spoolRun,
    spoolStep,
    chargeVolume,
    exhaustVolume,
    friction,
    gateSpring,
    exhaustWall,
    spoolFrom,
    spoolFromEgt,
    vaneRate,
    spoolCsv,
    optionsFile,
    columns,
    units,
    overlay,
    surgeMargin,
    format,
    svg,
    png,
    pictureSize,
    help,
    version,
};

struct QuantityEntry {
    Quantity quantity;
    const char* name; // in messages: "the displacement is required"
    bool required;
    bool repeatable = false; // given once, or as often as it has things to name
};

enum class OptionGroup { engine, boost, air, power, turbine, maps, logs, spool, output };

enum class ValueKind {
    none,   // a flag
    number, // one number
    curve,  // a number, or RPM:VALUE points
    speeds, // N or FROM:TO:STEP
    choice, // one of the words of its value name, "lb_min|kg_s"
    text,   // free text the option reads itself (its readText)
    path,   // a file
};

// Whether a range's low end itself lies in it, and what numbers it holds.
enum class LowEnd { in, out };
enum class Numbers { any, whole };

// The value an option was given, read according to its kind.
struct OptionValue {
    double number = 0;
    Curve curve;
    std::vector<double> speeds;
    std::string text;
};

// Options an option needs given beside it: one of them (each standing for its quantity),
// or every one where `every`; only where the option is given `word` (nullptr: always).
struct OptionNeed {
    std::vector<Option> options;
    const char* why = ""; // said after them: "the exhaust is the air and its fuel"
    const char* word = nullptr;
    bool every = false;
};

// A word an option takes instead of a value ("map", "log", "solve"), and what it asks.
struct OptionWord {
    const char* word;
    void (*apply)(SweepRequest& request);
};

struct OptionEntry {
    Option option;
    const char* name;
    Quantity quantity;
    OptionGroup group;
    ValueKind kind;
    const char* valueName; // in the help: X, CURVE, FILE
    const char* unit;      // of the value and its range; "" when it has none
    // The range every engine on earth fits in, in the option's unit: numbers and every
    // point of a curve lie in it. NaN: no range.
    double low, high;
    LowEnd lowEnd;   // whether the low end itself lies in the range
    Numbers numbers; // any number, or whole numbers only
    // Stores a value that lies in the range.
    void (*apply)(SweepRequest& request, const OptionValue& value);
    const char* help;
    // For free text: "" when the text reads, else why not.
    std::string (*readText)(const std::string& text) = nullptr;
    std::vector<OptionNeed> needs = {};
    std::vector<OptionWord> words = {};
};

const std::vector<QuantityEntry>& quantityTable();
const std::vector<OptionEntry>& optionTable();

const OptionEntry& optionEntry(Option option);
const char* optionName(Option option);
// "needs --turbine-eff or --turbine", "needs --afr: the exhaust is the air and its fuel".
std::string needText(const OptionNeed& need);
// The word of the option's that the text is, or nullptr.
const OptionWord* wordOf(const OptionEntry& entry, const std::string& text);
// nullptr when the name is no option of ours.
const OptionEntry* findOption(const std::string& name);
std::vector<Option> optionsOf(Quantity quantity);
// The option's range with its unit: "from 0 to 150 psi", "above 0 and at most 200 %",
// "a whole number from 1 to 8"; empty when it has none.
std::string rangeText(const OptionEntry& entry);

#endif
