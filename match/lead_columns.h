// The columns of the rows' table a tuner matches a turbo by: a point's speed, boost,
// place on the map and what limits it. The window's table shows them first, so that
// they stand in view at its least width; the pointer's figures show only them.
#ifndef BRENVIK_MATCH_LEAD_COLUMNS_H
#define BRENVIK_MATCH_LEAD_COLUMNS_H

#include <algorithm>
#include <iterator>
#include <string>

const std::string leadColumns[] = {"rpm",           "boost",        "PR",         "corr flow",
                                   "zone",          "surge margin", "efficiency", "shaft speed",
                                   "vane position", "EMAP",         "limit"};

// On a turbine's chart the pointer's figures are the turbine's: the speed and boost (of
// the lead columns), then these of the rows' CSV columns, each named as a tuner reads it,
// then the lead columns a turbine gives.
struct TurbineTipColumn {
    const char* csvName;
    const char* shownName;
    const char* unit;
};
const TurbineTipColumn turbineTipColumns[] = {
    {"expansion_ratio", "expansion ratio", ""},
    {"turbine_corrected_flow_lb_min", "turbine corrected flow", "lb/min"},
    {"turbine_corrected_flow_kg_s", "turbine corrected flow", "kg/s"},
    {"turbine_eff_pct", "turbine efficiency", "%"},
    {"turbine_zone", "turbine zone", ""}};
const std::string turbineTipLeads[] = {"rpm", "boost"};
const std::string turbineTipTrail[] = {"vane position", "EMAP", "limit"};

// Its place among them, or past their end for any other column.
inline size_t leadPlace(const std::string& name) {
    return size_t(std::find(std::begin(leadColumns), std::end(leadColumns), name) -
                  std::begin(leadColumns));
}

inline bool isLeadColumn(const std::string& name) {
    return leadPlace(name) < std::size(leadColumns);
}

#endif
