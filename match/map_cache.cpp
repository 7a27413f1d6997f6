#include "map_cache.h"

#include <sys/stat.h>

namespace {

bool sameDefaults(const MapFileDefaults& a, const MapFileDefaults& b) {
    return a.flowInKgPerS == b.flowInKgPerS && a.referenceRankine == b.referenceRankine &&
           a.referencePsia == b.referencePsia;
}

} // namespace

MapLoad loadCached(MapCache& cache, const std::string& path, const MapFileDefaults& defaults) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        cache.byPath.erase(path);
        ++cache.reads;
        return loadMapFile(path, defaults); // says why
    }
    CachedMap now;
    now.device = info.st_dev;
    now.inode = info.st_ino;
    now.size = info.st_size;
    now.modifiedSeconds = info.st_mtim.tv_sec;
    now.modifiedNanoseconds = info.st_mtim.tv_nsec;
    now.defaults = defaults;
    const auto found = cache.byPath.find(path);
    if (found != cache.byPath.end()) {
        const CachedMap& was = found->second;
        if (was.device == now.device && was.inode == now.inode && was.size == now.size &&
            was.modifiedSeconds == now.modifiedSeconds &&
            was.modifiedNanoseconds == now.modifiedNanoseconds &&
            sameDefaults(was.defaults, defaults))
            return was.load;
    }
    ++cache.reads;
    now.load = loadMapFile(path, defaults);
    cache.byPath[path] = now;
    return now.load;
}
