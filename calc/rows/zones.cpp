#include "rows/zones.h"

const std::vector<ZoneEntry<MapZone>>& compressorZones() {
    static const std::vector<ZoneEntry<MapZone>> zones = {
        {MapZone::ok, "ok", "#2ca02c", "ok"},
        {MapZone::surge, "surge", "#d62728", "surge"},
        {MapZone::choke, "choke", "#ff7f0e", "choke"},
        {MapZone::overspeed, "overspeed", "#9467bd", "overspeed"},
        {MapZone::offMap, "off-map", "#7f7f7f", "off-map"},
    };
    return zones;
}

const std::vector<ZoneEntry<TurbineZone>>& turbineZones() {
    static const std::vector<ZoneEntry<TurbineZone>> zones = {
        {TurbineZone::ok, "ok", "#2ca02c", "turbine ok"},
        {TurbineZone::belowMap, "below-map", "#7f7f7f", "turbine below-map"},
        {TurbineZone::choke, "choke", "#ff7f0e", "turbine choke"},
        {TurbineZone::shortOfPower, "short", "#d62728", "turbine short"},
    };
    return zones;
}

namespace {

template <typename Zone>
const ZoneEntry<Zone>& entryIn(const std::vector<ZoneEntry<Zone>>& zones, Zone zone) {
    for (const ZoneEntry<Zone>& entry : zones)
        if (entry.zone == zone)
            return entry;
    return zones.back(); // every zone is in its table
}

} // namespace

const ZoneEntry<MapZone>& zoneEntry(MapZone zone) {
    return entryIn(compressorZones(), zone);
}

const ZoneEntry<TurbineZone>& zoneEntry(TurbineZone zone) {
    return entryIn(turbineZones(), zone);
}
