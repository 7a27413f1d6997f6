// Benchmark, not a test: brenvik-match from a key press in a boost field to the map
// and the table drawn again, for 100 engine speeds on two maps (200 operating points,
// the efficiency read from each map), side by side and overlaid, then with a
// 5000-point engine log (made up here) on them, then with a turbine map beside them. Prints the
// median and the slowest of the rounds in milliseconds (one frame at 60 Hz is 16.7 ms), and
// of the pointer's steps across the view with the readout beside it. Needs an X display.
#include "cpu_time.h"
#include "match_window.h"
#include "typed_key.h"

#include <FL/Fl.H>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A made-up pull of 5000 rows: speed, manifold pressure, intake temperature, MAF.
std::string madeUpLog() {
    char pattern[] = "/tmp/brenvik-redraw-log-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0)
        return "";
    std::string text = "# made up for a benchmark\nTime (s),RPM,MAP (kPa),IAT (C),MAF (g/s)\n";
    for (int i = 0; i < 5000; ++i) {
        const double rpm = 2500 + i, kpa = 100 + 110 * std::min(1.0, i / 1500.0);
        char row[128];
        std::snprintf(row, sizeof row, "%.2f,%.0f,%.1f,%.1f,%.1f\n", i * 0.01, rpm, kpa,
                      30 + rpm / 1000, rpm * kpa / 6000);
        text += row;
    }
    const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    return written ? pattern : "";
}

int measure(bool overlay, const std::string& log, int rounds, bool turbine = false) {
    const std::string examples = EXAMPLES_DIR;
    std::vector<std::string> args = {"--cc",        "2500",
                                     "--rpm",       "2000:6950:50",
                                     "--ve",        "2000:85,4500:98,7000:92",
                                     "--psi",       "2500:5,4000:20,7000:18",
                                     "--temp-c",    "25",
                                     "--turbo-eff", "map",
                                     "--inter-eff", "70",
                                     "--drop-psi",  "1.5",
                                     "--afr",       "12.5",
                                     "--bsfc",      "0.55",
                                     "--map",       examples + "/small-compressor.csv",
                                     "--map",       examples + "/large-compressor.csv"};
    if (overlay)
        args.push_back("--overlay");
    if (!log.empty())
        args.insert(args.end(), {"--log", log});
    if (turbine)
        args.insert(args.end(), {"--turbine", examples + "/turbine.csv"});
    MatchWindow* w = makeMatchWindow(args);
    w->window->show();
    // Until the window is on the screen and drawn once.
    while (!w->window->visible() || w->window->damage())
        Fl::wait(0.01);
    Fl::flush();
    if (!w->fault.empty() || w->answers.table.rows.size() != 200) {
        std::fprintf(stderr, "match_redraw: %s (%zu rows)\n", w->fault.c_str(),
                     w->answers.table.rows.size());
        return 1;
    }
    // The last boost point, 18 psi, is typed over one key at a time.
    Fl_Input* boost = fieldWidgets(*w, Option::psi).curve->valueInput(2);
    Fl::focus(boost);
    boost->position(boost->size());
    std::vector<double> ms, cpuMs;
    for (int i = 0; i < rounds; ++i) {
        // Each key is timed alone: the last digit selected, "18" becomes "19" and back.
        boost->position(boost->size() - 1, boost->size());
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuMs();
        typeKey(w->window, i % 2 ? '8' : '9');
        Fl::flush(); // the map and the table are drawn again before this returns
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        ms.push_back(took.count());
        cpuMs.push_back(processCpuMs() - cpuStart);
        if (!w->fault.empty()) {
            std::fprintf(stderr, "match_redraw: %s\n", w->fault.c_str());
            return 1;
        }
    }
    // The pointer moved across the view, one step at a time, each step's readout (or a
    // row's figures, or a logged point's) drawn beside it.
    MapView& view = *w->charts.view;
    std::vector<double> pointerMs;
    for (int i = 0; i < rounds; ++i) {
        Fl::e_x = view.x() + 10 + (view.w() - 20) * i / std::max(1, rounds - 1);
        Fl::e_y = view.y() + view.h() / 2 + (i % 7) * 3;
        const auto start = std::chrono::steady_clock::now();
        view.handle(FL_MOVE);
        Fl::flush();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        pointerMs.push_back(took.count());
    }
    std::sort(pointerMs.begin(), pointerMs.end());
    std::sort(ms.begin(), ms.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    std::printf(
        "key press to redrawn map and table, 100 speeds on two maps %s%s%s:\n"
        "median %.2f ms, slowest %.2f ms over %d rounds (one frame: 16.7 ms); this "
        "process's CPU time: median %.2f ms; the pointer's readout: median %.2f ms, "
        "slowest %.2f ms\n",
        overlay ? "overlaid" : "side by side",
        log.empty()
            ? ""
            : (", a log of " + std::to_string(w->good.log.points.size()) + " points").c_str(),
        turbine ? ", a turbine map beside each" : "", ms[ms.size() / 2], ms.back(), rounds,
        cpuMs[cpuMs.size() / 2], pointerMs[pointerMs.size() / 2], pointerMs.back());
    deleteMatchWindow(w);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Rounds, and optionally one case alone (1 to 6, in the order printed) to profile it.
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 50;
    const int only = argc > 2 ? std::atoi(argv[2]) : 0;
    const std::string log = madeUpLog();
    if (log.empty())
        return 1;
    const struct {
        bool overlay, withLog, turbine;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false},
                 {true, true, false},   {false, false, true}, {true, false, true}};
    int failed = 0;
    for (int c = 0; c < 6 && !failed; ++c)
        if (only == 0 || only == c + 1)
            failed =
                measure(cases[c].overlay, cases[c].withLog ? log : "", rounds, cases[c].turbine);
    std::remove(log.c_str());
    return failed;
}
