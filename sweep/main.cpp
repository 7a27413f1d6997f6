// brenvik-sweep: command-line entry. All checks come before any output.
#include "options.h"
#include "output.h"
#include "png_export.h"
#include "svg_plot.h"
#include "sweep.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <unistd.h>

#ifndef BRENVIK_VERSION
#define BRENVIK_VERSION "unknown"
#endif

namespace {

int fail(const std::string& message) {
    std::cerr << "brenvik-sweep: " << message << std::endl;
    return 2;
}

// Writes next to the target and renames, so a failed write leaves nothing behind.
bool writeWhole(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << content;
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

size_t columnOf(const SweepTable& table, const std::string& name) {
    for (size_t c = 0; c < table.columns.size(); ++c)
        if (table.columns[c].name == name)
            return c;
    return table.columns.size();
}

MapZone zoneCalled(const std::string& name) {
    for (MapZone zone :
         {MapZone::ok, MapZone::surge, MapZone::choke, MapZone::overspeed, MapZone::offMap})
        if (name == zoneName(zone))
            return zone;
    return MapZone::offMap;
}

// One compressor's operating line for each map (or the one line without a map):
// corrected flow against pressure ratio, the zone colouring its markers.
std::vector<std::vector<OperatingPoint>> operatingLines(const SweepTable& table) {
    const size_t flow = columnOf(table, "corrected_flow_lb_min");
    const size_t ratio = columnOf(table, "pressure_ratio");
    const size_t zone = columnOf(table, "map_zone");
    const size_t lines = std::max<size_t>(1, table.ranking.size());
    std::vector<std::vector<OperatingPoint>> out(lines);
    auto value = [](const Cell& cell) {
        return cell.kind == Cell::number ? cell.value : std::nan("");
    };
    const size_t perLine = table.rows.size() / lines;
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        OperatingPoint p{row[0].value, value(row[flow]), value(row[ratio])};
        if (zone < row.size())
            p.zone = zoneCalled(row[zone].word);
        out[r / perLine].push_back(p);
    }
    return out;
}

// The picture: the operating line, on its map when there is one, side by side with
// several.
std::string picture(const SweepRequest& request, const SweepTable& table) {
    const auto lines = operatingLines(table);
    if (request.maps.size() > 1)
        return mapsSideBySideSvg(lines, request.maps);
    return operatingLineSvg(lines[0], request.maps.empty() ? nullptr : &request.maps[0]);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 1) {
        std::cerr << shortUsageText();
        return 2;
    }
    const ParseResult parsed = parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.request.help) {
        std::cout << usageText();
        return 0;
    }
    if (parsed.request.version) {
        std::cout << "brenvik-sweep " << BRENVIK_VERSION << "\n";
        return 0;
    }
    if (!parsed.error.empty())
        return fail(parsed.error);
    const SweepRequest& request = parsed.request;

    const SweepTable table = computeSweep(request);
    // Every file is made before any is written; a file that cannot be written takes
    // the ones written before it away again.
    std::vector<std::pair<std::string, std::string>> files; // option, path, then content
    std::vector<std::string> contents;
    if (!request.svgPath.empty() || !request.pngPath.empty()) {
        const std::string svg = picture(request, table);
        if (!request.svgPath.empty()) {
            files.push_back({"--svg", request.svgPath});
            contents.push_back(svg);
        }
        if (!request.pngPath.empty()) {
            std::string png, why;
            if (!svgToPng(svg, png, why))
                return fail("--png \"" + request.pngPath + "\": " + why);
            files.push_back({"--png", request.pngPath});
            contents.push_back(png);
        }
    }
    if (!request.rankCsvPath.empty()) {
        files.push_back({"--rank-csv", request.rankCsvPath});
        contents.push_back(renderRankingCsv(table));
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (!writeWhole(files[i].second, contents[i])) {
            for (size_t j = 0; j < i; ++j)
                std::remove(files[j].second.c_str());
            return fail(files[i].first + " \"" + files[i].second + "\": cannot be written");
        }

    switch (request.format) {
    case OutputFormat::table:
        std::cout << renderTable(table, request.allColumns);
        break;
    case OutputFormat::csv:
        std::cout << renderCsv(table);
        break;
    case OutputFormat::json:
        std::cout << renderJson(table);
        break;
    }
    return 0;
}
