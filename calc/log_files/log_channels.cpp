/*
 * Decides which of a log's columns hold the engine speed, the pressures and the other kinds, and
 * which unit each is in. findChannels goes through the kind table in order, takes the column
 * picked by hand or else findColumn's best, then settles the unit and checks it against the kind's
 * family. parseLogColumnPick builds the picks from the same tables. The order of the kind table
 * matters, since a column taken by one kind is closed to the name search of those after it.
 * Pointers to the entries stay valid because both tables are static and constant.
 */
#include "log_files/log_channels.h"

#include "model/units.h"
#include "text_and_files/text.h"

#include <algorithm>

namespace {

using F = UnitFamily;

// °F from °C and from K; psi from each pressure unit; lb/min from each mass flow.
const double kelvinOffsetF = fahrenheitAtZeroCelsius - kelvinAtZeroCelsius * fahrenheitPerCelsius;
const double gramsPerSecondToLbMin = 1 / gramsPerSecondPerLbMin;
// One lb/min is about 27.2 kg/h, so one kg/h is about 0.0367 lb/min.
const double kgPerHourToLbMin = 1 / (kgPerLb * minutesPerHour);

// Channel names listed in a message at most.
const size_t mostNamesListed = 24;

std::string shownName(const std::string& name) {
    return quotedForMessage(name);
}

// With 30 names the first 24 are listed, then " and 6 more".
std::string listOfNames(const std::vector<std::string>& names) {
    std::string list;
    for (size_t i = 0; i < names.size() && i < mostNamesListed; ++i)
        list += (i ? ", " : "") + shownName(names[i]);
    if (names.size() > mostNamesListed)
        list += " and " + std::to_string(names.size() - mostNamesListed) + " more";
    return list;
}

// For names given by hand: case and outer blanks are ignored, but punctuation counts, so "sensors
// map" is not "sensors/map".
bool sameName(const std::string& a, const std::string& b) {
    return lowerCase(trimmed(a)) == lowerCase(trimmed(b));
}

// The words of the pattern stand together among the name's words.
bool holds(const std::vector<std::string>& words, const std::vector<std::string>& pattern) {
    // An empty pattern would otherwise match at every place.
    if (pattern.empty() || pattern.size() > words.size())
        return false;
    // Whole words are compared, so "map" is found in "MAP Sensor" but not in "EMAP".
    for (size_t i = 0; i + pattern.size() <= words.size(); ++i)
        if (std::equal(pattern.begin(), pattern.end(), words.begin() + long(i)))
            return true;
    return false;
}

// The column whose name is the kind's best: an earlier name of the table's first,
// the whole name before a part of one, the leftmost column last.
size_t findColumn(const LogKindEntry& kind, const std::vector<std::string>& names,
                  const std::vector<std::string>& units, const std::vector<bool>& taken) {
    // names.size() stands for "no column", here and in findChannels.
    size_t best = names.size();
    size_t bestRank = SIZE_MAX;
    for (size_t c = 0; c < names.size(); ++c) {
        if (taken[c])
            continue;
        const std::vector<std::string> words = nameWords(names[c]);
        for (size_t n = 0; n < kind.names.size(); ++n) {
            // The "=" is a mark, not part of the name; it is stepped over before the words are
            // taken.
            const bool whole = kind.names[n][0] == '=';
            const std::vector<std::string> pattern = nameWords(kind.names[n] + (whole ? 1 : 0));
            // Two ranks for each name, the even one for the whole name and the odd one for a part.
            // For the manifold, "MAP Sensor" holds the first name and ranks 1, while "Boost" is
            // the whole of the fifth and ranks 8, so "MAP Sensor" wins. Only a lower rank replaces
            // the best, which leaves a tie to the leftmost column.
            const size_t rank = words == pattern                  ? 2 * n
                                : !whole && holds(words, pattern) ? 2 * n + 1
                                                                  : SIZE_MAX;
            // A mass channel is only one in a mass unit (a MAF's voltage is not).
            if (rank < bestRank &&
                (kind.family != UnitFamily::airMass ||
                 (findLogUnit(units[c]) && findLogUnit(units[c])->family == kind.family))) {
                best = c;
                bestRank = rank;
            }
        }
    }
    return best;
}

} // namespace

const std::vector<LogKindEntry>& logKindTable() {
    // The order here is also the order of the channels found and of the keys in messages. Within
    // an entry, names stand best first, as their index makes the rank.
    static const std::vector<LogKindEntry> kinds = {
        {LogKind::rpm,
         "rpm",
         "engine speed",
         F::speed,
         "rpm",
         {"rpm", "engine rpm", "engine speed"},
         {{"engine/rpm", "rpm"}}},
        // Before the manifold's, so that "Exhaust Manifold Pressure" is not taken for it.
        {LogKind::emap,
         "emap",
         "exhaust manifold pressure",
         F::pressure,
         "",
         {"emap", "exhaust manifold pressure", "exhaust pressure", "exhaust back pressure",
          "turbine inlet pressure", "exhaust manifold"}},
        {LogKind::manifold,
         "map",
         "manifold pressure",
         F::pressure,
         "",
         {"map", "manifold absolute pressure", "intake manifold abs pressure", "manifold pressure",
          "boost", "manifold"},
         {{"sensors/map", "kPa"}}},
        {LogKind::baro,
         "baro",
         "barometer",
         F::pressure,
         "",
         {"baro", "barometric", "amb pressure", "ambient pressure", "barometric pressure"}},
        {LogKind::intakeTemp,
         "iat",
         "intake air temperature",
         F::temperature,
         "",
         {"iat", "intake temp", "intake air temperature", "charge temp", "intake air temp",
          "inlet air temperature", "inlet air temp"},
         {{"sensors/iat", "C"}}},
        {LogKind::airMass,
         "maf",
         "air mass",
         F::airMass,
         "",
         {"maf", "mass air flow", "air mass", "mass airflow"}},
        {LogKind::throttle,
         "throttle",
         "throttle",
         F::percent,
         "%",
         {"tps", "throttle", "throttle position"},
         {{"sensors/tps", "%"}}},
        {LogKind::pedal,
         "pedal",
         "accelerator pedal",
         F::percent,
         "%",
         {"pedal", "accel ped pos", "accelerator pedal"}},
        // HP Tuners names its time column "Offset".
        {LogKind::time, "time", "time", F::time, "s", {"time", "timestamp", "seconds", "=offset"}},
    };
    return kinds;
}

// Each LogKind has its entry, so the front one is returned only to give the reference something to
// refer to.
const LogKindEntry& logKindEntry(LogKind kind) {
    for (const LogKindEntry& entry : logKindTable())
        if (entry.kind == kind)
            return entry;
    return logKindTable().front();
}

// The key must match exactly; parseLogColumnPick lowers its case and trims it first.
const LogKindEntry* findLogKind(const std::string& key) {
    for (const LogKindEntry& entry : logKindTable())
        if (key == entry.key)
            return &entry;
    return nullptr;
}

const std::vector<LogUnitEntry>& logUnitTable() {
    // Gauge units scale like their absolute ones and add no ambient pressure; the flag alone
    // carries the difference. For kelvin, 300 K gives (300 - 273.15) x 1.8 + 32 = 80.33 F.
    // Spellings must be in lower case and without a degree sign, or findLogUnit cannot match them.
    static const std::vector<LogUnitEntry> units = {
        {"rpm", F::speed, 1, 0, false, {"rpm", "1/min", "min-1"}},
        {"kPa", F::pressure, psiPerKpa, 0, false, {"kpa"}},
        {"kPa gauge", F::pressure, psiPerKpa, 0, true, {"kpa gauge", "kpag", "kpa (g)"}},
        {"bar", F::pressure, psiPerBar, 0, false, {"bar"}},
        {"mbar", F::pressure, psiPerBar / 1000, 0, false, {"mbar", "hpa"}},
        {"psi", F::pressure, 1, 0, false, {"psi", "psia"}},
        {"psig", F::pressure, 1, 0, true, {"psig"}},
        {"inHg", F::pressure, psiPerInHg, 0, false, {"inhg", "in hg"}},
        {"C", F::temperature, fahrenheitPerCelsius, fahrenheitAtZeroCelsius, false, {"c"}},
        {"F", F::temperature, 1, 0, false, {"f"}},
        {"K", F::temperature, fahrenheitPerCelsius, kelvinOffsetF, false, {"k"}},
        {"g/s", F::airMass, gramsPerSecondToLbMin, 0, false, {"g/s", "gps", "g/sec"}},
        {"lb/min", F::airMass, 1, 0, false, {"lb/min", "lbs/min"}},
        {"kg/h", F::airMass, kgPerHourToLbMin, 0, false, {"kg/h", "kg/hr"}},
        {"%", F::percent, 1, 0, false, {"%", "pct"}},
        {"s", F::time, 1, 0, false, {"s", "sec", "secs"}},
        {"ms", F::time, 0.001, 0, false, {"ms", "msec"}},
    };
    return units;
}

const LogUnitEntry* findLogUnit(const std::string& text) {
    // "°C" in UTF-8 or Latin-1, "degC", "*C", "deg F": the letter is the unit.
    std::string unit = lowerCase(trimmed(text));
    // One sign at most is taken off, and only at the start: "deg C" and "*C" both end as "c".
    for (const std::string sign : {"\xc2\xb0", "\xb0", "deg ", "deg", "*"}) {
        if (unit.rfind(sign, 0) == 0) {
            unit = trimmed(unit.substr(sign.size()));
            break;
        }
    }
    // The whole text must equal a spelling. No spelling is empty, so an empty unit gives nullptr.
    for (const LogUnitEntry& entry : logUnitTable())
        for (const char* spelling : entry.spellings)
            if (unit == spelling)
                return &entry;
    return nullptr;
}

std::vector<std::string> nameWords(const std::string& name) {
    std::vector<std::string> words;
    std::string word;
    for (char c : name) {
        // Plain ASCII ranges, so the locale plays no part and any byte of a UTF-8 letter or sign
        // splits words: "Intake Temp (C)" gives "intake", "temp", "c".
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum)
            word += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        else if (!word.empty())
            words.push_back(word), word.clear();
    }
    // A name that ends in a letter or digit has no separator to close its last word.
    if (!word.empty())
        words.push_back(word);
    return words;
}

namespace {

// The names of a family's units, as shown: "kPa, psi, bar, ...".
std::string unitsOf(UnitFamily family) {
    std::string names;
    for (const LogUnitEntry& unit : logUnitTable())
        if (unit.family == family)
            names += (names.empty() ? "" : ", ") + std::string(unit.name);
    return names;
}

} // namespace

std::string parseLogColumnPick(const std::string& text, LogColumnPick& pick) {
    // The first "=" splits, so a channel's name may hold further ones.
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        return "must be KIND=NAME or KIND=NAME:UNIT";
    const LogKindEntry* kind = findLogKind(lowerCase(trimmed(text.substr(0, equals))));
    if (!kind) {
        std::string keys;
        for (const LogKindEntry& k : logKindTable())
            keys += (keys.empty() ? "" : ", ") + std::string(k.key);
        return "the kind must be one of " + keys;
    }
    // The pick is filled before the name is checked, so it counts only when "" is returned.
    pick.kind = kind->kind;
    pick.name = text.substr(equals + 1);
    pick.unit.clear();
    // NAME:UNIT when what follows the last colon is a unit of the kind's.
    const size_t colon = pick.name.rfind(':');
    if (colon != std::string::npos) {
        // "map=Boost:psig" gives the name "Boost" and the unit "psig". In "map=ECU:MAP" the last
        // part is no unit, so the colon stays in the name; so does a unit of another family, which
        // findChannels reports if no channel has that name.
        const LogUnitEntry* unit = findLogUnit(pick.name.substr(colon + 1));
        if (unit && unit->family == kind->family) {
            pick.unit = trimmed(pick.name.substr(colon + 1));
            pick.name = pick.name.substr(0, colon);
        }
    }
    if (trimmed(pick.name).empty())
        return "the channel's name is empty";
    return "";
}

// Only the name is judged here; whether the column's unit is one of time is left to the caller.
size_t findTimeColumn(const std::vector<std::string>& names,
                      const std::vector<std::string>& units) {
    return findColumn(logKindEntry(LogKind::time), names, units,
                      std::vector<bool>(names.size(), false));
}

std::string findChannels(const std::vector<std::string>& names,
                         const std::vector<std::string>& units,
                         const std::vector<LogColumnPick>& picks, const std::string& at,
                         std::vector<LogChannel>& channels) {
    std::vector<bool> taken(names.size(), false);
    for (const LogKindEntry& kind : logKindTable()) {
        size_t column = names.size();
        std::string unitText;
        bool byHand = false;
        for (const LogColumnPick& pick : picks) {
            if (pick.kind != kind.kind)
                continue;
            byHand = true;
            // The leftmost match is taken, with the name given either alone or with its unit, as
            // in "MAP (kPa)".
            for (size_t c = 0; c < names.size() && column == names.size(); ++c) {
                std::string whole = names[c];
                if (!units[c].empty())
                    whole += " (" + units[c] + ")";
                if (sameName(pick.name, names[c]) || sameName(pick.name, whole))
                    column = c;
            }
            // Reached without a column when no channel has the full name. A valid unit was already
            // split off by parseLogColumnPick, so what follows the colon here is none of this
            // kind's.
            const size_t colon = pick.name.rfind(':');
            if (column == names.size() && colon != std::string::npos)
                // NAME:UNIT whose UNIT is none of the kind's: the unit is what is wrong.
                return at + "--log-column " + kind.key + "=" + quotedForMessage(pick.name) + ": " +
                       quotedForMessage(pick.name.substr(colon + 1)) + " is no unit of the " +
                       kind.title + " (" + unitsOf(kind.family) + ")";
            if (column == names.size())
                return at + "--log-column " + kind.key + "=" + quotedForMessage(pick.name) +
                       ": no such channel; the log's channels are " + listOfNames(names);
            unitText = pick.unit;
        }
        // The search by name is no fallback for a pick: one that names no channel has already
        // returned its fault.
        if (!byHand)
            column = findColumn(kind, names, units, taken);
        // A kind the log lacks is passed over; only the needed ones are checked after the loop.
        if (column == names.size())
            continue;
        taken[column] = true;
        // The unit comes from the first of these that gives one: the pick, the header, the
        // logger's known name, the kind's default. "sensors/map" without a unit is thus kPa, while
        // a bare "MAP" has none and ends in the message asking for one.
        if (unitText.empty() && units[column].empty())
            for (const auto& [name, unit] : kind.unitsByName)
                if (sameName(name, names[column]))
                    unitText = unit;
        if (unitText.empty())
            unitText = units[column].empty() ? kind.defaultUnit : units[column];
        const LogUnitEntry* unit = findLogUnit(unitText);
        const std::string named =
            std::string("the ") + kind.title + " channel " + shownName(names[column]);
        if (unitText.empty())
            return at + named + " names no unit; give one: --log-column " + kind.key + "=NAME:UNIT";
        // Past this test the unit is not null and fits the kind, which readers rely on when they
        // scale by it.
        if (!unit || unit->family != kind.family)
            return at + named + " is in " + quotedForMessage(unitText) +
                   ", no unit of its kind; give one: --log-column " + kind.key + "=NAME:UNIT";
        const std::vector<std::string> words = nameWords(names[column]);
        // The name can make a channel gauge where its unit does not: "Boost (psi)" is gauge though
        // psi itself is absolute.
        const bool gauge = unit->gauge || std::count(words.begin(), words.end(), "boost") ||
                           std::count(words.begin(), words.end(), "gauge");
        channels.push_back({kind.kind, column, names[column], unit, gauge});
    }
    // Checked last, so a unit fault in a channel that was found is reported before a missing one.
    for (LogKind needed : {LogKind::rpm, LogKind::manifold}) {
        const bool found = std::any_of(channels.begin(), channels.end(),
                                       [&](const LogChannel& c) { return c.kind == needed; });
        if (!found) {
            const LogKindEntry& kind = logKindEntry(needed);
            return at + "no " + kind.title + " channel among " + listOfNames(names) +
                   "; name it: --log-column " + kind.key + "=NAME";
        }
    }
    return "";
}
