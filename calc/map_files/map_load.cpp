/*
 * Gives the map readers a turbine map that carries only a name and the default reference, and one
 * shared check of a point against the upper limits.
 */
#include "map_files/map_load.h"

#include "text_and_files/text.h"

TurbineMap turbineMapAtDefaults(const std::string& name, const TurbineFileDefaults& defaults) {
    TurbineMap map;
    map.name = name;
    map.referenceRankine = defaults.referenceRankine;
    map.referencePsia = defaults.referencePsia;
    return map;
}

// Reports the first limit passed, in the order flow, speed, ratio; a value equal to its limit is
// accepted. Lower bounds are left to the caller, and NaN passes because it compares false.
std::string outsideMapRange(double speedRpm, double ratio, const char* ratioName, double mostRatio,
                            double flowLbMin) {
    if (flowLbMin > highestMapFlowLbMin)
        return "the flow " + formatNumber(flowLbMin) + " lb/min is out of range (at most " +
               formatNumber(highestMapFlowLbMin) + " lb/min)";
    if (speedRpm > highestMapSpeedRpm)
        return "the speed " + formatNumber(speedRpm) + " rpm is out of range (at most " +
               formatNumber(highestMapSpeedRpm) + " rpm)";
    if (ratio > mostRatio)
        return std::string("the ") + ratioName + " " + formatNumber(ratio) +
               " is out of range (at most " + formatNumber(mostRatio) + ")";
    return "";
}
