/*
 * Holds one table of compressor zones and one of turbine zones, and finds a zone's entry by
 * walking its table from the top. Each table is built at its first call and lasts until the
 * program ends, so the references handed out can be kept. The two lookups differ only in the enum
 * they take, which picks the table for a shared search.
 */
#include "rows/zones.h"

const std::vector<ZoneEntry<MapZone>>& compressorZones() {
    static const std::vector<ZoneEntry<MapZone>> zones = {
        {MapZone::ok, "ok", "#009e73", "ok", MarkerShape::circle},
        {MapZone::surge, "surge", "#d55e00", "surge", MarkerShape::triangleDown},
        {MapZone::choke, "choke", "#e69f00", "choke", MarkerShape::square},
        {MapZone::overspeed, "overspeed", "#cc79a7", "overspeed", MarkerShape::diamond},
        {MapZone::offMap, "off-map", "#000000", "off-map", MarkerShape::triangleUp},
    };
    return zones;
}

const std::vector<ZoneEntry<TurbineZone>>& turbineZones() {
    static const std::vector<ZoneEntry<TurbineZone>> zones = {
        {TurbineZone::ok, "ok", "#009e73", "turbine ok", MarkerShape::circle},
        {TurbineZone::belowMap, "below-map", "#56b4e9", "turbine below-map",
         MarkerShape::triangleUp},
        {TurbineZone::choke, "choke", "#e69f00", "turbine choke", MarkerShape::square},
        {TurbineZone::shortOfPower, "short", "#d55e00", "turbine short", MarkerShape::triangleDown},
    };
    return zones;
}

namespace {

template <typename Zone>
const ZoneEntry<Zone>& entryIn(const std::vector<ZoneEntry<Zone>>& zones, Zone zone) {
    for (const ZoneEntry<Zone>& entry : zones)
        if (entry.zone == zone)
            return entry;
    // A zone missing from its table would get the last entry, off-map or turbine short, with no
    // fault raised.
    return zones.back(); // every zone is in its table
}

} // namespace

const ZoneEntry<MapZone>& zoneEntry(MapZone zone) {
    return entryIn(compressorZones(), zone);
}

const ZoneEntry<TurbineZone>& zoneEntry(TurbineZone zone) {
    return entryIn(turbineZones(), zone);
}
