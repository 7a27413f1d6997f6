// Benchmark, not a test: the turbo in time at 1 ms steps on the example bench compressor
// with the example turbine: a full-throttle step until it settles, a 2000-6500 rpm ramp at
// 500 rpm/s until it settles, and a step from part load whose cold wall warms for 60 s. Prints this
// process's CPU time for each run, the steady rows it takes its targets from included, and theirs
// alone, best of several rounds.
#include "../library/example_turbo_args.h"
#include "../library/request_args.h"
#include "cpu_time.h"
#include "spool/spool_runs.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

PreparedMatch matchWith(const std::vector<std::string>& run) {
    std::vector<std::string> args = exampleTurboArgs(EXAMPLES_DIR, "3500");
    args.insert(args.end(), run.begin(), run.end());
    PreparedMatch prepared = matchFromArgs(args);
    if (isFault(prepared.fault)) {
        std::fprintf(stderr, "spool_run: %s\n", describe(prepared.fault).c_str());
        std::exit(1);
    }
    return prepared;
}

// A run with the steady rows it takes its targets and gate-shut boost from, on one thread.
void measure(const char* what, const PreparedMatch& match, int rounds) {
    const SweepRequest& request = match.used;
    const SweepRequest steady = steadyRequest(request);
    SweepRequest targets = steady;
    targets.turbine.given = targetsNeedTurbine(match.maps);
    double best = 1e9, bestSteady = 1e9;
    size_t steps = 0;
    for (int i = 0; i < rounds; ++i) {
        const double start = processCpuMs();
        SpoolRuns runs = runSpools(request, match.maps, computeSweep(targets, match.maps));
        if (!targets.turbine.given)
            addGateShutBoost(runs, computeSweep(steady, match.maps));
        best = std::min(best, processCpuMs() - start);
        if (isFault(runs.fault) || runs.runs.empty()) {
            std::fprintf(stderr, "spool_run: %s\n", describe(runs.fault).c_str());
            std::exit(1);
        }
        steps = runs.runs.front().trace.steps.size();
        const double steadyStart = processCpuMs();
        computeSweep(steady, match.maps);
        bestSteady = std::min(bestSteady, processCpuMs() - steadyStart);
    }
    std::printf("%s: %zu steps, %.2f ms of CPU, of which the steady rows %.2f ms (best of %d)\n",
                what, steps, best, bestSteady, rounds);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    measure("step at 3500 rpm, until it settles", matchWith({"--spool-at", "3500"}), rounds);
    measure("ramp 2000-6500 rpm at 500 rpm/s, until it settles",
            matchWith({"--ramp", "2000:6500:500"}), rounds);
    // From part load with a cold exhaust: the wall warms for the whole 60 s.
    measure(
        "step at 3500 rpm from -7 psi and a 600 C exhaust, 60 s",
        matchWith({"--spool-at", "3500", "--spool-from-psi", "-7", "--spool-from-egt-c", "600"}),
        rounds);
    return 0;
}
