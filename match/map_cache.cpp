/*
 * Hands back a map or log already read as long as the file's stamp and the settings it was read
 * with are unchanged, and otherwise reads it and keeps the result. Maps are kept one for each
 * path, the log in a single slot, so two logs asked for in turn are read again each time.
 */
#include "map_cache.h"

namespace {

bool sameDefaults(const MapFileDefaults& a, const MapFileDefaults& b) {
    return a.flowInKgPerS == b.flowInKgPerS && a.referenceRankine == b.referenceRankine &&
           a.referencePsia == b.referencePsia;
}

// Order counts: the same picks in another order make the log be read again.
bool samePicks(const std::vector<LogColumnPick>& a, const std::vector<LogColumnPick>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].name != b[i].name || a[i].unit != b[i].unit)
            return false;
    return true;
}

} // namespace

MapLoad loadCached(MapCache& cache, const std::string& path, const MapFileDefaults& defaults) {
    FileStamp stamp;
    if (!stampOf(path, stamp)) {
        cache.byPath.erase(path);
        ++cache.reads;
        return loadMapFile(path, defaults); // says why
    }
    const auto found = cache.byPath.find(path);
    if (found != cache.byPath.end() && found->second.stamp == stamp &&
        sameDefaults(found->second.defaults, defaults))
        return found->second.load;
    ++cache.reads;
    CachedMap& now = cache.byPath[path];
    // The stamp was taken before this read, so a file rewritten in between differs from it at the
    // next call and is read again.
    now = {stamp, defaults, loadMapFile(path, defaults)};
    return now.load;
}

LogRead logCached(MapCache& cache, const std::string& path,
                  const std::vector<LogColumnPick>& picks) {
    FileStamp stamp;
    const bool stamped = stampOf(path, stamp);
    CachedLog& was = cache.log;
    if (stamped && was.path == path && was.stamp == stamp && samePicks(was.picks, picks))
        return was.read;
    ++cache.reads;
    // Without a stamp the result is kept under an empty path, which a later call for this path
    // does not match.
    was = {stamped ? path : "", stamp, picks, readLogFile(path, picks)};
    return was.read;
}
