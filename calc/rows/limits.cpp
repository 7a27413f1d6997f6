/*
 * Decides what keeps a row from its boost and finds the words for it. The compressor is judged
 * first, by its zone and then by how its map was read, and the turbine only where the compressor
 * sets no limit. Values and words stand together in static tables, so an enum value without an
 * entry is named by an empty text.
 */
#include "rows/limits.h"

const std::vector<Named<Limit>>& limits() {
    static const std::vector<Named<Limit>> list = {
        {Limit::turbine, "turbine"}, {Limit::overspeed, "overspeed"},
        {Limit::choke, "choke"},     {Limit::surge, "surge"},
        {Limit::map, "map"},
    };
    return list;
}

const std::vector<Named<Limit>>& limitCauses() {
    static const std::vector<Named<Limit>> list = {
        {Limit::turbine, "the turbine cannot drive it"},
        {Limit::overspeed, "the shaft would pass its speed limit"},
        {Limit::choke, "the compressor chokes"},
        {Limit::surge, "the compressor surges"},
        {Limit::map, "the compressor map ends"},
        {Limit::none, "the power target is out of reach"},
    };
    return list;
}

const std::vector<Named<MapReadingKind>>& mapReadings() {
    static const std::vector<Named<MapReadingKind>> list = {
        {MapReadingKind::measured, "measured"},
        {MapReadingKind::interpolated, "interpolated"},
        {MapReadingKind::extrapolated, "extrapolated"},
        {MapReadingKind::outside, "outside"},
    };
    return list;
}

const std::vector<Named<BoostSolution::Outcome>>& targetOutcomes() {
    static const std::vector<Named<BoostSolution::Outcome>> list = {
        {BoostSolution::solved, "reached"},
        {BoostSolution::unreachable, "unreachable"},
        {BoostSolution::noBoostNeeded, "no boost needed"},
    };
    return list;
}

namespace {

template <typename Value> const char* nameIn(const std::vector<Named<Value>>& list, Value v) {
    for (const Named<Value>& entry : list)
        if (entry.value == v)
            return entry.name;
    return "";
}

} // namespace

Limit zoneLimit(MapZone zone) {
    switch (zone) {
    case MapZone::surge:
        return Limit::surge;
    case MapZone::choke:
        return Limit::choke;
    case MapZone::overspeed:
        return Limit::overspeed;
    case MapZone::offMap:
        return Limit::map;
    case MapZone::ok:
        break;
    }
    return Limit::none;
}

Limit compressorLimit(const MapReading& reading) {
    const Limit limit = zoneLimit(reading.zone);
    // The zone has the first word: a reading outside the map counts as the map's end only where
    // the zone names no limit, so surge stays surge.
    return limit == Limit::none && reading.kind == MapReadingKind::outside ? Limit::map : limit;
}

Limit limitOf(const SweepRow& row) {
    // An unreachable target has no boost to be judged at, so the zone and the turbine are not
    // asked.
    if (row.unreachable())
        return Limit::none;
    if (!row.mapName.empty())
        if (const Limit limit = compressorLimit(row.match.reading); limit != Limit::none)
            return limit;
    // Reached only without a compressor limit: a row in surge whose turbine is also short says
    // surge.
    return row.turbine.isShort() ? Limit::turbine : Limit::none;
}

const char* limitName(Limit limit) {
    return nameIn(limits(), limit);
}

const char* limitCause(Limit limit) {
    return nameIn(limitCauses(), limit);
}

const char* readingName(MapReadingKind kind) {
    return nameIn(mapReadings(), kind);
}

const char* targetWord(const SweepRow& row) {
    const BoostSolution::Outcome outcome = row.match.outcome;
    // A solved target may still be held back: solved in choke says "limited", solved without a
    // limit "reached".
    if (outcome == BoostSolution::solved && limitOf(row) != Limit::none)
        return limitedWord;
    return nameIn(targetOutcomes(), outcome);
}
