// Benchmark, not a test: 10 000 rows whose boost is solved for a power target, and
// 10 000 rows whose compressor efficiency is read from the large example map, beside
// the same rows with a fixed boost and efficiency, in one run. Prints the time per row
// of each and the ratios, best of several rounds.
#include "../library/request_args.h"
#include "rows/sweep.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double bestSeconds(const PreparedMatch& match, int rounds, size_t& rows) {
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const SweepTable table = computeSweep(match.used, match.maps);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        rows = table.rows.size();
        best = std::min(best, took.count());
    }
    return best;
}

PreparedMatch matchFor(const std::vector<std::string>& boost) {
    // The engine; the boost and, unless given, a compressor efficiency of 72 % follow.
    std::vector<std::string> args = {"--cc", "2000", "--rpm", "1001:11000:1"};
    args.insert(args.end(), {"--ve", "2000:85,4500:98,7000:92", "--temp-c", "30"});
    args.insert(args.end(), {"--inter-eff", "75", "--drop-psi", "1"});
    args.insert(args.end(), {"--afr", "12.5", "--bsfc", "0.55"});
    args.insert(args.end(), boost.begin(), boost.end());
    if (std::find(args.begin(), args.end(), "--turbo-eff") == args.end())
        args.insert(args.end(), {"--turbo-eff", "72"});
    PreparedMatch prepared = matchFromArgs(args);
    if (isFault(prepared.fault)) {
        std::fprintf(stderr, "sweep_solve: %s\n", describe(prepared.fault).c_str());
        std::exit(1);
    }
    return prepared;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    const std::string map = std::string(EXAMPLES_DIR) + "/large-compressor.csv";
    const PreparedMatch fixedRequest = matchFor({"--psi", "18"});
    const PreparedMatch solvedRequest = matchFor({"--target-hp", "250"});
    const PreparedMatch mapRequest = matchFor({"--psi", "18", "--map", map, "--turbo-eff", "map"});
    // Once each untimed, so that none pays alone for the memory the first run takes.
    for (const PreparedMatch* m : {&fixedRequest, &solvedRequest, &mapRequest})
        computeSweep(m->used, m->maps);
    size_t fixedRows = 0, solvedRows = 0, mapRows = 0;
    const double fixed = bestSeconds(fixedRequest, rounds, fixedRows);
    const double solved = bestSeconds(solvedRequest, rounds, solvedRows);
    const double onMap = bestSeconds(mapRequest, rounds, mapRows);
    std::printf("fixed boost:  %zu rows, %.3f ms, %.2f us a row\n", fixedRows, fixed * 1e3,
                fixed / fixedRows * 1e6);
    std::printf("target power: %zu rows, %.3f ms, %.2f us a row\n", solvedRows, solved * 1e3,
                solved / solvedRows * 1e6);
    std::printf("solve / fixed: %.2f (at most 5 wanted)\n", solved / fixed);
    std::printf("map efficiency: %zu rows, %.3f ms, %.2f us a row; / fixed: %.2f\n", mapRows,
                onMap * 1e3, onMap / mapRows * 1e6, onMap / fixed);
    return 0;
}
