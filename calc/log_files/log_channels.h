// The channels a log is read for and the units they come in: one table of each, which
// finding the channels among a log's columns, the messages and the help all read.
#ifndef BRENVIK_CALC_LOG_CHANNELS_H
#define BRENVIK_CALC_LOG_CHANNELS_H

#include <string>
#include <utility>
#include <vector>

enum class LogKind { rpm, emap, manifold, baro, intakeTemp, airMass, throttle, pedal, time };

// What a unit measures; a channel takes units of its kind's family only.
enum class UnitFamily { speed, pressure, temperature, airMass, percent, time };

struct LogKindEntry {
    LogKind kind;
    const char* key;   // as --log-column names it: rpm, map, ...
    const char* title; // in messages and the table: "manifold pressure"
    UnitFamily family;
    const char* defaultUnit; // taken when the log names none; "" when a unit is needed
    // Names that find the channel, best first, without regard to case: a name is
    // found in a header when its words stand together in it ("intake temp" in
    // "Intake Temp (C)"); one written "=offset" only where it is the whole name.
    std::vector<const char*> names;
    // Loggers' own names that carry no unit, with the unit their logger writes them in
    // (ECUMaster's "sensors/map" is kPa absolute): taken where the log names none.
    std::vector<std::pair<const char*, const char*>> unitsByName = {};
};

const std::vector<LogKindEntry>& logKindTable();
const LogKindEntry& logKindEntry(LogKind kind);
const LogKindEntry* findLogKind(const std::string& key);

// A unit: a value in it is value x scale + offset in its family's base unit (rpm, psi,
// F, lb/min, %, s). A gauge pressure is above the ambient pressure.
struct LogUnitEntry {
    const char* name; // as shown
    UnitFamily family;
    double scale, offset;
    bool gauge;
    std::vector<const char*> spellings; // lower case, degree signs and "deg" taken away
};

const std::vector<LogUnitEntry>& logUnitTable();
// The unit a log's text names ("°C", "degC", "*C", "kPa", "g/s"), or nullptr.
const LogUnitEntry* findLogUnit(const std::string& text);

// The words of a name, lower case, split at anything but letters and digits.
std::vector<std::string> nameWords(const std::string& name);

// A channel named by hand: --log-column KIND=NAME[:UNIT].
struct LogColumnPick {
    LogKind kind;
    std::string name;
    std::string unit; // empty: the log's own
};

// "" when the text is KIND=NAME[:UNIT] with a known kind (and unit), else why not.
std::string parseLogColumnPick(const std::string& text, LogColumnPick& pick);

struct LogChannel {
    LogKind kind;
    size_t column;
    std::string name;         // as the header names it, unit taken away
    const LogUnitEntry* unit; // never null
    bool gauge;               // a pressure above the ambient
};

// The column the time channel is found at by its name, or names.size() where none is.
size_t findTimeColumn(const std::vector<std::string>& names, const std::vector<std::string>& units);

// A log's channels among its columns' names and units: named by hand first, then
// found by name, each column used once; the engine speed and manifold pressure are
// needed. "" when found, else why not, after `at` ("FILE:LINE: ").
std::string findChannels(const std::vector<std::string>& names,
                         const std::vector<std::string>& units,
                         const std::vector<LogColumnPick>& picks, const std::string& at,
                         std::vector<LogChannel>& channels);

#endif
