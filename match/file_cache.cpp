/*
 * Each lookup stamps the file, answers from the kept entry while the stamp and the way of reading
 * still match, and otherwise reads through cache.from and keeps the result. Maps and turbine maps
 * have an entry per path, while the log has a single slot that a log at another path replaces.
 * cachedFiles hands out the three lookups as a file source that refers to the cache.
 */
#include "file_cache.h"

#include "map_files/gas_stand_turbine.h"

namespace {

bool sameDefaults(const MapFileDefaults& a, const MapFileDefaults& b) {
    return a.flowInKgPerS == b.flowInKgPerS && a.referenceRankine == b.referenceRankine &&
           a.referencePsia == b.referencePsia;
}

// The same file read the same way, whatever vane position is picked from it.
bool sameReading(const TurbineFileDefaults& a, const TurbineFileDefaults& b) {
    return a.hasReference == b.hasReference && a.referenceRankine == b.referenceRankine &&
           a.referencePsia == b.referencePsia && a.flowInKgPerS == b.flowInKgPerS;
}

// Compared in order: the same picks listed differently count as another reading.
bool samePicks(const std::vector<LogColumnPick>& a, const std::vector<LogColumnPick>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].name != b[i].name || a[i].unit != b[i].unit)
            return false;
    return true;
}

MapLoad mapCached(FileCache& cache, const std::string& path, const MapFileDefaults& defaults) {
    FileStamp stamp;
    if (!stampOf(path, stamp)) {
        // With its entry dropped, a file that comes back is read afresh, even under its old stamp.
        cache.maps.erase(path);
        return cache.from.compressorMap(path, defaults); // says why
    }
    const auto found = cache.maps.find(path);
    if (found != cache.maps.end() && found->second.stamp == stamp &&
        sameDefaults(found->second.defaults, defaults))
        return found->second.load;
    CachedMap& now = cache.maps[path];
    // The stamp was taken before this read, so a file written in between is kept under the older
    // stamp and the next call reads it again.
    now = {stamp, defaults, cache.from.compressorMap(path, defaults)};
    return now.load;
}

TurbineMapLoad turbineCached(FileCache& cache, const std::string& path,
                             const TurbineFileDefaults& defaults) {
    TurbineFileDefaults every = defaults;
    every.everyVane = true;
    FileStamp stamp;
    if (!stampOf(path, stamp)) {
        cache.turbines.erase(path);
        return cache.from.turbineMap(path, defaults); // says why
    }
    const auto found = cache.turbines.find(path);
    // The vane position is left out of the match: asking for 0.4 and then 0.6 reads the file once
    // and picks from it twice.
    if (found != cache.turbines.end() && found->second.stamp == stamp &&
        sameReading(found->second.defaults, defaults))
        return atVanePosition(found->second.every, defaults);
    CachedTurbine& now = cache.turbines[path];
    // An error is kept like a map, and comes back until the file or the defaults change.
    now = {stamp, defaults, cache.from.turbineMap(path, every)};
    return atVanePosition(now.every, defaults);
}

// The window keeps the log's every row: a key press measures it again without reading it.
LogRead logCached(FileCache& cache, const std::string& path,
                  const std::vector<LogColumnPick>& picks, const LogRows& rows) {
    FileStamp stamp;
    const bool stamped = stampOf(path, stamp);
    CachedLog& was = cache.log;
    // A log that cannot be stamped is read again at every call.
    if (!stamped || was.path != path || !(was.stamp == stamp) || !samePicks(was.picks, picks))
        was = {stamped ? path : "", stamp, picks, withRowsKept([&](const LogRows& keep) {
                   return cache.from.log(path, picks, keep);
               })};
    return replayRows(was.read, rows);
}

} // namespace

FileCache diskCache() {
    FileCache cache;
    cache.from = diskFiles();
    return cache;
}

// The lambdas hold the cache by reference, so it must stay where it is while the source is in use.
FileSource cachedFiles(FileCache& cache) {
    FileSource source;
    source.compressorMap = [&cache](const std::string& path, const MapFileDefaults& defaults) {
        return mapCached(cache, path, defaults);
    };
    source.turbineMap = [&cache](const std::string& path, const TurbineFileDefaults& defaults) {
        return turbineCached(cache, path, defaults);
    };
    source.log = [&cache](const std::string& path, const std::vector<LogColumnPick>& picks,
                          const LogRows& rows) { return logCached(cache, path, picks, rows); };
    return source;
}
