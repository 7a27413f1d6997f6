// brenvik-sweep: command-line entry. All checks come before any output.
#include "files.h"
#include "options.h"
#include "output.h"
#include "picture.h"
#include "svg_render.h"
#include "sweep.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#ifndef BRENVIK_VERSION
#define BRENVIK_VERSION "unknown"
#endif

namespace {

int fail(const std::string& message) {
    std::cerr << "brenvik-sweep: " << message << std::endl;
    return 2;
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
    struct OutputFile {
        const char* option;
        std::string path, content;
    };
    std::vector<OutputFile> files;
    if (!request.svgPath.empty() || !request.pngPath.empty()) {
        const std::string svg = sweepPicture(request, table);
        if (!request.svgPath.empty())
            files.push_back({"--svg", request.svgPath, svg});
        if (!request.pngPath.empty()) {
            std::string png, why;
            if (!svgToPng(svg, png, why))
                return fail("--png \"" + request.pngPath + "\": " + why);
            files.push_back({"--png", request.pngPath, png});
        }
    }
    if (!request.rankCsvPath.empty())
        files.push_back({"--rank-csv", request.rankCsvPath, renderRankingCsv(table)});
    for (size_t i = 0; i < files.size(); ++i)
        if (!writeWhole(files[i].path, files[i].content)) {
            for (size_t j = 0; j < i; ++j)
                std::remove(files[j].path.c_str());
            return fail(std::string(files[i].option) + " \"" + files[i].path +
                        "\": cannot be written");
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
