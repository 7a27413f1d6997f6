/*
 * Holds what is known of the quantities in an engine log and of their units, and looks both up by
 * text. One table gives each quantity a key, a title, a unit family and the names a log may use
 * for it; the other gives each unit a factor and an offset that lead to one common unit per
 * family, such as psi or °F. The family ties the two tables together. findLogUnit and nameWords
 * bring foreign spellings to the lower case in which the tables are written.
 */
#include "log_channels.h"

#include "text.h"
#include "units.h"

namespace {

using F = UnitFamily;

// °F from °C and from K; psi from each pressure unit; lb/min from each mass flow.
const double kelvinOffsetF = fahrenheitAtZeroCelsius - kelvinAtZeroCelsius * fahrenheitPerCelsius;
// One lb/min is about 7.56 g/s, so 100 g/s is about 13.2 lb/min.
const double gramsPerSecondToLbMin = 1 / gramsPerSecondPerLbMin;
// 100 kg/h is about 3.67 lb/min.
const double kgPerHourToLbMin = 1 / (kgPerLb * minutesPerHour);

} // namespace

// Built on the first call and kept until the program ends, so references into it stay valid.
// Pressure, temperature and air mass have an empty default unit, as their numbers mean nothing
// without a stated one.
const std::vector<LogKindEntry>& logKindTable() {
    static const std::vector<LogKindEntry> kinds = {
        {LogKind::rpm,
         "rpm",
         "engine speed",
         F::speed,
         "rpm",
         {"rpm", "engine rpm", "engine speed"}},
        {LogKind::manifold,
         "map",
         "manifold pressure",
         F::pressure,
         "",
         {"map", "manifold absolute pressure", "intake manifold abs pressure", "manifold pressure",
          "boost", "manifold"}},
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
         {"iat", "intake temp", "intake air temperature", "charge temp", "intake air temp"}},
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
         {"tps", "throttle", "throttle position"}},
        {LogKind::pedal,
         "pedal",
         "accelerator pedal",
         F::percent,
         "%",
         {"pedal", "accel ped pos", "accelerator pedal"}},
        {LogKind::time, "time", "time", F::time, "s", {"time", "timestamp", "seconds"}},
    };
    return kinds;
}

// A kind without an entry gets the first one, engine speed, so the reference is always valid.
const LogKindEntry& logKindEntry(LogKind kind) {
    for (const LogKindEntry& entry : logKindTable())
        if (entry.kind == kind)
            return entry;
    return logKindTable().front();
}

// The key is compared exactly, so it must already be in lower case. An unknown key gives null.
const LogKindEntry* findLogKind(const std::string& key) {
    for (const LogKindEntry& entry : logKindTable())
        if (key == entry.key)
            return &entry;
    return nullptr;
}

// The numbers are the factor and then the offset: 100 °C is 100 x 1.8 + 32 = 212 °F. The flag
// marks a unit that is gauge by itself, as psig is. Spellings must be in lower case or findLogUnit
// cannot match them.
const std::vector<LogUnitEntry>& logUnitTable() {
    static const std::vector<LogUnitEntry> units = {
        {"rpm", F::speed, 1, 0, false, {"rpm", "1/min", "min-1"}},
        {"kPa", F::pressure, psiPerKpa, 0, false, {"kpa"}},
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
    // At most one sign is taken off, and the blanks behind it too, so "deg F" and "*F" both end as
    // "f".
    for (const std::string sign : {"\xc2\xb0", "\xb0", "deg ", "deg", "*"}) {
        if (unit.rfind(sign, 0) == 0) {
            unit = trimmed(unit.substr(sign.size()));
            break;
        }
    }
    for (const LogUnitEntry& entry : logUnitTable())
        for (const char* spelling : entry.spellings)
            if (unit == spelling)
                return &entry;
    return nullptr;
}

// Anything but an ASCII letter or digit separates words: "Engine RPM (1/min)" gives engine, rpm, 1
// and min. Joined words stay one, so "EngineSpeed" gives enginespeed.
std::vector<std::string> nameWords(const std::string& name) {
    std::vector<std::string> words;
    std::string word;
    for (char c : name) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum)
            word += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        else if (!word.empty())
            words.push_back(word), word.clear();
    }
    // A name that ends in a letter or digit leaves its last word open after the loop.
    if (!word.empty())
        words.push_back(word);
    return words;
}
