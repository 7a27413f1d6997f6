// brenvik-sweep: command-line entry. All checks come before any output.
#include "options.h"
#include "output.h"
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

// One compressor's operating line: corrected flow against pressure ratio.
std::vector<OperatingPoint> operatingLine(const SweepTable& table) {
    size_t flow = 0, ratio = 0;
    for (size_t c = 0; c < table.columns.size(); ++c) {
        if (table.columns[c].name == "corrected_flow_lb_min")
            flow = c;
        if (table.columns[c].name == "pressure_ratio")
            ratio = c;
    }
    std::vector<OperatingPoint> points;
    for (const auto& row : table.rows) {
        auto value = [](const Cell& cell) {
            return cell.kind == Cell::number ? cell.value : std::nan("");
        };
        points.push_back({row[0].value, value(row[flow]), value(row[ratio])});
    }
    return points;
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
    if (!request.svgPath.empty() &&
        !writeWhole(request.svgPath, operatingLineSvg(operatingLine(table))))
        return fail("--svg \"" + request.svgPath + "\": cannot be written");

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
