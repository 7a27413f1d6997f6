/*
 * Cuts a sweep's rows into one operating line for each ranked map and draws them, side by side for
 * several maps or as a single chart.
 */
#include "picture.h"

#include <algorithm>
#include <cmath>

namespace {

// The table holds a zone as its word, so it is matched back against zoneName; a word that fits
// none counts as off the map.
MapZone zoneCalled(const std::string& name) {
    for (MapZone zone :
         {MapZone::ok, MapZone::surge, MapZone::choke, MapZone::overspeed, MapZone::offMap})
        if (name == zoneName(zone))
            return zone;
    return MapZone::offMap;
}

} // namespace

std::vector<std::vector<OperatingPoint>> operatingLines(const SweepTable& table) {
    const size_t flow = columnIndex(table, "corrected_flow_lb_min");
    const size_t ratio = columnIndex(table, "pressure_ratio");
    const size_t zone = columnIndex(table, "map_zone");
    const size_t lines = std::max<size_t>(1, table.ranking.size());
    std::vector<std::vector<OperatingPoint>> out(lines);
    auto value = [](const Cell& cell) {
        return cell.kind == Cell::number ? cell.value : std::nan("");
    };
    const size_t perLine = std::max<size_t>(1, table.rows.size() / lines);
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        OperatingPoint p{row[0].value, value(row[flow]), value(row[ratio])};
        if (zone < row.size())
            p.zone = zoneCalled(row[zone].word);
        out[std::min(lines - 1, r / perLine)].push_back(p);
    }
    return out;
}

std::string sweepPicture(const SweepRequest& request, const SweepTable& table) {
    const auto lines = operatingLines(table);
    if (request.maps.size() > 1)
        return mapsSideBySideSvg(lines, request.maps);
    // There is at least one line even without a ranking, so lines[0] exists.
    return operatingLineSvg(lines[0], request.maps.empty() ? nullptr : &request.maps[0]);
}
