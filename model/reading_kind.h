// How a figure was read from a map: on a measured point, between measured points, by the
// map's stated extension rules, or beyond the map (no figure).
#ifndef BRENVIK_MODEL_READING_KIND_H
#define BRENVIK_MODEL_READING_KIND_H

enum class MapReadingKind { measured, interpolated, extrapolated, outside };

#endif
