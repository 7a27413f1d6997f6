/*
 * Turns the options given into one checked SweepRequest, then loads the map files that request
 * names. readRequest looks each option up in the option table, allows one per quantity unless it
 * is repeatable, lets the entry's own apply store the value, and ends with one of three
 * cross-checks: a speed line, a log table or a full sweep. loadMaps and loadTurbines run after it,
 * since they read the paths and defaults it stored, and fill a LoadedMaps the caller holds.
 * inputsAt flattens the request's curves to plain numbers at one speed, and the cross-check of a
 * sweep goes through it too. Faults come back as values, and the first one found ends the work.
 */
#include "request/request.h"

#include "model/units.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// For an option that carries a value. Elsewhere the last member is false for a flag, a missing or
// unknown option, and a fault that quotes no text.
OptionFault fault(const std::string& option, const std::string& text, const std::string& reason) {
    return {option, text, reason, true};
}

// A NaN low end means the option has no range, and then the whole-number rule is not applied
// either.
bool inRange(const OptionEntry& s, double v) {
    if (std::isnan(s.low))
        return true;
    // Both comparisons are negated so that a NaN value fails. With a range of 0 to 200 and the low
    // end out, 0 is refused and 200 accepted.
    if (!(s.lowEnd == LowEnd::out ? v > s.low : v >= s.low) || !(v <= s.high))
        return false;
    return s.numbers == Numbers::any || v == std::floor(v);
}

// N or FROM:TO:STEP.
std::string readSpeeds(const std::string& text, std::vector<double>& speeds) {
    // No colon means a single speed; otherwise there must be exactly two. FROM equal to TO gives
    // one row.
    const size_t first = text.find(':');
    if (first == std::string::npos) {
        double rpm;
        if (!parseNumber(text, rpm))
            return whyNotANumber(text);
        speeds = {rpm};
        return "";
    }
    const size_t second = text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
        return "a range is FROM:TO:STEP";
    double from, to, step;
    if (!parseNumber(text.substr(0, first), from) ||
        !parseNumber(text.substr(first + 1, second - first - 1), to) ||
        !parseNumber(text.substr(second + 1), step))
        return "not a range of numbers FROM:TO:STEP";
    // Must come before the division by the step in the row count.
    if (!(step > 0))
        return "the step must be above 0";
    if (from > to)
        return "FROM is above TO";
    // Up to and including TO, allowing for rounding in decimal steps.
    const double count = std::floor((to - from) / step * (1 + 1e-12)) + 1;
    // Compared as a double, because a tiny step can give a count too large to convert to size_t.
    // As to the count itself, 1000:2100:250 gives floor(4.4) + 1 = 5 rows, ending at 2000. For
    // 0:0.3:0.1 the quotient falls just under 3, and the small factor lifts it so that the fourth
    // row is kept.
    if (!(count <= double(mostRows)))
        return "more than " + std::to_string(mostRows) + " rows";
    speeds.clear();
    // Multiplied out from FROM for each row, so rounding errors do not add up along the range.
    for (size_t i = 0; i < size_t(count); ++i)
        speeds.push_back(from + double(i) * step);
    return "";
}

// Reads one option's text into a value that lies in its range; on a fault says why.
std::string readValue(const OptionEntry& s, const std::string& text, OptionValue& value) {
    // Kept for every kind: choices, texts and paths store nothing else in the value, so their
    // apply has only this to read.
    value.text = text;
    switch (s.kind) {
    case ValueKind::none:
        return "";
    case ValueKind::number:
        if (!parseNumber(text, value.number))
            return whyNotANumber(text);
        return inRange(s, value.number) ? "" : "must be " + rangeText(s);
    case ValueKind::curve: {
        const std::string why = parseCurve(text, value.curve);
        if (!why.empty())
            return why;
        // The range is checked at the curve's points, on the value and not on the speed.
        for (const auto& point : value.curve.points)
            if (!inRange(s, point.second))
                return "must be " + rangeText(s);
        return "";
    }
    case ValueKind::speeds: {
        const std::string why = readSpeeds(text, value.speeds);
        if (!why.empty())
            return why;
        for (double rpm : value.speeds)
            if (!inRange(s, rpm))
                return "must be " + rangeText(s);
        return "";
    }
    case ValueKind::choice: {
        const std::string words = s.valueName;
        std::string list;
        // Walks the words between the bars, collecting them for the message. For "lb_min|kg_s" the
        // first bar is at 6, so the next word starts at 7; there the end, 11, stands in for the
        // bar, and start becomes 12, which ends the loop.
        for (size_t start = 0; start <= words.size();) {
            size_t bar = words.find('|', start);
            // Without this, npos + 1 would wrap start back to 0 and the loop would not end.
            if (bar == std::string::npos)
                bar = words.size();
            const std::string word = words.substr(start, bar - start);
            if (text == word)
                return "";
            // The last word is joined with "or", those before it with commas: "a, b or c".
            list += (list.empty() ? "" : bar == words.size() ? " or " : ", ") + word;
            start = bar + 1;
        }
        return "must be " + list;
    }
    case ValueKind::text:
        // An option without a reader of its own takes any text.
        return s.readText ? s.readText(text) : "";
    case ValueKind::path:
        // Only emptiness is checked here; the file is not opened.
        return text.empty() ? "an empty path" : "";
    }
    return "";
}

// The first option given for the quantity, or nullptr. The names must already be known to the
// table, since findOption's result is used unchecked; readRequest sees to that first. The pointer
// is into `given` and lives no longer than it.
const GivenOption* givenOf(const std::vector<GivenOption>& given, Quantity quantity) {
    for (const GivenOption& g : given)
        if (findOption(g.name)->quantity == quantity)
            return &g;
    return nullptr;
}

// For a message about a missing quantity: its options joined with "or". For the boost, those that
// take a plain number are left out.
std::string missingNames(Quantity quantity) {
    std::string names;
    for (Option o : optionsOf(quantity))
        if (optionEntry(o).kind != ValueKind::number || quantity != Quantity::boost)
            names += (names.empty() ? "" : " or ") + std::string(optionName(o));
    return names;
}

// Each option given whose entry needs others given beside it, in the order given: the
// first that lacks them. With `within`, only the needs that name options among them.
OptionFault checkNeeds(const std::vector<GivenOption>& given,
                       const std::vector<Option>* within = nullptr) {
    // A need counts only if every option it names is in `within`; one outside the list drops the
    // whole need.
    auto among = [within](const OptionNeed& need) {
        return !within || std::all_of(need.options.begin(), need.options.end(), [&](Option o) {
            return std::find(within->begin(), within->end(), o) != within->end();
        });
    };
    for (const GivenOption& g : given) {
        const OptionEntry& entry = *findOption(g.name);
        for (const OptionNeed& need : entry.needs) {
            // A need tied to a word holds only where the option was given exactly that word.
            if ((need.word && g.text != need.word) || !among(need))
                continue;
            // Counted by quantity, so another option of the same quantity meets the need as well.
            // With two options named and one met, the need is satisfied, unless `every` is set:
            // then 1 < 2 is a fault.
            size_t met = 0;
            for (Option o : need.options)
                met += givenOf(given, optionEntry(o).quantity) != nullptr;
            if (need.every ? met < need.options.size() : met == 0)
                return {g.name, g.text, needText(need), entry.kind != ValueKind::none};
        }
    }
    return {};
}

// Checks that need several quantities: losses against the pressures they reduce, the
// power options together, what each option needs beside it, the number of maps, the
// pressure ratio at every speed.
OptionFault checkTogether(const std::vector<GivenOption>& given, const SweepRequest& r) {
    // A loss equal to the ambient pressure is refused too, as it would leave no pressure at the
    // inlet.
    if (const GivenOption* loss = givenOf(given, Quantity::inletLoss))
        if (!(r.inletLossPsi < r.ambientPsia))
            return fault(loss->name, loss->text,
                         "the inlet loss is at or above the ambient pressure");
    const std::string afr = optionName(Option::afr), bsfc = optionName(Option::bsfc);
    const std::string both = ", power needs both " + afr + " and " + bsfc;
    // True when just one of the two is set; the fault then names the other, the one that has to be
    // added.
    if ((r.afr > 0) != (r.bsfc > 0))
        return r.afr > 0 ? OptionFault{bsfc, "", "missing" + both, false}
                         : OptionFault{afr, "", "missing" + both, false};
    const OptionFault needed = checkNeeds(given);
    if (isFault(needed))
        return needed;
    if (const GivenOption* egt = givenOf(given, Quantity::egt)) {
        // The turbine inlet is held in Fahrenheit, so the air temperature is brought to it first:
        // 20 °C becomes 20 * 1.8 + 32 = 68 °F.
        const double ambientF = r.airTempUnit == TemperatureUnit::f
                                    ? r.airTemp
                                    : r.airTemp * fahrenheitPerCelsius + fahrenheitAtZeroCelsius;
        // Checked at the speeds of the sweep, not at the curve's own points, so a point outside
        // the sweep matters only through the values it gives within it.
        for (double rpm : r.speeds)
            if (!(r.turbine.inletF.at(rpm) > ambientF))
                return fault(egt->name, egt->text,
                             "the turbine inlet must be hotter than the ambient air, at " +
                                 formatNumber(rpm) + " rpm");
    }
    const GivenOption* boost = givenOf(given, Quantity::boost);
    // The index mostMaps is that of the first map too many, which the message quotes.
    if (r.mapPaths.size() > mostMaps)
        return fault(optionName(Option::map), r.mapPaths[mostMaps],
                     "at most " + std::to_string(mostMaps) + " maps");
    const GivenOption* boostAt = givenOf(given, Quantity::boostAt);
    if (r.boostAtManifold && r.boostUnit == BoostUnit::ratio)
        return fault(boostAt->name, boostAt->text,
                     "a pressure ratio is the compressor's own; give the manifold's boost in psi "
                     "or bar");
    // With a target, the pressure ratio and intercooler checks below are skipped.
    if (r.target)
        return {};
    const GivenOption* drop = givenOf(given, Quantity::interLoss);
    for (double rpm : r.speeds) {
        // inputsAt adds the intercooler loss to a manifold boost in psi, which is why the loss
        // check below leaves manifold boost out.
        const ChargeAir air = computeChargeAir(inputsAt(r, rpm));
        if (!(air.pressureRatio <= highestPressureRatio))
            return fault(boost->name, boost->text,
                         "the pressure ratio at " + formatNumber(rpm) + " rpm is " +
                             formatNumber(air.pressureRatio) + "; it must be at most " +
                             formatNumber(highestPressureRatio));
        // Where the compressor gives boost, the intercooler must leave some of it. A speed
        // with no boost at all (pressure ratio 1) is an unboosted engine, as the window
        // takes it, and has nothing to compare.
        if (drop && r.dropPsi > 0 && !r.boostAtManifold && air.boostPsi != 0 &&
            !(air.boostPsi > r.dropPsi))
            return fault(drop->name, drop->text,
                         "the intercooler loss is at or above the boost at " + formatNumber(rpm) +
                             " rpm");
    }
    return {};
}

// --speed-line reads one map by itself: one --map or one --turbine, how to read it, and
// CSV; nothing of an engine.
OptionFault checkSpeedLine(const std::vector<GivenOption>& given, const SweepRequest& r) {
    // Used twice: to refuse any other option, and to limit which needs are checked at the end.
    const std::vector<Option> alone = {
        Option::speedLine, Option::map,  Option::mapFlowUnit,      Option::mapReference,
        Option::turbine,   Option::vane, Option::turbineReference, Option::turbineFlowUnit,
        Option::csv};
    // Set by the loop, as this is called only when the speed line option was given.
    const GivenOption* line = nullptr;
    for (const GivenOption& g : given) {
        const OptionEntry& entry = *findOption(g.name);
        if (entry.option == Option::speedLine)
            line = &g;
        if (std::find(alone.begin(), alone.end(), entry.option) == alone.end())
            return {g.name, g.text,
                    std::string("not read with ") + optionName(Option::speedLine) +
                        ", which reads one map by itself",
                    entry.kind != ValueKind::none};
    }
    // Both kinds are counted together, so one --map beside one --turbine makes 2 and is refused.
    if (r.mapPaths.size() + r.turbine.mapPaths.size() != 1)
        return fault(line->name, line->text,
                     std::string("needs one ") + optionName(Option::map) + " or one " +
                         optionName(Option::turbine));
    // What the options need among those a speed line reads (a turbine's fuel is no need
    // of reading its map).
    return checkNeeds(given, &alone);
}

// --log-table writes one log by itself: the log and the table; nothing else.
OptionFault checkLogTable(const std::vector<GivenOption>& given) {
    for (const GivenOption& g : given) {
        const OptionEntry& entry = *findOption(g.name);
        if (entry.option != Option::logTable && entry.option != Option::log)
            return {g.name, g.text,
                    std::string("not read with ") + optionName(Option::logTable) +
                        ", which writes the log by itself",
                    entry.kind != ValueKind::none};
    }
    // A need that names any option but these two is passed over, since such an option was just
    // refused.
    const std::vector<Option> alone = {Option::logTable, Option::log};
    return checkNeeds(given, &alone);
}

} // namespace

// Works in passes: names, help and version, quantities, values, then the checks across options. On
// a fault the request may be only partly filled, so the fault has to be looked at before the
// request is used.
RequestRead readRequest(const std::vector<GivenOption>& given) {
    RequestRead result;
    SweepRequest& r = result.request;
    // Done for all names first, because every later pass uses findOption's result without checking
    // it for nullptr.
    for (const GivenOption& g : given)
        if (!findOption(g.name)) {
            result.fault = {quotedForMessage(g.name), "", "unknown option", false};
            return result;
        }
    // Comes before the check for required options, so that help or version can be asked for alone.
    // Help wins in either order: it returns at once, while version goes on looking for a later
    // help.
    for (const GivenOption& g : given) {
        const Option o = findOption(g.name)->option;
        if (o == Option::help || o == Option::version) {
            r.help = o == Option::help;
            r.version = !r.help;
            if (r.help)
                return result;
        }
    }
    if (r.version)
        return result;
    bool speedLine = false; // a map by itself: no engine is required
    bool logTable = false;  // a log by itself, written back: no engine either
    // Found before the quantities are checked, as either option lifts the rule that required ones
    // must be given.
    for (const GivenOption& g : given) {
        speedLine = speedLine || findOption(g.name)->option == Option::speedLine;
        logTable = logTable || findOption(g.name)->option == Option::logTable;
    }
    // One option for each quantity; maps may be given up to 8 times.
    for (const QuantityEntry& q : quantityTable()) {
        // Follows the order of the quantity table, so with several faults the one reported depends
        // on that table and not on the order of the options.
        const GivenOption* first = nullptr;
        for (const GivenOption& g : given) {
            if (findOption(g.name)->quantity != q.quantity || q.repeatable)
                continue;
            const bool flag = findOption(g.name)->kind == ValueKind::none;
            if (first) {
                const std::string why = g.name == first->name
                                            ? "given twice"
                                            : first->name + " already gives the " + q.name;
                result.fault = {g.name, g.text, why, !flag};
                return result;
            }
            first = &g;
        }
        if (q.required && !first && !speedLine && !logTable) {
            result.fault = {missingNames(q.quantity), "",
                            std::string("missing, the ") + q.name + " is required", false};
            return result;
        }
    }
    for (const GivenOption& g : given) {
        const OptionEntry& s = *findOption(g.name);
        // Words are tried before the value is read; otherwise a word such as "map" would be
        // refused as not a number. A word skips the range check.
        if (const OptionWord* word = wordOf(s, g.text)) {
            word->apply(r);
            continue;
        }
        OptionValue value;
        const std::string why = readValue(s, g.text, value);
        if (!why.empty()) {
            result.fault = {g.name, g.text, why, s.kind != ValueKind::none};
            return result;
        }
        // Reached only with a value that was read and lies in its range, which is what apply
        // expects.
        s.apply(r, value);
    }
    // Worked out after all options are stored, since the two may come in any order.
    r.power = r.afr > 0 && r.bsfc > 0;
    // inputsAt reads this curve at every speed, so an empty one gets a single point of zero
    // efficiency. It has to be there before checkTogether, which calls inputsAt.
    if (r.interEff.points.empty())
        r.interEff.points.push_back({0, 0});
    // With both a speed line and a log table, the speed line's check runs and refuses the log
    // table.
    result.fault = speedLine  ? checkSpeedLine(given, r)
                   : logTable ? checkLogTable(given)
                              : checkTogether(given, r);
    return result;
}

// Short names to show, one for each path and in the same order, as the loaders index them alike.
// a/x.csv and b/x.csv become "a/x" and "b/x"; a/b/x.csv and c/b/x.csv still clash as "b/x" and
// become "b/x (1)" and "b/x (2)".
std::vector<std::string> mapNames(const std::vector<std::string>& paths) {
    auto base = [](const std::string& path) {
        // A file's name is outside text: shown escaped.
        std::string name = printableText(path.substr(path.find_last_of('/') + 1));
        // Any case of the ending is dropped, but a file named just ".csv" keeps its name, which
        // would otherwise be empty.
        if (name.size() > 4 && lowerCase(name.substr(name.size() - 4)) == ".csv")
            name.resize(name.size() - 4);
        return name;
    };
    auto withFolder = [&](const std::string& path) {
        const size_t slash = path.find_last_of('/');
        // No folder to show: a bare name, or a file right under the root.
        if (slash == std::string::npos || slash == 0)
            return base(path);
        const std::string folder = path.substr(0, slash);
        return printableText(folder.substr(folder.find_last_of('/') + 1)) + "/" + base(path);
    };
    std::vector<std::string> names;
    std::map<std::string, int> count;
    for (const std::string& p : paths)
        ++count[base(p)];
    for (const std::string& p : paths)
        names.push_back(count[base(p)] > 1 ? withFolder(p) : base(p));
    // A second count, over the names with folders added, as these can still be equal.
    std::map<std::string, int> seen, total;
    for (const std::string& n : names)
        ++total[n];
    for (std::string& n : names)
        if (total[n] > 1)
            n += " (" + std::to_string(++seen[n]) + ")";
    return names;
}

// Replaces whatever compressor maps were there. It stops at the first file that fails, leaving
// those loaded before it in `maps`.
OptionFault loadMaps(const SweepRequest& r, const MapLoader& load, LoadedMaps& maps) {
    maps.compressors.clear();
    const std::vector<std::string> names = mapNames(r.mapPaths);
    for (size_t i = 0; i < r.mapPaths.size(); ++i) {
        MapLoad loaded = load(r.mapPaths[i], r.mapDefaults);
        if (!loaded.fault.empty())
            return {optionName(Option::map), "", loaded.fault, false};
        loaded.map.name = names[i];
        maps.compressors.push_back(loaded.map);
    }
    // Taking the compressor efficiency from the maps needs islands or measured data in every one
    // of them; a single map without either is a fault.
    if (r.turboEffFromMap)
        for (const CompressorMap& map : maps.compressors)
            if (map.islands.empty() && !isMeasured(map))
                return fault(optionName(Option::turboEff), "map",
                             map.name + " has no efficiency islands");
    return {};
}

ChargeAirInputs inputsAt(const SweepRequest& r, double rpm) {
    ChargeAirInputs in;
    in.displacementUnit = r.displacementUnit;
    in.displacement = r.displacement;
    in.rpm = rpm;
    in.volEff = r.volEff.at(rpm);
    in.boostUnit = r.boostUnit;
    // With no boost curve the boost is 0. A manifold boost of 10 psi with a 1 psi loss goes on as
    // 11 psi at the compressor.
    in.boost = r.boost.points.empty() ? 0 : r.boost.at(rpm);
    // A manifold's boost: the compressor makes it and what the intercooler loses.
    if (r.boostAtManifold && !r.target && r.boostUnit == BoostUnit::psi)
        in.boost += r.dropPsi;
    in.airTempUnit = r.airTempUnit;
    in.airTemp = r.airTemp;
    in.turboEff = r.turboEff.at(rpm);
    in.interEff = r.interEff.at(rpm);
    // The request holds the loss in psi whatever unit the boost has.
    in.dropUnit = PressureUnit::psi;
    in.drop = r.dropPsi;
    in.ambientPsia = r.ambientPsia;
    in.inletLossPsi = r.inletLossPsi;
    in.compressors = r.turbos;
    return in;
}

namespace {

// "" where the vane option suits the loaded table, else why not: a position is one of a
// variable-vane table's or between them, and a speed line is read at one measured.
std::string vaneFaultOf(const SweepRequest& r, const TurbineMapLoad& loaded,
                        const std::string& path) {
    const TurbineRequest& t = r.turbine;
    if (!t.defaults.hasVane)
        return "";
    // Taken to be in ascending order: the check at the end uses the first and last as the limits.
    const std::vector<double>& positions = loaded.vanes.positions;
    if (positions.empty()) // a fixed turbine beside a variable-vane one
        return "";
    const std::string list = numberList(positions);
    // A NaN speedLineRpm means no speed line was asked for. For one, the position must equal a
    // measured one exactly; a solved position or a curve over speed is refused.
    if (!std::isnan(r.speedLineRpm) &&
        (t.vaneSolved ||
         std::find(positions.begin(), positions.end(), t.defaults.vane) == positions.end() ||
         !t.vane.isConstant()))
        return std::string(optionName(Option::speedLine)) +
               " reads one of the table's vane positions: " + list;
    // Between measured positions is fine: with 0.2, 0.5 and 0.8 in the table, 0.6 passes and 0.9
    // does not.
    for (const auto& point : t.vane.points)
        if (!(point.second >= positions.front() && point.second <= positions.back()))
            return "no vane position " + formatNumber(point.second) + " in " + path +
                   "; the table has " + list;
    return "";
}

} // namespace

// Fills `turbines` and `vanes` side by side, so the same index in both belongs to the same file.
// Without turbine paths both are left empty, and that is no fault.
OptionFault loadTurbines(const SweepRequest& r, const TurbineLoader& load, LoadedMaps& maps) {
    const TurbineRequest& t = r.turbine;
    maps.turbines.clear();
    maps.vanes.clear();
    if (t.mapPaths.empty())
        return {};
    const std::string option = optionName(Option::turbine);
    // One turbine map serves all compressors, or they pair up by position: three --map go with one
    // or three turbine maps, not with two.
    if (t.mapPaths.size() > 1 && t.mapPaths.size() != r.mapPaths.size())
        return {option, "",
                "give one turbine map for every --map, or one per --map (" +
                    std::to_string(t.mapPaths.size()) + " turbine maps, " +
                    std::to_string(r.mapPaths.size()) + " compressor maps)",
                false};
    // An efficiency given as an option makes up for maps that have none.
    const bool given = !t.efficiency.points.empty();
    const std::vector<std::string> names = mapNames(t.mapPaths);
    for (size_t i = 0; i < t.mapPaths.size(); ++i) {
        TurbineMapLoad loaded = load(t.mapPaths[i], t.defaults);
        if (!loaded.fault.empty())
            return {option, "", loaded.fault, false};
        // A speed line is let through without efficiency. The message still shows the name the
        // loader gave, as the short one is set only afterwards.
        if (!given && !loaded.map.hasEfficiency && std::isnan(r.speedLineRpm))
            return {option, "",
                    loaded.map.name + " gives no efficiency at every point: give " +
                        optionName(Option::turbineEff),
                    false};
        loaded.map.name = names[i];
        const std::string vaneFault = vaneFaultOf(r, loaded, t.mapPaths[i]);
        if (!vaneFault.empty())
            return {optionName(Option::vane), "", vaneFault, false};
        maps.turbines.push_back(loaded.map);
        maps.vanes.push_back(loaded.vanes);
    }
    // vaneFaultOf lets a fixed turbine pass so that it can stand beside a variable-vane one; only
    // here, with all loaded, can it be seen that none has positions.
    if (t.defaults.hasVane && std::none_of(maps.vanes.begin(), maps.vanes.end(),
                                           [](const VaneMaps& v) { return !v.positions.empty(); }))
        return {optionName(Option::vane), "",
                "no turbine map is a variable-vane table: none has vane positions", false};
    return {};
}
