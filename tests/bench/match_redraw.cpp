// Benchmark, not a test: brenvik-match from a changed input to the redrawn map, for
// 100 operating points on the large example map with the efficiency read from the
// map. Prints the median and the slowest of the rounds, in milliseconds (one frame at
// 60 Hz is 16.7 ms). Needs an X display.
#include "match_window.h"

#include <FL/Fl.H>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 50;
    const std::string map = std::string(EXAMPLES_DIR) + "/large-compressor.csv";
    // 2000 to 7000 rpm in 100 points.
    MatchWindow* w = makeMatchWindow({"--cc",        "2500",
                                      "--rpm",       "2000:6950:50",
                                      "--ve",        "2000:85,4500:98,7000:92",
                                      "--psi",       "2500:5,4000:20,7000:18",
                                      "--temp-c",    "25",
                                      "--turbo-eff", "map",
                                      "--inter-eff", "70",
                                      "--drop-psi",  "1.5",
                                      "--afr",       "12.5",
                                      "--bsfc",      "0.55",
                                      "--map",       map});
    w->window->show();
    Fl::check();
    Fl::flush();
    if (!w->fault.empty() || w->goodTable.rows.size() != 100) {
        std::fprintf(stderr, "match_redraw: %s (%zu rows)\n", w->fault.c_str(),
                     w->goodTable.rows.size());
        return 1;
    }
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        // The last boost point moves between 18 and 19 psi, as a tuner's key would.
        Fl_Input* boost = w->boost->valueInput(2);
        const auto start = std::chrono::steady_clock::now();
        boost->value(i % 2 ? "18" : "19");
        boost->do_callback();
        Fl::flush(); // the map is drawn again before this returns
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        ms.push_back(took.count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("changed input to redrawn map, 100 points, large map, efficiency from the map:\n"
                "median %.2f ms, slowest %.2f ms over %d rounds (one frame: 16.7 ms)\n",
                ms[ms.size() / 2], ms.back(), rounds);
    return 0;
}
