// The one table of compressor and turbine zones: each zone's name in rows, its colour
// and marker in pictures and windows, and its text in a legend.
#ifndef BRENVIK_CALC_ZONES_H
#define BRENVIK_CALC_ZONES_H

#include "model/compressor_map.h"
#include "model/turbine.h"

#include <vector>

// A marker's shape, so that zones read apart in grey too.
enum class MarkerShape { circle, square, triangleUp, triangleDown, diamond };

template <typename Zone> struct ZoneEntry {
    Zone zone;
    const char* name;   // in rows, CSV and JSON
    const char* colour; // "#rrggbb", of the Okabe-Ito palette that colour-blind eyes tell apart
    const char* legend; // in a picture's legend
    MarkerShape shape;
};

// In the order legends list them.
const std::vector<ZoneEntry<MapZone>>& compressorZones();
const std::vector<ZoneEntry<TurbineZone>>& turbineZones();

const ZoneEntry<MapZone>& zoneEntry(MapZone zone);
const ZoneEntry<TurbineZone>& zoneEntry(TurbineZone zone);

inline const char* zoneName(MapZone zone) {
    return zoneEntry(zone).name;
}
inline const char* turbineZoneName(TurbineZone zone) {
    return zoneEntry(zone).name;
}
inline const char* zoneColour(MapZone zone) {
    return zoneEntry(zone).colour;
}
inline const char* turbineZoneColour(TurbineZone zone) {
    return zoneEntry(zone).colour;
}

#endif
