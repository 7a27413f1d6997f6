// A compressor map traced once along its speed lines, so that a reading at a shaft speed
// and pressure ratio is an interpolation, not a search of the map: what a run in time reads
// at every step.
#ifndef BRENVIK_MODEL_TRACED_COMPRESSOR_H
#define BRENVIK_MODEL_TRACED_COMPRESSOR_H

#include "model/compressor_map.h"

#include <memory>
#include <string>
#include <vector>

// The compressor map traced once at these many shaft speeds, from a share of its top
// speed up to it, each line with at least this many points: a step then reads it by
// interpolation, not by solving the map afresh.
const size_t tracedSpeeds = 64;
const size_t tracedPoints = 16;

struct TracedLine {
    double shaftRpm;
    std::vector<double> flow, ratio, efficiencyPct; // from the surge end to the choke end
};

struct CompressorReading {
    double correctedFlow, efficiencyPct;
    MapZone zone;
};

// The compressor map's speed lines at tracedSpeeds speeds, evenly from its top speed over
// tracedSpeeds up to its top, each traced the first time a reading needs it: a run visits
// the speeds between its start and its end.
struct TracedMap {
    const CompressorMap& map;
    double topRpm; // the speed limit, or the highest line
    std::vector<TracedLine> lines;
    std::vector<char> done;
    double standInPct; // where the map has no efficiency at a point

    explicit TracedMap(const CompressorMap& m);
    // The line at index i, or nullptr where the map says nothing at its speed.
    const TracedLine* line(size_t i);
    // The nearest line with something to say, from index `from` down (step -1) or up (+1).
    const TracedLine* nearest(long from, int step);
};

// Traced maps kept for runs on the same maps again (a window's, at every key press): a
// line is traced once for all of them. Maps are told apart by their numbers.
struct TracedMemo {
    struct Entry {
        std::string numbers;
        CompressorMap map;
        TracedMap traced; // of `map`, the entry's own copy
        explicit Entry(const CompressorMap& m);
    };
    std::vector<std::unique_ptr<Entry>> entries; // the latest last
};

// The map as traced before, or traced afresh and kept.
TracedMap& tracedFor(const CompressorMap& map, TracedMemo& memo);

// On the line at the shaft's speed, blended point by point from the two traced lines
// around it (each at tracedPoints flows evenly from its surge end to its choke end), read
// on its falling part from the choke end: a ratio above the line holds its surge end's
// flow (zone surge), one below it its choke end's (choke). Below the lowest line the flow falls in
// proportion to the speed; above the highest, that line's (overspeed).
CompressorReading readTraced(TracedMap& traced, double shaftRpm, double ratio);

#endif
