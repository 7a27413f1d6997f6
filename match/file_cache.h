// The maps, turbine maps and log brenvik-match has read, kept while their files stay as
// they were: every key press computes again, but reads a file only when it changed. A
// file source of its own, reading through another (the disk's, or a test's).
#ifndef BRENVIK_MATCH_FILE_CACHE_H
#define BRENVIK_MATCH_FILE_CACHE_H

#include "file_stamp.h"
#include "log_files/log_file.h"
#include "map_files/map_load.h"
#include "pipeline/file_source.h"

#include <map>
#include <string>
#include <vector>

struct CachedMap {
    FileStamp stamp; // the file as it was read
    MapFileDefaults defaults;
    MapLoad load;
};

// A turbine map read at every vane position: a key press that picks another position
// reads the file no more.
struct CachedTurbine {
    FileStamp stamp;
    TurbineFileDefaults defaults;
    TurbineMapLoad every;
};

struct CachedLog {
    std::string path;
    FileStamp stamp;
    std::vector<LogColumnPick> picks;
    LogRead read;
};

struct FileCache {
    FileSource from; // where a file not kept is read (a turbine map at every vane position)
    std::map<std::string, CachedMap> maps;
    std::map<std::string, CachedTurbine> turbines;
    CachedLog log; // the last log read
};

// A cache that reads from the disk.
FileCache diskCache();

// The cache as the pipeline reads files; it lives as long as the cache does.
FileSource cachedFiles(FileCache& cache);

#endif
