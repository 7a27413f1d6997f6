// What keeps a row from the asked boost, and how its map figures were read: the words
// rows, CSV, JSON and help use for them, each list in one table.
#ifndef BRENVIK_CALC_LIMITS_H
#define BRENVIK_CALC_LIMITS_H

#include "rows/sweep_row.h"

#include <string>
#include <vector>

template <typename Value> struct Named {
    Value value;
    const char* name;
};

const std::vector<Named<Limit>>& limits(); // without none, whose name is empty
// What each limit does to the boost, in words: "the compressor chokes".
const std::vector<Named<Limit>>& limitCauses(); // none: "the target is out of reach"
const std::vector<Named<MapReadingKind>>& mapReadings();
const std::vector<Named<BoostSolution::Outcome>>& targetOutcomes();

// The words of a list, joined by ", ", for help texts.
template <typename Value> std::string namesOf(const std::vector<Named<Value>>& list) {
    std::string names;
    for (const Named<Value>& entry : list)
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

// The compressor's zone where it cannot make a boost: none where it is in its ok zone.
Limit compressorLimit(const MapReading& reading);
// The same from the zone alone, as zoneAt gives it: a reading that is outside the map
// lies in a zone other than ok, so the two agree.
Limit zoneLimit(MapZone zone);
// The compressor's limit at the row, else the turbine's; none where it reaches its boost.
Limit limitOf(const SweepRow& row);
const char* limitName(Limit limit);
const char* limitCause(Limit limit);
const char* readingName(MapReadingKind kind);
// "reached", "limited" (a limit stands between the row and the asked boost),
// "unreachable" or "no boost needed".
const char* targetWord(const SweepRow& row);
// The word a target's row says where a limit stands in its way.
const char* const limitedWord = "limited";

#endif
