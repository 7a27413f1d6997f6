// brenvik-sweep: command-line entry. All checks come before any output.
#include "svg_plot.h"
#include "sweep.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <unistd.h>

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

} // namespace

int main(int argc, char** argv) {
    const ParseResult parsed = parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.request.help) {
        std::cout << usageText();
        return 0;
    }
    if (!parsed.error.empty())
        return fail(parsed.error);
    const SweepRequest& request = parsed.request;

    // The boost, and so the pressure ratio, is the same at every speed.
    const double pressureRatio = modelFor(request, request.speeds.front()).presRatio;
    std::vector<std::vector<double>> rows;
    std::vector<OperatingPoint> points;
    for (double rpm : request.speeds) {
        rows.push_back(computeRow(request, rpm));
        points.push_back({rpm, rows.back().back(), pressureRatio});
    }
    if (!request.svgPath.empty() && !writeWhole(request.svgPath, operatingLineSvg(points)))
        return fail("--svg \"" + request.svgPath + "\": cannot be written");

    switch (request.format) {
    case OutputFormat::table:
        std::cout << renderTable(rows);
        break;
    case OutputFormat::csv:
        std::cout << renderCsv(rows);
        break;
    case OutputFormat::json:
        std::cout << renderJson(rows);
        break;
    }
    return 0;
}
