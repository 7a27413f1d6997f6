/*
 * Gathers the disk readers into one source, the lambda giving readLogFile the three-argument form
 * the log's reader is called with.
 */
#include "pipeline/file_source.h"

#include "log_files/log_file.h"
#include "map_files/map_file.h"
#include "map_files/turbine_file.h"

FileSource diskFiles() {
    return {loadMapFile, loadTurbineFile,
            [](const std::string& path, const std::vector<LogColumnPick>& picks,
               const LogRows& rows) { return readLogFile(path, picks, rows); }};
}
