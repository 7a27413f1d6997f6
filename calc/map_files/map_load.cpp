#include "map_files/map_load.h"

TurbineMap turbineMapAtDefaults(const std::string& name, const TurbineFileDefaults& defaults) {
    TurbineMap map;
    map.name = name;
    map.referenceRankine = defaults.referenceRankine;
    map.referencePsia = defaults.referencePsia;
    return map;
}
