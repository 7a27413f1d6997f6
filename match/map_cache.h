// The maps and the log brenvik-match has read, kept while their files stay as they
// were: every key press computes again, but reads a file from disk only when it changed.
#ifndef BRENVIK_MATCH_MAP_CACHE_H
#define BRENVIK_MATCH_MAP_CACHE_H

#include "file_stamp.h"
#include "log_files/log_file.h"
#include "map_files/map_file.h"

#include <map>
#include <string>
#include <vector>

struct CachedMap {
    FileStamp stamp; // the file as it was read
    MapFileDefaults defaults;
    MapLoad load;
};

struct CachedLog {
    std::string path;
    FileStamp stamp;
    std::vector<LogColumnPick> picks;
    LogRead read;
};

struct MapCache {
    std::map<std::string, CachedMap> byPath;
    CachedLog log; // the last log read
    int reads = 0; // files read from disk, for tests
};

MapLoad loadCached(MapCache& cache, const std::string& path, const MapFileDefaults& defaults);
LogRead logCached(MapCache& cache, const std::string& path,
                  const std::vector<LogColumnPick>& picks);

#endif
