// Benchmark, not a test: 10 000 rows whose boost is solved for a power target,
// beside the same rows with a fixed boost, in one run. Prints the time per row of
// each and their ratio, best of several rounds.
#include "options.h"
#include "sweep.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double bestSeconds(const SweepRequest& request, int rounds, size_t& rows) {
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const SweepTable table = computeSweep(request);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        rows = table.rows.size();
        best = std::min(best, took.count());
    }
    return best;
}

SweepRequest requestFor(const std::vector<std::string>& boost) {
    std::vector<std::string> args = {"--cc",         "2000",        "--rpm",
                                     "1001:11000:1", "--ve",        "2000:85,4500:98,7000:92",
                                     "--temp-c",     "30",          "--turbo-eff",
                                     "72",           "--inter-eff", "75",
                                     "--drop-psi",   "1",           "--afr",
                                     "12.5",         "--bsfc",      "0.55"};
    args.insert(args.end(), boost.begin(), boost.end());
    const ParseResult parsed = parseArguments(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "sweep_solve: %s\n", parsed.error.c_str());
        std::exit(1);
    }
    return parsed.request;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    size_t fixedRows = 0, solvedRows = 0;
    const double fixed = bestSeconds(requestFor({"--psi", "18"}), rounds, fixedRows);
    const double solved = bestSeconds(requestFor({"--target-hp", "250"}), rounds, solvedRows);
    std::printf("fixed boost:  %zu rows, %.3f ms, %.2f us a row\n", fixedRows, fixed * 1e3,
                fixed / fixedRows * 1e6);
    std::printf("target power: %zu rows, %.3f ms, %.2f us a row\n", solvedRows, solved * 1e3,
                solved / solvedRows * 1e6);
    std::printf("solve / fixed: %.2f (at most 5 wanted)\n", solved / fixed);
    return 0;
}
