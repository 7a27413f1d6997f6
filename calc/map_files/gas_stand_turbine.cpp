/*
 * Turns a bench's turbine table into one map for each vane position, then settles on the position
 * to use. parseEveryVanePosition checks the rows and builds the speed lines of every position;
 * atVanePosition takes that result and picks one map by the defaults, so a caller can also keep
 * all positions and pick later. A fault from the first step passes through the second unchanged.
 */
#include "map_files/gas_stand_turbine.h"

#include "map_files/gas_stand_table.h"

#include "model/units.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

// The order must match that of fields below, since these values index place and each row's
// numbers.
enum Field { vaneColumn, speedColumn, ratioColumn, flowColumn, efficiencyColumn };

// As benches and tools name them: "VNT NT* PRT WT* ETAT", "Nozzle RPM PRT Q EtaT", or a
// gridded map's "Vane, RPM corr [1/min], ER [ - ], M corr [kg/s], eta [fraction]".
const std::vector<TableField> fields = {{{"VNT", "NOZZLE", "VANE"}, false},
                                        {{"NT", "RPM", "RPM CORR"}, true},
                                        {{"PRT", "ER"}, true},
                                        {{"WT", "Q", "M CORR"}, true},
                                        {{"ETATM", "ETAT", "ETA"}, false}};

} // namespace

TurbineMapLoad parseGasStandTurbine(const std::string& text, const std::string& name,
                                    const TurbineFileDefaults& defaults) {
    return atVanePosition(parseEveryVanePosition(text, name, defaults), defaults);
}

// Without a vane column the positions and their maps stay empty and load.map holds the only map.
TurbineMapLoad parseEveryVanePosition(const std::string& text, const std::string& name,
                                      const TurbineFileDefaults& defaults) {
    // The map starts with the defaults' values; a reference stated in the table replaces theirs
    // below.
    TurbineMapLoad load{turbineMapAtDefaults(name, defaults), "", {}};
    TurbineMap& map = load.map;
    bool hasReference = defaults.hasReference;
    const GasStandTable table = readGasStandTable(text, name);
    if (!table.fault.empty()) {
        load.fault = table.fault;
        return load;
    }
    if (table.hasReference) {
        map.referenceRankine = table.referenceRankine, map.referencePsia = table.referencePsia;
        hasReference = true;
    }
    std::vector<int> place;
    if (!placeFields(table, fields, place)) {
        load.fault = atLine(name, table.headerLine) +
                     "a turbine table needs the columns NT or RPM (speed), PRT or ER (expansion "
                     "ratio) and WT or Q (flow); ETAT (efficiency) and VNT, Nozzle or Vane (vane "
                     "position) may stand beside them";
        return load;
    }
    // Only the unit is converted. The flows stay at the table's reference, which the map carries
    // with it.
    const double flowScale = flowToLbMin(unitOf(table, place[flowColumn]));
    // The numbers, row by row; the vane positions there are.
    struct Point {
        // vane and efficiency are NaN when the table has no such column.
        double vane, speed, ratio, flow, efficiency;
        int line;
    };
    std::vector<Point> points;
    std::vector<double> vanes;
    std::vector<EfficiencyValue> efficiencies;
    for (const GasStandTable::Row& row : table.rows) {
        std::vector<double> n;
        load.fault = rowNumbers(table, row, place, name, n);
        if (!load.fault.empty())
            return load;
        const Point p{n[vaneColumn], n[speedColumn],      n[ratioColumn],
                      n[flowColumn], n[efficiencyColumn], row.line};
        // The negated comparisons refuse NaN as well. A flow of 0 is allowed, but a ratio of
        // exactly 1 is not.
        if (!(p.ratio > 1) || !(p.flow >= 0) || !(p.speed > 0)) {
            load.fault = atLine(name, row.line) +
                         "a point needs a speed above 0, a ratio above 1 and a flow of 0 or more";
            return load;
        }
        load.fault = outsideMapRange(p.speed, p.ratio, "expansion ratio", highestTurbineMapRatio,
                                     p.flow * flowScale);
        if (!load.fault.empty()) {
            load.fault = atLine(name, row.line) + load.fault;
            return load;
        }
        // Without the column the list stays empty, which efficiencyScale accepts without a fault.
        if (place[efficiencyColumn] >= 0)
            efficiencies.push_back({p.efficiency, row.line});
        if (place[vaneColumn] >= 0 && std::find(vanes.begin(), vanes.end(), p.vane) == vanes.end())
            vanes.push_back(p.vane);
        points.push_back(p);
    }
    if (points.empty()) {
        load.fault = atLine(name, table.lastLine) + "no points";
        return load;
    }
    const EfficiencyScale scale = efficiencyScale(efficiencies, name);
    if (!scale.fault.empty()) {
        load.fault = scale.fault;
        return load;
    }
    const bool fraction = scale.fraction;
    std::sort(vanes.begin(), vanes.end());
    load.vanes.positions = vanes;
    if (!hasReference) {
        load.fault = name + ": states no reference of its corrected flow: add a comment "
                            "\"% P reference: 100000Pa - T reference: 298 K\" or give "
                            "--turbine-reference";
        return load;
    }
    // The speed lines of every position; the map is the chosen one's.
    const std::vector<double> positions = vanes.empty() ? std::vector<double>{NAN} : vanes;
    // Copied before the loop because map refers to load.map, which the first pass fills; starting
    // from that would carry the first position's lines into the next.
    const TurbineMap blank = map;
    for (double position : positions) {
        std::map<double, TurbineLine> bySpeed;
        for (const Point& p : points) {
            if (!vanes.empty() && p.vane != position)
                continue;
            TurbineLine& line = bySpeed[p.speed];
            line.speed = p.speed;
            // Percent throughout: 0.68 in a column of fractions becomes 68.
            const double efficiency = place[efficiencyColumn] < 0 ? NAN
                                      : fraction                  ? p.efficiency * 100
                                                                  : p.efficiency;
            line.points.push_back({p.ratio, p.flow * flowScale, efficiency});
        }
        TurbineMap positionMap = blank;
        for (auto& [speed, line] : bySpeed) {
            // Counted for each position by itself: two points at one speed but at different vane
            // positions make two lines of one point, and a fault.
            if (line.points.size() < 2) {
                load.fault =
                    name + ": the speed line " + formatNumber(speed) +
                    (vanes.empty() ? "" : " at the vane position " + formatNumber(position)) +
                    " has fewer than 2 points";
                return load;
            }
            positionMap.lines.push_back(line);
        }
        sortTurbineMap(positionMap);
        // The lowest position's map stands in load.map until atVanePosition chooses.
        if (vanes.empty() || position == vanes.front())
            load.map = positionMap;
        // Added in the rising order of positions, so that one index serves both lists, as
        // atVanePosition needs.
        if (!vanes.empty())
            load.vanes.maps.push_back(positionMap);
    }
    return load;
}

// Works on its own copy of the load. With everyVane set, or with no vane positions, the load is
// returned as it came; otherwise only map is replaced and the full set stays in vanes.
TurbineMapLoad atVanePosition(TurbineMapLoad every, const TurbineFileDefaults& defaults) {
    const std::vector<double>& vanes = every.vanes.positions;
    if (!every.fault.empty() || vanes.empty() || defaults.everyVane)
        return every;
    // The position the map is read at: the one asked for (or the nearest of the table's
    // to a position between them), or the only one.
    const std::string& name = every.map.name;
    const std::string list = numberList(vanes);
    size_t chosen = 0;
    if (defaults.hasVane) {
        // A position outside the table's range is refused, not moved to the nearest end; NaN fails
        // this test too.
        if (!(defaults.vane >= vanes.front() && defaults.vane <= vanes.back())) {
            every.fault = name + ": no vane position " + formatNumber(defaults.vane) +
                          "; the table has " + list;
            return every;
        }
        // The strict comparison gives a tie to the lower position: of 20, 40 and 60, a request for
        // 50 picks 40.
        for (size_t i = 0; i < vanes.size(); ++i)
            if (std::abs(vanes[i] - defaults.vane) < std::abs(vanes[chosen] - defaults.vane))
                chosen = i;
    } else if (vanes.size() > 1) {
        every.fault =
            name + ": the table holds the vane positions " + list + ": pick one with --vane";
        return every;
    }
    every.map = every.vanes.maps[chosen];
    return every;
}
