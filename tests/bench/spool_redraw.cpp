// Benchmark, not a test: brenvik-match at its usual size with the Spool tab's run asked,
// from a key press in the boost field to the boost in time run again and its chart drawn:
// a 10 s step at 3500 rpm, then a 2000-6500 rpm ramp at 500 rpm/s, on the example bench
// compressor and turbine, at 1 ms steps. Prints the median and the slowest of the rounds
// in milliseconds (one frame at 60 Hz is 16.7 ms) and this process's CPU time. Needs an X
// display.
#include "../library/example_turbo_args.h"
#include "cpu_time.h"
#include "match_window.h"
#include "typed_key.h"

#include <FL/Fl.H>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every point of the curves, in the chart's pixels.
std::vector<double> pointsOf(const std::vector<DrawnLine>& curves) {
    std::vector<double> points;
    for (const DrawnLine& curve : curves)
        for (const DrawnMarker& p : curve.markers)
            points.insert(points.end(), {p.x, p.y});
    return points;
}

int measure(const std::vector<std::string>& run, int rounds) {
    std::vector<std::string> args = exampleTurboArgs(EXAMPLES_DIR, "2000:7000:500");
    args.insert(args.end(), run.begin(), run.end());
    MatchWindow* w = makeMatchWindow(args);
    w->window->show();
    while (!w->window->visible() || w->window->damage())
        Fl::wait(0.01);
    Fl::flush();
    if (!w->fault.empty() || w->answers.spool.runs.empty() || !w->charts.spool->visible()) {
        std::fprintf(stderr, "spool_redraw: no spool chart shown: %s\n", w->fault.c_str());
        return 1;
    }
    // The boost, 15 psi, typed over one key at a time: "15" becomes "16" and back.
    Fl_Input* boost = fieldWidgets(*w, Option::psi).curve->valueInput(0);
    Fl::focus(boost);
    std::vector<double> ms, cpuMs;
    for (int i = 0; i < rounds; ++i) {
        boost->position(boost->size() - 1, boost->size());
        const std::vector<DrawnLine> before = w->charts.spool->curves();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuMs();
        typeKey(w->window, i % 2 ? '5' : '6');
        Fl::flush(); // the chart is drawn again before this returns
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        ms.push_back(took.count());
        cpuMs.push_back(processCpuMs() - cpuStart);
        if (!w->fault.empty() || pointsOf(w->charts.spool->curves()) == pointsOf(before)) {
            std::fprintf(stderr, "spool_redraw: the chart did not change: %s\n", w->fault.c_str());
            return 1;
        }
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    std::printf("key press to the boost in time run and drawn again, %s:\n"
                "median %.2f ms, slowest %.2f ms over %d rounds (one frame: 16.7 ms); this "
                "process's CPU time: median %.2f ms\n",
                (run[0] + " " + run[1]).c_str(), ms[ms.size() / 2], ms.back(), rounds,
                cpuMs[cpuMs.size() / 2]);
    deleteMatchWindow(w);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Rounds, and optionally one case alone (1: the step, 2: the ramp) to profile it.
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
    const int only = argc > 2 ? std::atoi(argv[2]) : 0;
    const std::vector<std::vector<std::string>> runs = {{"--spool-at", "3500"},
                                                        {"--ramp", "2000:6500:500"}};
    int failed = 0;
    for (size_t c = 0; c < runs.size() && !failed; ++c)
        if (only == 0 || only == int(c) + 1)
            failed = measure(runs[c], rounds);
    return failed;
}
