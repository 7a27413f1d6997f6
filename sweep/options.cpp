/*
 * Turns the arguments of brenvik-sweep into a SweepRequest, or into an error text for the first
 * fault found. parseArguments has CLI11 split the words, lists the options in the order given and
 * checks them against the quantities table, which allows one option for each quantity. readValues
 * then converts the values, readMaps loads the map files, and checkTogether compares values that
 * depend on each other. The order matters: a stage relies on what the ones before it stored, and
 * an error ends the run. inputsAt turns the request into the model's inputs at one speed.
 */
#include "options.h"

#include "boost.h"
#include "map_file.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <map>
#include <sstream>

namespace {

// The message in parseSpeeds spells this limit out as text, so the two have to change together.
const size_t maxRows = 10000;
// A bar counts as 14.7 psi here, as in pressure::setBar, so a loss of 0.1 bar is 1.47 psi.
const double psiPerBar = 14.7;
const double psiPerInHg = 0.4911541;
const double kpaPerPsi = 6.894757;
const double feetPerMetre = 1 / 0.3048;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// --csv and --json are flags without a text to quote; other options show theirs, as in --rpm
// "abc": not a number.
std::string badValue(const std::string& option, const std::string& text, const std::string& why) {
    if (option == "--csv" || option == "--json")
        return option + ": " + why;
    return option + " " + quoted(text) + ": " + why;
}

// Options that give one quantity, in one of its units.
struct Quantity {
    // Serves both as the wording in messages and as the key that quantityNamed looks up, so
    // renaming a row means changing the callers too.
    const char* name;
    std::vector<const char*> options;
    bool required;
};

// Options in one row exclude each other. parseArguments registers them with the parser from here,
// but a new option also needs its own branch in readValues or readMaps to have an effect. --map is
// not listed because it may be repeated.
const std::vector<Quantity> quantities = {
    {"displacement", {"--cc", "--ci", "--cf"}, true},
    {"engine speed", {"--rpm"}, true},
    {"volumetric efficiency", {"--ve"}, true},
    {"boost", {"--psi", "--bar", "--ratio", "--target-hp", "--target-kw"}, true},
    {"air temperature", {"--temp-f", "--temp-c"}, true},
    {"compressor efficiency", {"--turbo-eff"}, true},
    {"intercooler efficiency", {"--inter-eff"}, false},
    {"intercooler pressure loss", {"--drop-psi", "--drop-bar"}, false},
    {"ambient pressure",
     {"--baro-psi", "--baro-inhg", "--baro-kpa", "--altitude-ft", "--altitude-m"},
     false},
    {"compressor inlet loss", {"--inlet-loss-psi", "--inlet-loss-bar"}, false},
    {"number of turbos", {"--turbos"}, false},
    {"air-fuel ratio", {"--afr"}, false},
    {"brake specific fuel consumption", {"--bsfc"}, false},
    {"output format", {"--csv", "--json"}, false},
    {"SVG file", {"--svg"}, false},
    {"PNG file", {"--png"}, false},
    {"ranking CSV file", {"--rank-csv"}, false},
    {"map flow unit", {"--map-flow-unit"}, false},
    {"map reference", {"--map-reference"}, false},
};

// A name that is not in the table yields the first row, the displacement, so callers must spell
// the name exactly as the table does.
const Quantity& quantityNamed(const std::string& name) {
    for (const Quantity& q : quantities)
        if (name == q.name)
            return q;
    return quantities.front();
}

// What the user gave: each option's text, in the order given.
struct Given {
    std::vector<std::pair<std::string, std::string>> options;

    // Gives the first option that belongs to the quantity, or null when none was given. The
    // pointer leads into options and holds only while that list is unchanged.
    const std::pair<std::string, std::string>* of(const Quantity& q) const {
        for (const auto& given : options)
            for (const char* o : q.options)
                if (given.first == o)
                    return &given;
        return nullptr;
    }
};

// --rpm N or --rpm FROM:TO:STEP.
std::string parseSpeeds(const std::string& text, std::vector<double>& speeds) {
    const size_t first = text.find(':');
    if (first == std::string::npos) {
        double rpm;
        if (!parseNumber(text, rpm))
            return badValue("--rpm", text, "not a number");
        speeds = {rpm};
    } else {
        // Exactly two colons make a range: a missing second one or a third one is refused.
        const size_t second = text.find(':', first + 1);
        if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
            return badValue("--rpm", text, "a range is FROM:TO:STEP");
        double from, to, step;
        if (!parseNumber(text.substr(0, first), from) ||
            !parseNumber(text.substr(first + 1, second - first - 1), to) ||
            !parseNumber(text.substr(second + 1), step))
            return badValue("--rpm", text, "not a range of numbers FROM:TO:STEP");
        if (step <= 0)
            return badValue("--rpm", text, "the step must be above 0");
        if (from > to)
            return badValue("--rpm", text, "FROM is above TO");
        // Up to and including TO, allowing for rounding in decimal steps.
        const double count = std::floor((to - from) / step * (1 + 1e-12)) + 1;
        // 1000:6000:500 counts 10 steps plus 1, so 11 speeds; 1000:1250:100 counts 3 and ends at
        // 1200. The comparison is made in double, before the conversion to size_t, so a huge count
        // is refused rather than overflowing.
        if (count > double(maxRows))
            return badValue("--rpm", text, "more than 10000 rows");
        speeds.clear();
        // Each speed is computed from its index, since adding the step again and again would let
        // rounding errors build up.
        for (size_t i = 0; i < size_t(count); ++i)
            speeds.push_back(from + double(i) * step);
    }
    // Stands after both forms, so a single speed and a range starting at 0 or below are refused
    // alike.
    for (double rpm : speeds)
        if (rpm <= 0)
            return badValue("--rpm", text, "the engine speed must be above 0");
    return "";
}

// As in the other helpers here, an empty string means success and the value comes back through the
// reference.
std::string number(const std::string& option, const std::string& text, double& value) {
    return parseNumber(text, value) ? "" : badValue(option, text, "not a number");
}

std::string curve(const std::string& option, const std::string& text, Curve& c) {
    const std::string why = parseCurve(text, c);
    return why.empty() ? "" : badValue(option, text, why);
}

// Every point of the curve lies in the range, so every speed between them does too.
std::string curveInRange(const std::string& option, const std::string& text, const Curve& c,
                         double low, bool lowIncluded, double high, const std::string& range) {
    for (const auto& point : c.points) {
        const double v = point.second;
        // Written as a negated "inside" test so that NaN, which fails every comparison, is refused
        // as well. The range argument is only wording for the message and has to agree with the
        // limits passed in.
        if (!((lowIncluded ? v >= low : v > low) && v <= high))
            return badValue(option, text, "must be in " + range);
    }
    return "";
}

// Reads each given quantity; stops at the first fault.
std::string readValues(const Given& given, SweepRequest& r, double& targetValue) {
    // Goes through the options in the order given, so the fault reported is the earliest one on
    // the command line.
    for (const auto& [option, text] : given.options) {
        std::string error;
        if (option == "--cc" || option == "--ci" || option == "--cf") {
            r.displacementUnit = option == "--cc"   ? DisplacementUnit::cc
                                 : option == "--ci" ? DisplacementUnit::ci
                                                    : DisplacementUnit::cf;
            // The value stays in the unit given. The limit is tested only if the number was read,
            // which keeps "not a number" from being replaced by a second message.
            error = number(option, text, r.displacement);
            if (error.empty() && r.displacement <= 0)
                error = badValue(option, text, "the displacement must be above 0");
        } else if (option == "--rpm") {
            error = parseSpeeds(text, r.speeds);
        } else if (option == "--ve") {
            error = curve(option, text, r.volEff);
            if (error.empty())
                error = curveInRange(option, text, r.volEff, 0, false, 200, "(0, 200] percent");
        } else if (option == "--psi" || option == "--bar" || option == "--ratio") {
            r.boostUnit = option == "--psi"   ? BoostUnit::psi
                          : option == "--bar" ? BoostUnit::bar
                                              : BoostUnit::ratio;
            error = curve(option, text, r.boost);
            // No boost is 0 in psi or bar and 1 as a ratio, so the limit differs by unit while one
            // message serves all three.
            if (error.empty())
                for (const auto& point : r.boost.points)
                    if (option == "--ratio" ? !(point.second >= 1) : !(point.second >= 0))
                        error = badValue(option, text, "the pressure ratio is below 1");
        } else if (option == "--target-hp" || option == "--target-kw") {
            r.target = true;
            error = number(option, text, targetValue);
            if (error.empty() && !(targetValue > 0))
                error = badValue(option, text, "the power target must be above 0");
            // Held in horsepower whichever option gave it: 300 kW becomes about 402.3 hp.
            r.targetHp = option == "--target-hp" ? targetValue : targetValue / kwPerHp;
        } else if (option == "--temp-f" || option == "--temp-c") {
            r.airTempUnit = option == "--temp-f" ? TemperatureUnit::f : TemperatureUnit::c;
            error = number(option, text, r.airTemp);
            temp air{};
            if (option == "--temp-f")
                air.setF(r.airTemp);
            else
                air.setC(r.airTemp);
            // The temp record supplies the absolute value for either unit; with its offset of 460,
            // -460 F gives 0 R and is refused.
            if (error.empty() && !(air.r > 0))
                error = badValue(option, text, "at or below absolute zero");
        } else if (option == "--turbo-eff" && text == "map") {
            // The word map has to be caught before the general branch, which would try to read it
            // as a curve. The placeholder point leaves inputsAt a curve that is not empty.
            r.turboEffFromMap = true;
            r.turboEff.points = {{0, 0}}; // read from the map at each point
        } else if (option == "--turbo-eff") {
            error = curve(option, text, r.turboEff);
            if (error.empty())
                error = curveInRange(option, text, r.turboEff, 0, false, 100, "(0, 100] percent");
        } else if (option == "--inter-eff") {
            error = curve(option, text, r.interEff);
            // Unlike the other efficiencies, 0 is allowed here.
            if (error.empty())
                error = curveInRange(option, text, r.interEff, 0, true, 100,
                                     "[0, 100] percent (0: no intercooler)");
        } else if (option == "--drop-psi" || option == "--drop-bar") {
            // Kept in its own unit; checkTogether converts it to psi for comparison.
            r.dropUnit = option == "--drop-psi" ? PressureUnit::psi : PressureUnit::bar;
            error = number(option, text, r.drop);
            if (error.empty() && r.drop < 0)
                error = badValue(option, text, "a pressure loss cannot be negative");
        } else if (option == "--baro-psi" || option == "--baro-inhg" || option == "--baro-kpa") {
            double v = 0;
            error = number(option, text, v);
            // Stored in psi absolute from whichever unit was given: 29.92 inHg gives about 14.695
            // psi.
            r.ambientPsia = option == "--baro-psi"    ? v
                            : option == "--baro-inhg" ? v * psiPerInHg
                                                      : v / kpaPerPsi;
            if (error.empty() && !(v > 0))
                error = badValue(option, text, "the ambient pressure must be above 0");
        } else if (option == "--altitude-ft" || option == "--altitude-m") {
            double v = 0;
            error = number(option, text, v);
            const double feet = option == "--altitude-ft" ? v : v * feetPerMetre;
            // The limits are in feet for both options, so a height in metres is converted first:
            // 18288 m is the 60000 ft limit.
            if (error.empty() && !(feet >= -2000 && feet <= 60000))
                error = badValue(option, text, "the altitude must be from -2000 to 60000 ft");
            r.ambientPsia = pressureAtAltitudeFt(feet);
        } else if (option == "--inlet-loss-psi" || option == "--inlet-loss-bar") {
            // Stored in psi at once, unlike the intercooler loss, so that it compares directly
            // with ambientPsia.
            error = number(option, text, r.inletLossPsi);
            if (option == "--inlet-loss-bar")
                r.inletLossPsi *= psiPerBar;
            if (error.empty() && r.inletLossPsi < 0)
                error = badValue(option, text, "a pressure loss cannot be negative");
        } else if (option == "--turbos") {
            double v = 0;
            error = number(option, text, v);
            // Equality with its own floor lets 2 and 2.0 through and refuses 2.5.
            if (error.empty() && !(v >= 1 && v <= 8 && v == std::floor(v)))
                error = badValue(option, text, "the number of turbos is a whole number 1 to 8");
            r.turbos = int(v);
        } else if (option == "--afr" || option == "--bsfc") {
            double& v = option == "--afr" ? r.afr : r.bsfc;
            error = number(option, text, v);
            if (error.empty() && !(v > 0))
                error = badValue(option, text, "must be above 0");
        } else if (option == "--csv" || option == "--json") {
            r.format = option == "--csv" ? OutputFormat::csv : OutputFormat::json;
        } else if (option == "--svg" || option == "--png" || option == "--rank-csv") {
            (option == "--svg" ? r.svgPath : option == "--png" ? r.pngPath : r.rankCsvPath) = text;
            if (text.empty())
                error = badValue(option, text, "an empty path");
        }
        // Options without a branch above, the map flow unit and the map reference, pass through
        // untouched for readMaps to read.
        if (!error.empty())
            return error;
    }
    return "";
}

// The map files, once the options that say how to read them are known.
std::string readMaps(const Given& given, const std::vector<std::string>& paths, SweepRequest& r) {
    // Filled from the whole option list before any file is opened, so --map-flow-unit counts even
    // when it follows --map.
    MapFileDefaults defaults;
    for (const auto& [option, text] : given.options) {
        if (option == "--map-flow-unit") {
            if (text != "lb_min" && text != "kg_s")
                return badValue(option, text, "the unit is lb_min or kg_s");
            defaults.flowInKgPerS = text == "kg_s";
        }
        if (option == "--map-reference") {
            const std::string why =
                parseReference(text, defaults.referenceRankine, defaults.referencePsia);
            if (!why.empty())
                return badValue(option, text, why);
        }
    }
    // Names the first path past the limit.
    if (paths.size() > mostMaps)
        return badValue("--map", paths[mostMaps], "at most 8 maps");
    for (const std::string& path : paths) {
        if (path.empty())
            return badValue("--map", path, "an empty path");
        MapLoad load = loadMapFile(path, defaults);
        if (!load.error.empty())
            return "--map " + load.error;
        // Named in the rows by its file's name without folder and extension.
        std::string name = path.substr(path.find_last_of('/') + 1);
        // With no slash in the path, npos + 1 is 0 and the whole path is taken: both "maps/a.csv"
        // and "a.csv" become "a". The size test keeps a file called just ".csv" from ending up
        // without a name.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".csv") == 0)
            name.resize(name.size() - 4);
        load.map.name = name;
        r.maps.push_back(load.map);
    }
    // A second pass, because whether a map was loaded is known only now; these options mean
    // nothing without one.
    for (const auto& [option, text] : given.options) {
        const bool needsMap = option == "--rank-csv" || option == "--map-flow-unit" ||
                              option == "--map-reference" ||
                              (option == "--turbo-eff" && text == "map");
        if (needsMap && r.maps.empty())
            return badValue(option, text, "needs --map");
    }
    // Every map is checked, not just the first, because efficiency is to be read from each of
    // them.
    if (r.turboEffFromMap)
        for (const CompressorMap& map : r.maps)
            if (map.islands.empty())
                return badValue("--turbo-eff", "map", map.name + " has no efficiency islands");
    return "";
}

// A stream prints 6000 as "6000", where std::to_string would add six decimals.
std::string speedText(double rpm) {
    std::ostringstream out;
    out << rpm;
    return out.str();
}

// Checks that need several quantities: losses against the pressures they reduce.
std::string checkTogether(const Given& given, const SweepRequest& r) {
    // Null when no inlet loss was given, and then there is nothing to compare. Otherwise the pair
    // gives the message the option and text as the user typed them.
    const auto* inletLoss = given.of(quantityNamed("compressor inlet loss"));
    if (inletLoss && !(r.inletLossPsi < r.ambientPsia))
        return badValue(inletLoss->first, inletLoss->second,
                        "the inlet loss is at or above the ambient pressure");
    // readValues accepts only values above 0 for these two, so "not above 0" stands for "not
    // given"; one without the other is refused.
    if ((r.afr > 0) != (r.bsfc > 0))
        return r.afr > 0 ? "--bsfc: missing, power needs both --afr and --bsfc"
                         : "--afr: missing, power needs both --afr and --bsfc";
    // Testing afr alone is enough, since the check above has made sure that both are there or
    // neither is. target is set only by an option of the boost row, so the pointer below is not
    // null.
    if (r.target && !(r.afr > 0)) {
        const auto* target = given.of(quantityNamed("boost"));
        return badValue(target->first, target->second, "a power target needs --afr and --bsfc");
    }
    const auto* drop = given.of(quantityNamed("intercooler pressure loss"));
    // Brought to psi to match boostPsi: 0.2 bar is 2.94 psi.
    const double dropPsi = r.dropUnit == PressureUnit::psi ? r.drop : r.drop * psiPerBar;
    // Where the compressor gives boost, the intercooler must leave some of it. A speed
    // with no boost at all (pressure ratio 1) is an unboosted engine, as the window
    // takes it, and has nothing to compare.
    if (drop && dropPsi > 0 && !r.target)
        for (double rpm : r.speeds) {
            // Each speed is tried because boost may be a curve, and the loss can exceed it at one
            // speed only. inputsAt needs the intercooler curve filled, which parseArguments does
            // before this call.
            const double boostPsi = computeChargeAir(inputsAt(r, rpm)).boostPsi;
            if (boostPsi != 0 && !(boostPsi > dropPsi))
                return badValue(drop->first, drop->second,
                                "the intercooler loss is at or above the boost at " +
                                    speedText(rpm) + " rpm");
        }
    return "";
}

} // namespace

ParseResult parseArguments(const std::vector<std::string>& args) {
    ParseResult result;
    SweepRequest& r = result.request;
    CLI::App app{"brenvik-sweep"};
    // Removes CLI11's built-in help, so that -h sets a plain bool below instead of ending the
    // parse with an exception.
    app.set_help_flag();
    app.allow_windows_style_options(false);
    bool help = false, version = false, csv = false, json = false, all = false;
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);
    // Repeats are let through here so that the check further down can report "given twice" in the
    // program's own words.
    app.add_flag("--csv", csv)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_flag("--json", json)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_flag("--all", all);
    // Every occurrence is kept, so that one given twice is named with its text.
    std::map<std::string, std::vector<std::string>> texts;
    app.add_option("--map", texts["--map"])->allow_extra_args(false)->expected(1)->take_all();
    for (const Quantity& q : quantities)
        for (const char* o : q.options)
            if (std::string(o) != "--csv" && std::string(o) != "--json")
                app.add_option(o, texts[o])->allow_extra_args(false)->expected(1)->take_all();
    try {
        // CLI11 reads a vector of arguments from its back, so the order is turned round.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // CLI11 messages may span lines; newlines become spaces so that the error stays on one.
        std::string message = e.what();
        for (char& c : message)
            if (c == '\n')
                c = ' ';
        result.error = message;
        return result;
    }
    // Returned before the checks for required options, so --help works alone. If both are given,
    // help wins.
    if (help || version) {
        r.help = help;
        r.version = version && !help;
        return result;
    }
    r.allColumns = all;

    Given given;
    // parse_order lists an option once for each use, while texts holds its values by name.
    // Counting the uses so far pairs them up: the second --psi takes texts["--psi"][1].
    std::map<std::string, size_t> seen;
    for (const CLI::Option* o : app.parse_order()) {
        const std::string name = o->get_name();
        if (name == "--map")
            continue; // may be given up to 8 times; read with the files
        const size_t n = seen[name]++;
        // The two output flags have no entry in texts, so they are given an empty text.
        const std::string text =
            name == "--csv" || name == "--json" || n >= texts[name].size() ? "" : texts[name][n];
        given.options.push_back({name, text});
    }
    // One option for each quantity.
    for (const Quantity& q : quantities) {
        const std::pair<std::string, std::string>* first = nullptr;
        // Two messages are possible: --psi twice says "given twice", while --psi followed by --bar
        // says that --psi already gives the boost. The later option is the one blamed.
        for (const auto& g : given.options)
            for (const char* o : q.options)
                if (g.first == o) {
                    // first points into given.options, which no longer changes from here on.
                    if (first) {
                        result.error =
                            g.first == first->first
                                ? badValue(g.first, g.second, "given twice")
                                : badValue(g.first, g.second,
                                           first->first + " already gives the " + q.name);
                        return result;
                    }
                    first = &g;
                }
        if (q.required && !first) {
            // Power targets are left out of the list, so a missing boost reads "--psi or --bar or
            // --ratio: missing, the boost is required".
            std::string names;
            for (const char* o : q.options)
                if (std::string(o).rfind("--target", 0) != 0)
                    names += names.empty() ? o : std::string(" or ") + o;
            result.error = names + ": missing, the " + q.name + " is required";
            return result;
        }
    }
    double targetValue = 0;
    result.error = readValues(given, r, targetValue);
    if (!result.error.empty())
        return result;
    // Known only after readValues; checkTogether refuses one value without the other.
    r.power = r.afr > 0 && r.bsfc > 0;
    result.error = readMaps(given, texts["--map"], r);
    if (!result.error.empty())
        return result;
    if (r.target)
        r.boostUnit = BoostUnit::psi; // solved for at every speed
    // An efficiency of 0 stands for no intercooler. It has to be filled in before checkTogether,
    // which reads the curve through inputsAt.
    if (r.interEff.points.empty())
        r.interEff.points.push_back({0, 0});
    result.error = checkTogether(given, r);
    return result;
}

// Reads the curves at the given speed and copies the rest unchanged, units included, so the model
// does the converting. parseArguments must have succeeded first, since the efficiency curves are
// read without a test for points.
ChargeAirInputs inputsAt(const SweepRequest& r, double rpm) {
    ChargeAirInputs in;
    in.displacementUnit = r.displacementUnit;
    in.displacement = r.displacement;
    in.rpm = rpm;
    in.volEff = r.volEff.at(rpm);
    in.boostUnit = r.boostUnit;
    // Empty when a power target was given instead of a boost; 0 then holds the place of the value
    // still to be solved for.
    in.boost = r.boost.points.empty() ? 0 : r.boost.at(rpm);
    in.airTempUnit = r.airTempUnit;
    in.airTemp = r.airTemp;
    in.turboEff = r.turboEff.at(rpm);
    in.interEff = r.interEff.at(rpm);
    in.dropUnit = r.dropUnit;
    in.drop = r.drop;
    in.ambientPsia = r.ambientPsia;
    in.inletLossPsi = r.inletLossPsi;
    in.compressors = r.turbos;
    return in;
}
