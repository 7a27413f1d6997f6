/*
 * Builds one table that describes the program's options and answers lookups in it. A row gives an
 * option's spelling, unit and range, the function that writes its value into a SweepRequest, the
 * check of its text, and the options it needs beside it. A second table names the quantities, and
 * several options can set one quantity in different units. Both are made at the first call and
 * then only read, so the pointers and references handed out stay good. Text values are parsed
 * twice: the check returns the reason for a refusal, while the function that stores the value
 * drops it, so the check has to come first.
 */
#include "request/options.h"

#include "map_files/map_file.h"
#include "model/boost_solve.h"
#include "model/spool.h"
#include "model/units.h"
#include "request/log_request.h"
#include "request/sweep_request.h"
#include "text_and_files/text.h"

#include <cmath>
#include <memory>
#include <unordered_map>

namespace {

// Marks a row without a numeric range. NaN compares unequal even to itself, so it has to be found
// with std::isnan, as rangeText does, never with ==.
const double none = NAN;
// The ranges every engine on earth fits in, in one unit each.
const double largestLitres = 100;
// Also the cap on TO in --ramp, where the row has no range of its own and the check compares by
// hand.
const double highestRpm = 30000;
const double highestVolEffPct = 200;
// The limit is held in psi and divided by psiPerBar for --bar, so both spellings stop at the same
// pressure: 150 psi is about 10.34 bar.
const double highestBoostPsi = 150;
// Held in hp; --target-kw multiplies it by kwPerHp, which gives about 14914 kW for the same limit.
const double highestTargetHp = 20000;
// In Celsius; the Fahrenheit options run them through fahrenheit(), so -60 to 60 C reads as -76 to
// 140 F. The cold end also serves as the low end of the exhaust temperature options.
const double coldestC = -60, hottestC = 60;
// Shared by the intercooler's loss and the pressure after the turbine, so a change here moves the
// ranges of four options: --drop-psi, --drop-bar, --back-psi and --back-bar.
const double highestLossPsi = 50;
// Absolute pressures, unlike the gauge pressures of the boost. Converted for the other spellings
// they are about 10.2 to 34.6 inHg and 34.5 to 117.2 kPa.
const double lowestAmbientPsia = 5, highestAmbientPsia = 17;
// In feet; --altitude-m gets them times metresPerFoot, about -610 to 7620 m. The low end is
// negative for places below sea level.
const double lowestAltitudeFt = -2000, highestAltitudeFt = 25000;
const double highestInletLossPsi = 5;
// A rich mixture has the smaller ratio, so in the --afr row richestAfr is the low end and
// leanestAfr the high one.
const double leanestAfr = 25, richestAfr = 5;
// In Fahrenheit; the Celsius rows convert it: (2000 - 32) x 5/9 is about 1093 C.
const double hottestExhaustF = 2000;
const double lowestBsfc = 0.2, highestBsfc = 1.5;
const double mostTurbos = 8;
// Not a range of the row: --turbine-eff-factor is read as text, so its check compares against this
// and its help and refusal quote it.
const double largestEfficiencyFactor = 1.5;
// A rotor, from a motorcycle's turbo to a truck's, kg·m².
const double smallestInertiaKgM2 = 1e-6, largestInertiaKgM2 = 0.01;
// Compared by hand in the check of --ramp, because one text there carries three numbers and the
// row's single range could not cover them.
const double highestRampRpmPerS = 100000;
const double longestSpoolStepMs = 10;
// The charge air's and the exhaust's volumes, from a motorcycle's to a truck's, L.
const double smallestChargeVolumeL = 0.1, smallestExhaustVolumeL = 0.05, largestVolumeL = 200;
const double largestWallKg = 500;
// A throttle that moves faster than this a second is a stab at it, not a gate's figure;
// a speed of a log holds fewer rows than this.
const double highestThrottleRatePctPerS = 100000, mostLogMinHits = 100000;
// A vane actuator's full travels a second: from a slow pneumatic one's to an electric one's.
const double slowestVaneTravel = 0.1, fastestVaneTravel = 50;
// A part-load start: from a closed throttle's vacuum to a boost below any ask, psi.
const double lowestFromPsi = -13, highestFromPsi = 60;
const double largestFrictionW = 10000;
const double largestGateSpringPsi = 100;

// For temperatures, not for temperature differences, since the offset is added: -60 C gives -60 x
// 1.8 + 32 = -76 F. The table uses it both for its limits and for values given in Celsius.
double fahrenheit(double c) {
    return c * fahrenheitPerCelsius + fahrenheitAtZeroCelsius;
}

// The second flag is set on exactly three quantities, the turbine maps, the maps and the log
// channels named by hand. These are the ones whose options append to a list in the request; the
// other options overwrite a field or do not touch the request, so a second value would replace the
// first.
std::vector<QuantityEntry> makeQuantities() {
    return {
        {Quantity::displacement, "displacement", true},
        {Quantity::engineSpeed, "engine speed", true},
        {Quantity::volEff, "volumetric efficiency", true},
        {Quantity::boost, "boost", true},
        {Quantity::boostAt, "place of the boost", false},
        {Quantity::airTemp, "air temperature", true},
        {Quantity::turboEff, "compressor efficiency", true},
        {Quantity::interEff, "intercooler efficiency", false},
        {Quantity::interLoss, "intercooler pressure loss", false},
        {Quantity::ambient, "ambient pressure", false},
        {Quantity::inletLoss, "compressor inlet loss", false},
        {Quantity::turbos, "number of turbos", false},
        {Quantity::afr, "air-fuel ratio", false},
        {Quantity::bsfc, "brake specific fuel consumption", false},
        {Quantity::turbineEff, "turbine efficiency", false},
        {Quantity::turbineEffFactor, "turbine efficiency factor", false},
        {Quantity::turbines, "turbine maps", false, true},
        {Quantity::turbineReference, "turbine map reference", false},
        {Quantity::turbineFlowUnit, "turbine map flow unit", false},
        {Quantity::vane, "vane position", false},
        {Quantity::egt, "turbine inlet temperature", false},
        {Quantity::backPressure, "exhaust back pressure", false},
        {Quantity::maps, "maps", false, true},
        {Quantity::mapFlowUnit, "map flow unit", false},
        {Quantity::mapReference, "map reference", false},
        {Quantity::rankCsv, "ranking CSV file", false},
        {Quantity::speedLine, "speed line", false},
        {Quantity::log, "log", false},
        {Quantity::logColumn, "log channel named by hand", false, true},
        {Quantity::logWot, "full throttle", false},
        {Quantity::logTime, "log's time window", false},
        {Quantity::logSteady, "log's steadiness gate", false},
        {Quantity::logMinHits, "log's least rows a speed", false},
        {Quantity::logTable, "log's table", false},
        {Quantity::inertia, "rotor's inertia", false},
        {Quantity::spoolRun, "spool run", false},
        {Quantity::spoolStep, "spool run's time step", false},
        {Quantity::chargeVolume, "charge air's volume", false},
        {Quantity::exhaustVolume, "exhaust manifold's volume", false},
        {Quantity::friction, "bearing friction", false},
        {Quantity::gateSpring, "wastegate spring", false},
        {Quantity::exhaustWall, "exhaust wall's mass", false},
        {Quantity::spoolFrom, "spool run's start pressure", false},
        {Quantity::spoolFromEgt, "spool run's start exhaust temperature", false},
        {Quantity::vaneRate, "vanes' actuator rate", false},
        {Quantity::spoolCsv, "spool run's CSV", false},
        {Quantity::logCsv, "log CSV file", false},
        {Quantity::optionsFile, "options file", false},
        {Quantity::columns, "columns", false},
        {Quantity::units, "units", false},
        {Quantity::overlay, "overlay", false},
        {Quantity::surgeMargin, "surge margin line", false},
        {Quantity::format, "output format", false},
        {Quantity::svg, "SVG file", false},
        {Quantity::png, "PNG file", false},
        {Quantity::pictureSize, "picture size", false},
        {Quantity::help, "help", false},
        {Quantity::version, "version", false},
    };
}

using R = SweepRequest;
using V = OptionValue;
using Q = Quantity;
using G = OptionGroup;
using K = ValueKind;

// Stores a boost curve in the unit the request works in. --bar passes BoostUnit::psi with
// psiPerBar, because its numbers are psi once scaled: 1.5 bar becomes about 21.8 psi. --ratio
// passes a factor of 1 and keeps its own unit, as a ratio cannot be turned into psi without the
// ambient pressure.
void boostIn(R& r, const Curve& curve, BoostUnit unit, double psiPerUnit) {
    r.boost = curve;
    // Only the second of each pair is the boost; the first is the speed it holds at and must not
    // be scaled. The scaling works on the request's copy, so the parsed value stays as it was
    // given.
    for (auto& point : r.boost.points)
        point.second *= psiPerUnit;
    r.boostUnit = unit;
}

// Takes hp whichever option was used: --target-kw divides by kwPerHp first, so 100 kW arrives as
// about 134 hp. The flag is set beside the power so that the request tells a target apart from a
// given boost.
void targetOf(R& r, double hp) {
    r.target = true;
    r.targetHp = hp;
    r.boostUnit = BoostUnit::psi; // solved for at every speed
}

// The number is kept in the unit it was typed in, with that unit beside it, unlike the pressures,
// which are converted to psi as they are stored. A reader of airTemp therefore has to look at
// airTempUnit too.
void airTemp(R& r, double t, TemperatureUnit unit) {
    r.airTemp = t;
    r.airTempUnit = unit;
}

// A help text built from the constants it names, kept for the table's lifetime.
const char* built(const std::string& text) {
    // Holds pointers to strings rather than the strings: when the vector grows it moves the
    // pointers, and a short string's characters, which may lie inside the string object itself,
    // stay where they are. It is finished while the option table is still being made, so at exit
    // it is destroyed after the table that points into it.
    static std::vector<std::unique_ptr<std::string>> texts;
    // Each call adds a string that is never dropped. That stays small because the callers are the
    // rows of makeOptions, which runs once; it is not meant for texts made per request.
    texts.push_back(std::make_unique<std::string>(text));
    return texts.back()->c_str();
}

// As a tuner writes it: 6.87535e-6, not 6.87535e-06.
std::string number(double x) {
    // Only a one-digit negative exponent is shortened. In "6.87535e-06" the "e-0" is found at the
    // e and the character two places on, the 0, is erased; "1e-10" has no "e-0" and passes
    // unchanged, as does a number without an exponent.
    std::string text = formatNumber(x);
    const size_t exponent = text.find("e-0");
    if (exponent != std::string::npos)
        text.erase(exponent + 2, 1);
    return text;
}

// A picture's side is at most this many pixels.
const double largestPictureSide = 20000;

// Reads "WxH", whole pixels from 1 to the largest side; "" when it reads, else why.
std::string parsePictureSize(const std::string& text, double& width, double& height) {
    // Splits at the first x of either case. A second one lands in the height and fails the digit
    // test there, so "800x600x2" is refused.
    const size_t by = text.find_first_of("xX");
    // Made before the tests because the same sentence answers every refusal: no x, an empty side,
    // a side that is no whole number, or one out of range.
    const std::string why = "give the picture's width and height in pixels as WxH, each from 1 "
                            "to " +
                            number(largestPictureSide);
    // Must come before the split: npos + 1 wraps to 0, and both sides would then be the whole
    // text, so a plain "800" would read as 800 by 800.
    if (by == std::string::npos)
        return why;
    const std::string w = text.substr(0, by), h = text.substr(by + 1);
    // Tests one side and stores it. The order of the conditions matters: std::stod throws on an
    // empty text and on one too large for a double, so the emptiness, digit and length tests have
    // to stand before it.
    auto whole = [](const std::string& part, double& value) {
        // Digits only, which shuts out the signs, spaces, points and exponents that std::stod
        // would accept. Six digits are enough for the largest side, and leading zeros within that
        // length are harmless: "0800" reads as 800.
        return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos &&
               part.size() <= 6 && (value = std::stod(part)) >= 1 && value <= largestPictureSide;
    };
    // The outputs count only when the answer is "". They may be changed on a refusal too:
    // "30000x600" writes 30000 to the width before the range test fails, and the height is then
    // not looked at.
    return whole(w, width) && whole(h, height) ? "" : why;
}

// The kinds a log's channel is named by, from the channel table.
const char* logColumnHelp() {
    // Built once from logKindTable, so a kind added there shows up in the help by itself. Being
    // static, the string outlives the pointer to its characters that the option table keeps.
    static const std::string help = [] {
        std::string kinds;
        // The separator goes before each kind but the first, so there is no trailing comma to
        // strip: two kinds come out as "first, second".
        for (const LogKindEntry& kind : logKindTable())
            kinds += (kinds.empty() ? "" : ", ") + std::string(kind.key);
        return "names the log's channel of a KIND by hand (" + kinds +
               "), perhaps with its unit; may be given for each kind";
    }();
    return help.c_str();
}

// What an option needs beside it: one of these options, every one of them, or one of them
// only where it is given a word; and the words it takes instead of a value.
OptionNeed oneOf(std::vector<Option> options, const char* why = "") {
    // One option of the list is enough. The reason defaults to "" and must not be null, since
    // needText reads its first character to see whether there is one.
    return {std::move(options), why};
}

// Asks for the whole list, as a power target does with --afr and --bsfc. The null in the third
// place means that the need holds whatever the value is, not for one word only.
OptionNeed every(std::vector<Option> options) {
    return {std::move(options), "", nullptr, true};
}

// Ties the need to one word of the option: "--ve log" asks for --log, while a --ve curve of
// numbers does not. The word must be spelled as in the row's own list of words.
OptionNeed forWord(const char* word, std::vector<Option> options) {
    return {std::move(options), "", word};
}

// Gathers the separate needs of one row. Options inside one need are joined by that need's own
// "or" or "and", while separate entries stand side by side, each with its own reason or word.
template <class... Needs> std::vector<OptionNeed> needs(Needs... each) {
    return {each...};
}

// Pairs a word with the function that applies it in place of the row's ordinary one. A plain
// function pointer is taken, so such a function can carry no state and works on the request alone.
std::vector<OptionWord> words(const char* word, void (*apply)(SweepRequest&)) {
    return {{word, apply}};
}

// Said where a turbine lacks the air-fuel ratio: the exhaust is the air and its fuel.
const char* const exhaustIsAirAndFuel = "the exhaust is the air and its fuel";

// A run in time needs a compressor map, a turbine map and the exhaust's fuel. (Made when
// the table is: other files' statics may read the table before this file's are made.)
std::vector<OptionNeed> spoolRunNeeds() {
    // Three needs and not one list: a single oneOf over the three would be met by the map alone.
    // Both --spool-at and --ramp use it, so the two kinds of run cannot drift apart in what they
    // ask for.
    return needs(
        oneOf({Option::map}),
        oneOf({Option::turbine}, "the turbine's flow fills and empties the exhaust manifold"),
        oneOf({Option::afr}, exhaustIsAirAndFuel));
}

// The words options take instead of a value.
void turboEffFromMap(R& r) {
    // The flag is what tells this from a real efficiency of 0. The single point at 0 only keeps
    // the curve from being empty, and must not be used as a percentage.
    r.turboEffFromMap = true;
    r.turboEff.points = {{0, 0}}; // read from the map at each point
}

// Works as turboEffFromMap does: a flag, here among the log's settings, and one stand-by point
// that holds no measurement yet. Code that reads volEff before the log has been read would see 0.
void veFromLog(R& r) {
    r.log.veFromLog = true;
    r.volEff.points = {{0, 0}}; // measured in the log, once it is read
}

// Sets given as well, just as a numeric --turbine-eff does, so that choosing the map's efficiency
// also counts as asking for a turbine. The efficiency curve is left alone.
void turbineEffFromMap(R& r) {
    r.turbine.given = true;
    r.turbine.efficiencyFromMap = true;
}

// Sets only the flag; efficiencyFactor keeps the value it had until the log has been compared. It
// does not mark a turbine as given, which --turbine, needed by this option, does itself.
void turbineFactorFromLog(R& r) {
    r.turbine.efficiencyFactorFromLog = true;
}

// Sets the same fields of the file defaults as a numeric --vane, so that a table with a vane
// column can be read before any position is known. The 0 is a filler, and vaneSolved tells that
// the position is still to be found.
void vaneSolved(R& r) {
    TurbineFileDefaults& d = r.turbine.defaults;
    r.turbine.vaneSolved = true;
    d.hasVane = true;
    d.vane = 0;
    // Also set for a schedule over rpm: in both cases no single position stands for the whole run.
    // It stays off only when --vane gives one constant position.
    d.everyVane = true;
}

// The fields are given by position, so a new row must follow the order of its neighbours; a row
// with needs but no check has nullptr in the check's place. Ranges are in the option's own unit,
// which is why limits are converted in the row: --baro-kpa divides the psia limits by psiPerKpa,
// and its function multiplies the value back into psia. The order of rows counts too: optionsOf
// lists by it, and optionEntry falls back on the first.
std::vector<OptionEntry> makeOptions() {
    return {
        {Option::cc, "--cc", Q::displacement, G::engine, K::number, "X", "cc", 0,
         largestLitres * ccPerLitre, LowEnd::out, Numbers::any,
         [](R& r, const V& v) {
             // The three displacement options keep the typed number and record its unit beside it;
             // only the upper limit is converted. 100 litres is 100000 cc here and about 6102 in
             // cubic inches.
             r.displacementUnit = DisplacementUnit::cc, r.displacement = v.number;
         },
         "displacement in cubic centimetres"},
        {Option::ci, "--ci", Q::displacement, G::engine, K::number, "X", "ci", 0,
         largestLitres * ccPerLitre / ccPerCi, LowEnd::out, Numbers::any,
         [](R& r, const V& v) {
             r.displacementUnit = DisplacementUnit::ci, r.displacement = v.number;
         },
         "displacement in cubic inches"},
        {Option::cf, "--cf", Q::displacement, G::engine, K::number, "X", "cf", 0,
         largestLitres * ccPerLitre / ccPerCf, LowEnd::out, Numbers::any,
         [](R& r, const V& v) {
             r.displacementUnit = DisplacementUnit::cf, r.displacement = v.number;
         },
         "displacement in cubic feet"},
        {Option::rpm, "--rpm", Q::engineSpeed, G::engine, K::speeds, "N|FROM:TO:STEP", "rpm", 0,
         highestRpm, LowEnd::out, Numbers::any, [](R& r, const V& v) { r.speeds = v.speeds; },
         built("engine speed, or FROM, FROM+STEP, ... up to TO (at most " +
               std::to_string(mostRows) + " rows)")},
        {Option::ve, "--ve", Q::volEff, G::engine, K::curve, "CURVE|log", "%", 0, highestVolEffPct,
         LowEnd::out, Numbers::any, [](R& r, const V& v) { r.volEff = v.curve; },
         "volumetric efficiency, or \"log\": as measured in the log (needs its MAF and intake "
         "temperature channels), averaged at each speed",
         nullptr, needs(forWord("log", {Option::log})), words("log", veFromLog)},

        {Option::psi, "--psi", Q::boost, G::boost, K::curve, "CURVE", "psi", 0, highestBoostPsi,
         LowEnd::in, Numbers::any, [](R& r, const V& v) { boostIn(r, v.curve, BoostUnit::psi, 1); },
         "boost above the ambient pressure, at the compressor outlet"},
        {Option::bar, "--bar", Q::boost, G::boost, K::curve, "CURVE", "bar", 0,
         highestBoostPsi / psiPerBar, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { boostIn(r, v.curve, BoostUnit::psi, psiPerBar); },
         "the same in bar (1 bar = 100 kPa)"},
        {Option::ratio, "--ratio", Q::boost, G::boost, K::curve, "CURVE", "", 1,
         highestPressureRatio, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { boostIn(r, v.curve, BoostUnit::ratio, 1); },
         "compressor pressure ratio, outlet over inlet"},
        {Option::targetHp, "--target-hp", Q::boost, G::boost, K::number, "N", "hp", 0,
         highestTargetHp, LowEnd::out, Numbers::any,
         [](R& r, const V& v) { targetOf(r, v.number); },
         built("instead of the boost: the boost that makes this power, solved at each speed; a "
               "speed that needs more than a pressure ratio of " +
               number(highestSolvedRatio) + " says \"unreachable\""),
         nullptr, needs(every({Option::afr, Option::bsfc}))},
        {Option::targetKw, "--target-kw", Q::boost, G::boost, K::number, "N", "kW", 0,
         highestTargetHp * kwPerHp, LowEnd::out, Numbers::any,
         [](R& r, const V& v) { targetOf(r, v.number / kwPerHp); }, "the same power target in kW",
         nullptr, needs(every({Option::afr, Option::bsfc}))},

        {Option::boostAt, "--boost-at", Q::boostAt, G::boost, K::choice, "outlet|manifold", "",
         none, none, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.boostAtManifold = v.text == "manifold"; },
         "where the boost in psi or bar is measured: at the compressor outlet (default, as the "
         "calculator), or in the manifold after the intercooler, as tuners log it; the "
         "compressor then makes the boost plus the intercooler's pressure loss"},
        {Option::tempF, "--temp-f", Q::airTemp, G::air, K::number, "X", "F", fahrenheit(coldestC),
         fahrenheit(hottestC), LowEnd::in, Numbers::any,
         [](R& r, const V& v) { airTemp(r, v.number, TemperatureUnit::f); },
         "ambient air temperature in Fahrenheit"},
        {Option::tempC, "--temp-c", Q::airTemp, G::air, K::number, "X", "C", coldestC, hottestC,
         LowEnd::in, Numbers::any,
         [](R& r, const V& v) { airTemp(r, v.number, TemperatureUnit::c); },
         "ambient air temperature in Celsius"},
        {Option::turboEff, "--turbo-eff", Q::turboEff, G::air, K::curve, "CURVE|map", "%", 0, 100,
         LowEnd::out, Numbers::any, [](R& r, const V& v) { r.turboEff = v.curve; },
         "compressor efficiency, or \"map\": read from the map at each point (iterated with it)",
         nullptr, needs(forWord("map", {Option::map})), words("map", turboEffFromMap)},
        {Option::interEff, "--inter-eff", Q::interEff, G::air, K::curve, "CURVE", "%", 0, 100,
         LowEnd::in, Numbers::any, [](R& r, const V& v) { r.interEff = v.curve; },
         "intercooler efficiency; 0 or left out: no intercooler"},
        {Option::dropPsi, "--drop-psi", Q::interLoss, G::air, K::number, "X", "psi", 0,
         highestLossPsi, LowEnd::in, Numbers::any, [](R& r, const V& v) { r.dropPsi = v.number; },
         "pressure lost across the intercooler (default 0); must stay below the boost"},
        {Option::dropBar, "--drop-bar", Q::interLoss, G::air, K::number, "X", "bar", 0,
         highestLossPsi / psiPerBar, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.dropPsi = v.number * psiPerBar; }, "the same in bar"},
        {Option::baroPsi, "--baro-psi", Q::ambient, G::air, K::number, "X", "psia",
         lowestAmbientPsia, highestAmbientPsia, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.ambientPsia = v.number; },
         built("ambient pressure (default " + number(standardPsia) + " psia)")},
        {Option::baroInHg, "--baro-inhg", Q::ambient, G::air, K::number, "X", "inHg",
         lowestAmbientPsia / psiPerInHg, highestAmbientPsia / psiPerInHg, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.ambientPsia = v.number * psiPerInHg; },
         "the same in inches of mercury"},
        {Option::baroKpa, "--baro-kpa", Q::ambient, G::air, K::number, "X", "kPa",
         lowestAmbientPsia / psiPerKpa, highestAmbientPsia / psiPerKpa, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.ambientPsia = v.number * psiPerKpa; }, "the same in kPa"},
        {Option::altitudeFt, "--altitude-ft", Q::ambient, G::air, K::number, "X", "ft",
         lowestAltitudeFt, highestAltitudeFt, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.ambientPsia = pressureAtAltitudeFt(v.number); },
         built("the standard atmosphere's pressure at that altitude: " + number(standardPsia) +
               " x (1 - " + number(altitudeLapse) + " x ft)^" + number(altitudeExponent))},
        {Option::altitudeM, "--altitude-m", Q::ambient, G::air, K::number, "X", "m",
         lowestAltitudeFt * metresPerFoot, highestAltitudeFt * metresPerFoot, LowEnd::in,
         Numbers::any,
         [](R& r, const V& v) { r.ambientPsia = pressureAtAltitudeFt(v.number * feetPerMetre); },
         "the same altitude in metres"},
        {Option::inletLossPsi, "--inlet-loss-psi", Q::inletLoss, G::air, K::number, "X", "psi", 0,
         highestInletLossPsi, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.inletLossPsi = v.number; },
         "air filter and piping loss before the compressor (default 0)"},
        {Option::inletLossBar, "--inlet-loss-bar", Q::inletLoss, G::air, K::number, "X", "bar", 0,
         highestInletLossPsi / psiPerBar, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.inletLossPsi = v.number * psiPerBar; }, "the same in bar"},
        {Option::turbos, "--turbos", Q::turbos, G::air, K::number, "N", "", 1, mostTurbos,
         LowEnd::in, Numbers::whole, [](R& r, const V& v) { r.turbos = int(v.number); },
         "compressors sharing the flow evenly; flows and the plot are per compressor"},

        {Option::afr, "--afr", Q::afr, G::power, K::number, "X", "", richestAfr, leanestAfr,
         LowEnd::in, Numbers::any, [](R& r, const V& v) { r.afr = v.number; },
         "air-fuel ratio; with the BSFC gives the power (petrol at full load: 12.5)"},
        {Option::bsfc, "--bsfc", Q::bsfc, G::power, K::number, "Y", "lb/hp/h", lowestBsfc,
         highestBsfc, LowEnd::in, Numbers::any, [](R& r, const V& v) { r.bsfc = v.number; },
         "brake specific fuel consumption (petrol turbo: 0.50-0.60); hp = mass flow x 60 / (AFR x "
         "BSFC)"},

        {Option::turbineEff, "--turbine-eff", Q::turbineEff, G::turbine, K::curve, "CURVE", "%", 0,
         100, LowEnd::out, Numbers::any,
         [](R& r, const V& v) {
             // Marks the turbine part as asked for even without a turbine map, since this option
             // works by itself with the whole exhaust driving the wheel.
             r.turbine.given = true;
             r.turbine.efficiency = v.curve;
         },
         "turbine efficiency as a gas stand measures it (bearing losses included), or \"map\": "
         "the turbine map's (its default); without a turbine map the whole exhaust drives the "
         "wheel; each row gains the exhaust pressure that drives the compressor",
         nullptr,
         needs(oneOf({Option::afr}, exhaustIsAirAndFuel), forWord("map", {Option::turbine})),
         words("map", turbineEffFromMap)},
        {Option::turbineEffFactor, "--turbine-eff-factor", Q::turbineEffFactor, G::turbine, K::text,
         "X|log", "", none, none, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { parseNumber(v.text, r.turbine.efficiencyFactor); },
         built("the turbine map's efficiency times X (default 1, from above 0 to " +
               number(largestEfficiencyFactor) +
               ") for the pulse and heat losses a gas stand does not see, or \"log\": the X "
               "whose exhaust manifold pressure meets the log's EMAP channel best (least "
               "squares over its speeds)"),
         [](const std::string& text) -> std::string {
             // The row has no range, so the limits are kept here: 1.5 passes, while 0 and 1.6 are
             // refused.
             double x;
             // A text that is no number gets its own reason, and x is not read in that case, as it
             // may never have been set.
             if (!parseNumber(text, x))
                 return whyNotANumber(text) + "; give a factor or log";
             // Both comparisons are false for NaN, so it would be refused here as well.
             return x > 0 && x <= largestEfficiencyFactor
                        ? ""
                        : "must be above 0 and at most " + number(largestEfficiencyFactor) +
                              ", or log";
         },
         needs(oneOf({Option::turbine}), forWord("log", {Option::log})),
         words("log", turbineFactorFromLog)},
        {Option::turbine, "--turbine", Q::turbines, G::turbine, K::path, "FILE", "", none, none,
         LowEnd::in, Numbers::any,
         [](R& r, const V& v) {
             // Appended and not assigned: the paths keep the order given, which is what pairs the
             // second --turbine with the second --map when there is one for each.
             r.turbine.given = true;
             r.turbine.mapPaths.push_back(v.text);
         },
         "a turbine map, once for every --map or once per --map in the same order: CSV with "
         "the columns curve (flow, or speed RPM), expansion_ratio, corrected_flow_lb_min (or "
         "corrected_flow_kg_s) and perhaps efficiency_pct, one point a row, and a line "
         "\"# reference: T UNIT, P UNIT\"; a wastegate then passes what the wheel does not",
         nullptr, needs(oneOf({Option::afr}, exhaustIsAirAndFuel))},
        {Option::turbineReference, "--turbine-reference", Q::turbineReference, G::turbine, K::text,
         "\"T UNIT, P UNIT\"", "", none, none, LowEnd::in, Numbers::any,
         [](R& r, const V& v) {
             // The flag matters because a turbine map has no default reference: without it, code
             // reading a file that states none could not tell unset fields from given ones.
             r.turbine.defaults.hasReference = true;
             parseReference(v.text, r.turbine.defaults.referenceRankine,
                            r.turbine.defaults.referencePsia);
         },
         "reference of the turbine map's corrected flow where the file states none (there is "
         "no default)",
         [](const std::string& text) {
             // Runs the same parser as the function above, into two locals that are thrown away,
             // so that a text can be judged without touching a request. Only the reason is
             // returned, "" when the text reads.
             double rankine, psia;
             return parseReference(text, rankine, psia);
         },
         needs(oneOf({Option::turbine}))},
        {Option::turbineFlowUnit, "--turbine-flow-unit", Q::turbineFlowUnit, G::turbine, K::choice,
         "lb_min|kg_s", "", none, none, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.turbine.defaults.flowInKgPerS = v.text == "kg_s"; },
         "flow unit of digitizer turbine files (default lb_min)", nullptr,
         needs(oneOf({Option::turbine}))},
        {Option::vane, "--vane", Q::vane, G::turbine, K::text, "CURVE|solve", "", none, none,
         LowEnd::in, Numbers::any,
         [](R& r, const V& v) {
             // The position goes to two places: the whole curve for the run over speeds, and a
             // single position into the defaults used when the turbine's file is read.
             TurbineFileDefaults& d = r.turbine.defaults;
             parseCurve(v.text, r.turbine.vane);
             d.hasVane = true;
             // front() needs at least one point, so this counts on the text having passed the
             // check below. For a schedule it takes the position of the first point.
             d.vane = r.turbine.vane.points.front().second;
             // One position needs only its own part of the table; a schedule moves between
             // positions, so the others are needed too.
             d.everyVane = !r.turbine.vane.isConstant();
         },
         "the vane position of a variable-vane turbine's table, as the table numbers it: one "
         "of its positions, or between two (read straight between them), or a schedule over "
         "rpm; or \"solve\": at each speed the position at which the turbine, its wastegate "
         "shut, drives the asked boost (column vane)",
         [](const std::string& text) -> std::string {
             // Parsed into a local curve and dropped; only the reason is kept, with a hint of the
             // three accepted forms added. The limits of the position are not tested here, because
             // they depend on the turbine's table.
             Curve curve;
             const std::string why = parseCurve(text, curve);
             return why.empty() ? "" : why + "; give a position, RPM:POSITION points or solve";
         },
         needs(oneOf({Option::turbine})), words(solvedVaneWord, vaneSolved)},
        {Option::egtF, "--egt-f", Q::egt, G::turbine, K::curve, "CURVE", "F", fahrenheit(coldestC),
         hottestExhaustF, LowEnd::out, Numbers::any,
         [](R& r, const V& v) { r.turbine.inletF = v.curve; },
         built("turbine inlet (exhaust gas) temperature; above the ambient air's (default " +
               number(defaultTurbineInletF) + " F)"),
         nullptr, needs(oneOf({Option::turbineEff, Option::turbine}))},
        {Option::egtC, "--egt-c", Q::egt, G::turbine, K::curve, "CURVE", "C", coldestC,
         (hottestExhaustF - fahrenheitAtZeroCelsius) * fiveNinths, LowEnd::out, Numbers::any,
         [](R& r, const V& v) {
             r.turbine.inletF = v.curve;
             // The request holds the temperatures in Fahrenheit, so each point's second value is
             // converted and its speed left alone: 900 C becomes 1652 F. The row's limits are in
             // Celsius, so they apply to the value as typed.
             for (auto& point : r.turbine.inletF.points)
                 point.second = fahrenheit(point.second);
         },
         built("the same in Celsius (default " +
               fixedNumber((defaultTurbineInletF - fahrenheitAtZeroCelsius) * fiveNinths, 1) +
               " C)"),
         nullptr, needs(oneOf({Option::turbineEff, Option::turbine}))},
        {Option::backPsi, "--back-psi", Q::backPressure, G::turbine, K::number, "X", "psi", 0,
         highestLossPsi, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.turbine.backPsi = v.number; },
         "exhaust pressure after the turbine, above the ambient (default 0)", nullptr,
         needs(oneOf({Option::turbineEff, Option::turbine}))},
        {Option::backBar, "--back-bar", Q::backPressure, G::turbine, K::number, "X", "bar", 0,
         highestLossPsi / psiPerBar, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.turbine.backPsi = v.number * psiPerBar; }, "the same in bar",
         nullptr, needs(oneOf({Option::turbineEff, Option::turbine}))},

        {Option::map, "--map", Q::maps, G::maps, K::path, "FILE", "", none, none, LowEnd::in,
         Numbers::any, [](R& r, const V& v) { r.mapPaths.push_back(v.text); },
         built(
             "a compressor map, up to " + std::to_string(mostMaps) +
             " times to compare them: CSV with the columns curve, "
             "corrected_flow_lb_min (or corrected_flow_kg_s) and pressure_ratio, one point a row; "
             "curves surge, choke, eff PERCENT (closed islands) and speed RPM; a plot digitizer's "
             "\"export all datasets\" CSV; or a test bench's table (NC or RPM, WC, PRC, ETAC)")},
        {Option::mapFlowUnit, "--map-flow-unit", Q::mapFlowUnit, G::maps, K::choice, "lb_min|kg_s",
         "", none, none, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.mapDefaults.flowInKgPerS = v.text == "kg_s"; },
         "flow unit of digitizer files (default lb_min)", nullptr, needs(oneOf({Option::map}))},
        {Option::mapReference, "--map-reference", Q::mapReference, G::maps, K::text,
         "\"T UNIT, P UNIT\"", "", none, none, LowEnd::in, Numbers::any,
         [](R& r, const V& v) {
             // The flag set with it tells a reference given by hand from the default one, even
             // when the two happen to have the same numbers.
             parseReference(v.text, r.mapDefaults.referenceRankine, r.mapDefaults.referencePsia);
             r.mapDefaults.hasReference = true;
         },
         built("reference of corrected flow for files that state none (default \"" +
               number(referenceRankine) + " R, " + number(referencePsia) +
               " psia\"); a file states its own in a line \"# reference: 298 K, 1 bar\""),
         [](const std::string& text) {
             double rankine, psia;
             return parseReference(text, rankine, psia);
         },
         needs(oneOf({Option::map}))},
        {Option::speedLine, "--speed-line", Q::speedLine, G::maps, K::number, "RPM", "rpm", 0,
         highestMapSpeedRpm, LowEnd::out, Numbers::any,
         [](R& r, const V& v) { r.speedLineRpm = v.number; },
         "print one speed line of the --map or --turbine given, from its surge end to its "
         "choke end (a turbine's over its measured ratios), as the rows read the map: no engine "
         "options"},
        {Option::rankCsv, "--rank-csv", Q::rankCsv, G::maps, K::path, "FILE", "", none, none,
         LowEnd::in, Numbers::any, [](R& r, const V& v) { r.rankCsvPath = v.text; },
         "the maps' ranking as CSV", nullptr, needs(oneOf({Option::map}))},

        {Option::log, "--log", Q::log, G::logs, K::path, "FILE", "", none, none, LowEnd::in,
         Numbers::any, [](R& r, const V& v) { r.log.path = v.text; },
         "an engine log (CSV, semicolons or tabs): its full-throttle, boosted rows become "
         "measured points beside the calculated ones, on the map and in a table block; "
         "channels are found by name (see the manual)"},
        {Option::logColumn, "--log-column", Q::logColumn, G::logs, K::text, "KIND=NAME[:UNIT]", "",
         none, none, LowEnd::in, Numbers::any,
         [](R& r, const V& v) {
             // Parsed into a fresh pick and then appended, so that each --log-column adds a
             // channel and none of an earlier pick's fields carry over.
             LogColumnPick pick;
             parseLogColumnPick(v.text, pick);
             r.log.picks.push_back(pick);
         },
         logColumnHelp(),
         [](const std::string& text) {
             LogColumnPick pick;
             return parseLogColumnPick(text, pick);
         },
         needs(oneOf({Option::log}))},
        {Option::logWot, "--log-wot", Q::logWot, G::logs, K::number, "PCT", "%", 0, 100, LowEnd::in,
         Numbers::any, [](R& r, const V& v) { r.log.wotPct = v.number; },
         "full throttle: the throttle (else the pedal) at least this (default 90)", nullptr,
         needs(oneOf({Option::log}))},
        {Option::logTime, "--log-time", Q::logTime, G::logs, K::text, "FROM:TO", "s", none, none,
         LowEnd::in, Numbers::any,
         [](R& r, const V& v) {
             // The window is marked as asked for apart from its ends, so no value of FROM or TO
             // has to stand for "no window".
             r.log.timeWindow = true;
             parseTimeWindow(v.text, r.log.fromS, r.log.toS);
         },
         "only the rows from FROM to TO seconds of the log's time: one pull of a long log",
         [](const std::string& text) {
             double from, to;
             return parseTimeWindow(text, from, to);
         },
         needs(oneOf({Option::log}))},
        {Option::logSteady, "--log-steady", Q::logSteady, G::logs, K::number, "PCT_PER_S", "%/s", 0,
         highestThrottleRatePctPerS, LowEnd::out, Numbers::any,
         [](R& r, const V& v) { r.log.steadyPctPerS = v.number; },
         "leave out the rows where the throttle (or pedal) moved faster than this since the row "
         "before, by the log's time: the transients of a pull (off when left out)",
         nullptr, needs(oneOf({Option::log}))},
        {Option::logMinHits, "--log-min-hits", Q::logMinHits, G::logs, K::number, "N", "", 1,
         mostLogMinHits, LowEnd::in, Numbers::whole,
         [](R& r, const V& v) { r.log.minHits = size_t(v.number); },
         "a speed's averaged point needs this many rows (default 1)", nullptr,
         needs(oneOf({Option::log}))},
        {Option::logTable, "--log-table", Q::logTable, G::logs, K::path, "FILE", "", none, none,
         LowEnd::in, Numbers::any, [](R& r, const V& v) { r.log.tablePath = v.text; },
         "write the whole log as read, by itself (no engine, no map): a time column in seconds "
         "and a column a channel in its unit after the format's scaling, markers as rows of "
         "their own",
         nullptr, needs(oneOf({Option::log}))},
        {Option::logCsv, "--log-csv", Q::logCsv, G::logs, K::path, "FILE", "", none, none,
         LowEnd::in, Numbers::any, [](R& r, const V& v) { r.log.csvPath = v.text; },
         "the measured points as CSV, one a used row, in the log's order", nullptr,
         needs(oneOf({Option::log}))},

        {Option::inertia, "--inertia", Q::inertia, G::spool, K::number, "KG_M2", "kg m2",
         smallestInertiaKgM2, largestInertiaKgM2, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.spool.inertiaKgM2 = v.number; },
         "the rotor's polar moment of inertia, compressor and turbine wheels and shaft (1e-5 to "
         "1e-4 for car turbos); default: the compressor table's \"Polar inertia\"",
         nullptr, needs(oneOf({Option::spoolAt, Option::ramp}))},
        {Option::spoolAt, "--spool-at", Q::spoolRun, G::spool, K::number, "RPM", "rpm", 0,
         highestRpm, LowEnd::out, Numbers::any, [](R& r, const V& v) { r.spool.atRpm = v.number; },
         "the boost in time after full throttle at this engine speed, held (a dyno's load "
         "step)",
         nullptr, spoolRunNeeds()},
        {Option::ramp, "--ramp", Q::spoolRun, G::spool, K::text, "FROM:TO:RATE", "", none, none,
         LowEnd::in, Numbers::any,
         [](R& r, const V& v) {
             // Tells the rising run from the held one of --spool-at: both set the same quantity,
             // but --spool-at fills only atRpm and leaves this flag alone.
             r.spool.ramp = true;
             parseRamp(v.text, r.spool.fromRpm, r.spool.toRpm, r.spool.rpmPerS);
         },
         "the boost in time with full throttle from FROM rpm, the engine rising to TO rpm at "
         "RATE rpm/s (a dyno's sweep, a gear pull)",
         [](const std::string& text) -> std::string {
             double from, to, rate;
             // The form of the text is settled first: the three numbers may be compared only once
             // parseRamp has returned no reason.
             const std::string why = parseRamp(text, from, to, rate);
             if (!why.empty())
                 return why;
             // Written as "not at most" rather than "above", so that a NaN, for which each
             // comparison is false, would be refused too. A ramp of 2000:35000:500 is refused here
             // for its TO.
             if (!(to <= highestRpm))
                 return "TO must be at most " + number(highestRpm) + " rpm";
             if (!(rate <= highestRampRpmPerS))
                 return "RATE must be at most " + number(highestRampRpmPerS) + " rpm/s";
             return "";
         },
         spoolRunNeeds()},
        {Option::spoolStepMs, "--spool-step-ms", Q::spoolStep, G::spool, K::number, "X", "ms", 0,
         longestSpoolStepMs, LowEnd::out, Numbers::any,
         [](R& r, const V& v) { r.spool.stepMs = v.number; },
         built("the spool run's time step (default " + number(defaultSpoolStepMs) + " ms)"),
         nullptr, needs(oneOf({Option::spoolAt, Option::ramp}))},
        {Option::chargeVolume, "--charge-volume", Q::chargeVolume, G::spool, K::number, "L", "L",
         smallestChargeVolumeL, largestVolumeL, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.spool.chargeVolumeL = v.number; },
         built("the charge air's volume from compressor to valves (default " +
               number(defaultChargeVolumes) + " times the displacement)"),
         nullptr, needs(oneOf({Option::spoolAt, Option::ramp}))},
        {Option::exhaustVolume, "--exhaust-volume", Q::exhaustVolume, G::spool, K::number, "L", "L",
         smallestExhaustVolumeL, largestVolumeL, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.spool.exhaustVolumeL = v.number; },
         built("the exhaust manifold's volume from valves to turbine (default " +
               number(defaultExhaustVolumes) + " times the displacement)"),
         nullptr, needs(oneOf({Option::spoolAt, Option::ramp}))},
        {Option::frictionW, "--friction-w", Q::friction, G::spool, K::number, "X", "W", 0,
         largestFrictionW, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.spool.frictionW = v.number; },
         "the bearings' friction at the compressor map's top speed, falling with the square of "
         "the speed (default 0: a gas stand's turbine efficiency includes the bearings)",
         nullptr, needs(oneOf({Option::spoolAt, Option::ramp}))},
        {Option::gateSpringPsi, "--gate-spring-psi", Q::gateSpring, G::spool, K::number, "X", "psi",
         0, largestGateSpringPsi, LowEnd::out, Numbers::any,
         [](R& r, const V& v) { r.spool.gateSpringPsi = v.number; },
         built("a spring-only wastegate instead of an ideal boost controller: it starts to open at "
               "this boost (at the compressor outlet) and passes all the exhaust " +
               number(gateStrokePsi) + " psi above it"),
         nullptr, needs(oneOf({Option::spoolAt, Option::ramp}))},
        {Option::exhaustWallKg, "--exhaust-wall-kg", Q::exhaustWall, G::spool, K::number, "X", "kg",
         0, largestWallKg, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.spool.exhaustWallKg = v.number; },
         built("the mass of the metal between the valves and the turbine's wheel (manifold and "
               "turbine housing), which the exhaust heats; 0: none (default " +
               number(wallKgPerLitre) + " kg a litre of displacement)"),
         nullptr, needs(oneOf({Option::spoolAt, Option::ramp}))},
        {Option::spoolFromPsi, "--spool-from-psi", Q::spoolFrom, G::spool, K::number, "X", "psi",
         lowestFromPsi, highestFromPsi, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.spool.fromPsi = v.number; },
         "the manifold's gauge pressure before the step, a part-open throttle holding it "
         "(negative for vacuum), the shaft where the turbine's power meets the compressor's; "
         "the throttle opens fully at t = 0 (default: the manifold at ambient, the compressor "
         "making the intercooler's loss)",
         nullptr, needs(oneOf({Option::spoolAt, Option::ramp}))},
        {Option::spoolFromEgtF, "--spool-from-egt-f", Q::spoolFromEgt, G::spool, K::number, "X",
         "F", fahrenheit(coldestC), hottestExhaustF, LowEnd::out, Numbers::any,
         [](R& r, const V& v) { r.spool.fromExhaustF = v.number; },
         "the exhaust's temperature before the step: the wall starts at its steady temperature "
         "for it (default: the exhaust's at full load)",
         nullptr, needs(oneOf({Option::spoolAt, Option::ramp}))},
        {Option::spoolFromEgtC, "--spool-from-egt-c", Q::spoolFromEgt, G::spool, K::number, "X",
         "C", coldestC, (hottestExhaustF - fahrenheitAtZeroCelsius) * fiveNinths, LowEnd::out,
         Numbers::any, [](R& r, const V& v) { r.spool.fromExhaustF = fahrenheit(v.number); },
         "the same in Celsius", nullptr, needs(oneOf({Option::spoolAt, Option::ramp}))},
        {Option::vaneRate, "--vane-rate", Q::vaneRate, G::spool, K::number, "X", "1/s",
         slowestVaneTravel, fastestVaneTravel, LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.spool.vaneTravelPerS = v.number; },
         built("with --vane solve, the vanes move in time: from their most closed position the "
               "controller opens them to hold the asked boost, at most this many full travels a "
               "second, the wastegate only once they are fully open (default " +
               number(defaultVaneTravelPerS) + ")"),
         nullptr, needs(oneOf({Option::spoolAt, Option::ramp}))},
        {Option::spoolCsv, "--spool-csv", Q::spoolCsv, G::spool, K::path, "FILE", "", none, none,
         LowEnd::in, Numbers::any, [](R& r, const V& v) { r.spool.csvPath = v.text; },
         "the spool run as CSV, one row a time step", nullptr,
         needs(oneOf({Option::spoolAt, Option::ramp}))},

        {Option::options, "--options", Q::optionsFile, G::output, K::path, "FILE", "", none, none,
         LowEnd::in, Numbers::any, [](R&, const V&) {},
         "also read options from FILE, a saved match: these options in a text file (read "
         "before the others; it names no other options file)"},
        {Option::all, "--all", Q::columns, G::output, K::none, "", "", none, none, LowEnd::in,
         Numbers::any, [](R& r, const V&) { r.allColumns = true; }, "the table with every column"},
        {Option::units, "--units", Q::units, G::output, K::choice, "us|metric", "", none, none,
         LowEnd::in, Numbers::any,
         [](R& r, const V& v) { r.units = v.text == "metric" ? Units::metric : Units::us; },
         "units of the table and the pictures: us (default: psi, F, lb/min, hp) or metric (bar "
         "of 100 kPa, C, kg/min, corrected flow in kg/s, kW)"},
        {Option::overlay, "--overlay", Q::overlay, G::output, K::none, "", "", none, none,
         LowEnd::in, Numbers::any, [](R& r, const V&) { r.overlay = true; },
         "with several maps, draw them on one chart, each map's outline and operating line in "
         "a colour of its own, with a legend (side by side otherwise)",
         nullptr, needs(oneOf({Option::map}))},
        {Option::surgeMargin, "--surge-margin", Q::surgeMargin, G::output, K::number, "PCT", "%", 0,
         100, LowEnd::out, Numbers::any, [](R& r, const V& v) { r.surgeMarginPct = v.number; },
         "on each map's chart, a line where the surge margin is PCT: the flow PCT percent "
         "above the surge line's at the same pressure ratio",
         nullptr, needs(oneOf({Option::map}))},
        {Option::csv, "--csv", Q::format, G::output, K::none, "", "", none, none, LowEnd::in,
         Numbers::any, [](R& r, const V&) { r.format = OutputFormat::csv; },
         "every column as comma-separated values (RFC 4180)"},
        {Option::json, "--json", Q::format, G::output, K::none, "", "", none, none, LowEnd::in,
         Numbers::any, [](R& r, const V&) { r.format = OutputFormat::json; },
         "every column, a JSON array with one object per row"},
        {Option::svg, "--svg", Q::svg, G::output, K::path, "FILE", "", none, none, LowEnd::in,
         Numbers::any, [](R& r, const V& v) { r.svgPath = v.text; },
         "also plot pressure ratio against corrected flow, on the map when given (maps side by "
         "side)"},
        {Option::png, "--png", Q::png, G::output, K::path, "FILE", "", none, none, LowEnd::in,
         Numbers::any, [](R& r, const V& v) { r.pngPath = v.text; }, "the same picture as PNG"},
        {Option::size, "--size", Q::pictureSize, G::output, K::text, "WxH", "", none, none,
         LowEnd::in, Numbers::any,
         [](R& r, const V& v) { parsePictureSize(v.text, r.pictureWidth, r.pictureHeight); },
         built("the picture's size in pixels, its charts sharing it (default 800x600 for each "
               "chart; at most " +
               number(largestPictureSide) +
               " a side): each chart laid out for its share, its texts keeping their size"),
         [](const std::string& text) {
             // The size goes into two locals and is dropped; the request's width and height are
             // written only by the function above.
             double w, h;
             return parsePictureSize(text, w, h);
         },
         needs(oneOf({Option::svg, Option::png}))},
        {Option::help, "--help", Q::help, G::output, K::none, "", "", none, none, LowEnd::in,
         Numbers::any, [](R& r, const V&) { r.help = true; }, "this text"},
        {Option::version, "--version", Q::version, G::output, K::none, "", "", none, none,
         LowEnd::in, Numbers::any, [](R& r, const V&) { r.version = true; }, "the version"},
    };
}
} // namespace

// Made at first use, so that tables of other files' statics may read them.
const std::vector<QuantityEntry>& quantityTable() {
    // A static inside a function is made when control first reaches it, and C++ lets just one
    // thread make it while others wait. A static at file level could still be empty when another
    // file's start-up code asked for it.
    static const std::vector<QuantityEntry> quantities = makeQuantities();
    return quantities;
}

// The vector is const and never grows after it is made, so the addresses of its rows hold for the
// rest of the run. findOption stores such addresses, and optionEntry returns references to them.
const std::vector<OptionEntry>& optionTable() {
    static const std::vector<OptionEntry> options = makeOptions();
    return options;
}

// Scans the table, which is cheap enough for messages and help; looking up typed words goes
// through the index in findOption instead.
const OptionEntry& optionEntry(Option option) {
    for (const OptionEntry& entry : optionTable())
        if (entry.option == option)
            return entry;
    // Reached only for an Option without a row. The function returns a reference and so must name
    // some row: it is the first, --cc. A new Option therefore needs its row in makeOptions, or its
    // name and range would be those of --cc.
    return optionTable().front();
}

// Words a need for a message. With every set, the power target's reads "needs --afr and --bsfc"; a
// oneOf reads "needs --spool-at or --ramp"; a reason follows a colon, as in "needs --afr: the
// exhaust is the air and its fuel". The word of a forWord need is not mentioned, so a caller that
// wants it has to add it.
std::string needText(const OptionNeed& need) {
    std::string names;
    for (size_t i = 0; i < need.options.size(); ++i)
        names += (i == 0       ? ""
                  : need.every ? " and "
                               : " or ") +
                 std::string(optionName(need.options[i]));
    // Looks at the first character of the reason: an empty one adds nothing, not even the colon.
    return "needs " + names + (*need.why ? std::string(": ") + need.why : "");
}

// The match is exact, case included: "log" is found for --ve, "Log" is not. The pointer leads into
// the entry passed in, so it lives as long as that entry does, which for a row of the table is the
// whole run.
const OptionWord* wordOf(const OptionEntry& entry, const std::string& text) {
    for (const OptionWord& word : entry.words)
        if (text == word.word)
            return &word;
    // Also the answer for the rows that have no words, whose list is empty. It means that the text
    // is an ordinary value and not that it is wrong.
    return nullptr;
}

const char* optionName(Option option) {
    return optionEntry(option).name;
}

// Wants the spelling with its dashes and without a joined value: "--csv" is found, while "csv" and
// "--csv=false" are not. "-h" is not found either, as the table has only --help. A null answer
// means that no option has that name.
const OptionEntry* findOption(const std::string& name) {
    // Looked up for every word of every request, so by name once.
    static const std::unordered_map<std::string, const OptionEntry*> byName = [] {
        // The map keeps pointers to the rows and not copies, which works because optionTable()
        // returns the same unchanging vector each time.
        std::unordered_map<std::string, const OptionEntry*> names;
        for (const OptionEntry& entry : optionTable())
            names.emplace(entry.name, &entry); // the first of a name, as a scan finds it
        return names;
    }();
    // find() leaves the index as it is when a name is unknown; operator[] would add an entry and
    // does not compile on a const map.
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

// Gives the different spellings of one quantity in table order: displacement gives --cc, --ci and
// --cf. The list is empty for a quantity that no row sets.
std::vector<Option> optionsOf(Quantity quantity) {
    std::vector<Option> out;
    for (const OptionEntry& entry : optionTable())
        if (entry.quantity == quantity)
            out.push_back(entry.option);
    return out;
}

// Words a row's range in the option's own unit. --psi reads "from 0 to 150 psi", --rpm "above 0
// and at most 30000 rpm", --turbos "a whole number from 1 to 8". "" means that the row has no
// numeric range, as for files, choices, flags and texts.
std::string rangeText(const OptionEntry& entry) {
    if (std::isnan(entry.low))
        return "";
    // The space belongs to the unit, so that a range without one, such as that of --ratio, does
    // not end in a blank.
    const std::string unit = *entry.unit ? std::string(" ") + entry.unit : "";
    const std::string low = formatNumber(entry.low), high = formatNumber(entry.high);
    // Tested before the low end, so this wording always counts the low end in. That fits the two
    // whole-number rows, --turbos and --log-min-hits, which both include it; one that left it out
    // would need a wording of its own.
    if (entry.numbers == Numbers::whole)
        return "a whole number from " + low + " to " + high + unit;
    // For rows where the low end itself is refused: a displacement of 0 is out, while the high end
    // is always allowed.
    if (entry.lowEnd == LowEnd::out)
        return "above " + low + " and at most " + high + unit;
    return "from " + low + " to " + high + unit;
}
