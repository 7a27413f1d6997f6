/*
 * Turns a bench's table of points into a compressor map: each row is checked and converted, the
 * rows are grouped by speed, and each group becomes a speed line whose two ends go into the surge
 * and choke lines. The first fault met ends the parse and is returned in the load, whose map may
 * then be empty or half filled. Efficiencies stay as written until all rows are in, because the
 * whole column decides whether they are fractions or percentages.
 */
#include "map_files/gas_stand_compressor.h"

#include "map_files/gas_stand_table.h"
#include "model/units.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// These values index fields, place and each row's numbers alike, so their order must match that of
// fields.
enum Field { speedColumn, flowColumn, ratioColumn, efficiencyColumn };

const std::vector<TableField> fields = {
    {{"NC", "RPM"}, true}, {{"WC"}, true}, {{"PRC"}, true}, {{"ETAC"}, true}};

const int rpmPerKrpm = 1000;

struct Measured {
    MapPoint point;
    double efficiency;
    int line;
};

} // namespace

MapLoad parseGasStandCompressor(const std::string& text, const std::string& name,
                                const MapFileDefaults& defaults) {
    MapLoad load;
    const GasStandTable table = readGasStandTable(text, name);
    if (!table.fault.empty()) {
        load.fault = table.fault;
        return load;
    }
    std::vector<int> place;
    if (!placeFields(table, fields, place)) {
        load.fault = atLine(name, table.headerLine) +
                     "a compressor table needs the columns NC or RPM (speed), WC (flow), "
                     "PRC (pressure ratio) and ETAC (efficiency)";
        return load;
    }
    // The table's own reference wins over the defaults'.
    const double rankine = table.hasReference ? table.referenceRankine : defaults.referenceRankine;
    const double psia = table.hasReference ? table.referencePsia : defaults.referencePsia;
    // Corrected flow goes with the root of the reference temperature and against the reference
    // pressure: a table reference at twice our pressure halves its flows here.
    const double flowScale = flowToLbMin(unitOf(table, place[flowColumn])) *
                             std::sqrt(rankine / referenceRankine) * (referencePsia / psia);
    const double speedScale = unitOf(table, place[speedColumn]) == "KRPM" ? rpmPerKrpm : 1;
    // Keyed by the exact speed and walked in rising order; speeds of 100000 and 100001 make two
    // lines.
    std::map<double, std::vector<Measured>> bySpeed;
    std::vector<EfficiencyValue> efficiencies;
    for (const GasStandTable::Row& row : table.rows) {
        std::vector<double> n;
        load.fault = rowNumbers(table, row, place, name, n);
        if (!load.fault.empty())
            return load;
        // Written as !(x > 0) so that NaN is refused too; isfinite then refuses infinity.
        if (!(n[speedColumn] > 0) || !(n[flowColumn] > 0) || !(n[ratioColumn] > 0) ||
            !(n[efficiencyColumn] > 0) || !std::isfinite(n[speedColumn]) ||
            !std::isfinite(n[flowColumn]) || !std::isfinite(n[ratioColumn]) ||
            !std::isfinite(n[efficiencyColumn])) {
            load.fault = atLine(name, row.line) +
                         "a point needs a speed, flow, pressure ratio and efficiency above 0";
            return load;
        }
        // The flow is checked in lb/min at the table's own reference, before the correction to
        // ours.
        load.fault = outsideMapRange(n[speedColumn] * speedScale, n[ratioColumn], "pressure ratio",
                                     highestMapRatio,
                                     n[flowColumn] * flowToLbMin(unitOf(table, place[flowColumn])));
        if (!load.fault.empty()) {
            load.fault = atLine(name, row.line) + load.fault;
            return load;
        }
        efficiencies.push_back({n[efficiencyColumn], row.line});
        bySpeed[n[speedColumn] * speedScale].push_back(
            {{n[flowColumn] * flowScale, n[ratioColumn]}, n[efficiencyColumn], row.line});
    }
    if (bySpeed.empty()) {
        load.fault = atLine(name, table.lastLine) + "no points";
        return load;
    }
    const EfficiencyScale scale = efficiencyScale(efficiencies, name);
    if (!scale.fault.empty()) {
        load.fault = scale.fault;
        return load;
    }
    const bool fraction = scale.fraction;
    CompressorMap& map = load.map;
    map.name = name;
    map.speedLimitRpm = table.speedLimitRpm;
    map.edgesFromLines = true;
    // 0 means none stated, which leaves the map's own initial value in place.
    if (table.inertiaKgM2 > 0)
        map.inertiaKgM2 = table.inertiaKgM2;
    map.fileReferenceRankine = rankine;
    map.fileReferencePsia = psia;
    for (auto& [rpm, points] : bySpeed) {
        if (points.size() < 2) {
            load.fault = atLine(name, points.front().line) + "the speed line " + formatNumber(rpm) +
                         " has this point alone; a line needs 2";
            return load;
        }
        // The ends of the sorted line become its surge and choke points; points of equal flow keep
        // the table's order.
        std::stable_sort(points.begin(), points.end(), [](const Measured& a, const Measured& b) {
            return a.point.flow < b.point.flow;
        });
        SpeedLine line{rpm, {}, {}};
        for (const Measured& m : points) {
            line.points.push_back(m.point);
            line.efficiencyPct.push_back(fraction ? m.efficiency * 100 : m.efficiency);
        }
        map.surge.push_back(line.points.front());
        map.choke.push_back(line.points.back());
        map.speedLines.push_back(line);
    }
    // Each speed line added one surge point, so this counts the lines.
    if (map.surge.size() < 2) {
        load.fault = name + ": one speed line; a map needs two or more to bound it";
        return load;
    }
    // Checked last, so that every fault of the table itself is named first.
    if (!table.hasReference && !defaults.hasReference) {
        load.fault = name + ": states no reference of its corrected flow: add a comment "
                            "\"% P reference: 100000Pa - T reference: 298 K\" or give "
                            "--map-reference";
        return load;
    }
    sortMap(map);
    return load;
}
