// The maps brenvik-match has read, kept while their files stay as they were: every
// key press computes again, but reads a map from disk only when its file changed.
#ifndef BRENVIK_MATCH_MAP_CACHE_H
#define BRENVIK_MATCH_MAP_CACHE_H

#include "map_file.h"

#include <map>
#include <string>

struct CachedMap {
    // The file as it was read: a change in any of these reads it again.
    unsigned long long device = 0, inode = 0;
    long long size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
    MapFileDefaults defaults;
    MapLoad load;
};

struct MapCache {
    std::map<std::string, CachedMap> byPath;
    int reads = 0; // files read from disk, for tests
};

MapLoad loadCached(MapCache& cache, const std::string& path, const MapFileDefaults& defaults);

#endif
