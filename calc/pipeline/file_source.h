// The one way a match's files are read: from disk, or through a window's cache of them,
// or a test's fake that counts the reads.
#ifndef BRENVIK_CALC_FILE_SOURCE_H
#define BRENVIK_CALC_FILE_SOURCE_H

#include "logged_points/log_points.h"
#include "request/request.h"

struct FileSource {
    MapLoader compressorMap;
    TurbineLoader turbineMap;
    LogReader log;
};

// Every file read from disk as it is asked for.
FileSource diskFiles();

#endif
