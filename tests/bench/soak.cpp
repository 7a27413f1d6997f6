// Soak run: many rounds of "type a value, leave the field, press Compute" on the
// real window, with the resident memory at the start and at the end.
// Usage: soak [ROUNDS]   (needs an X display)
#include "../calculator/main_window.h"

#include <FL/Fl.H>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    const long rounds = argc > 1 ? std::atol(argv[1]) : 100000;
    Fl_Double_Window* window = openMainWindow();
    std::ostringstream sink;
    std::streambuf* console = std::cout.rdbuf(sink.rdbuf());

    const std::vector<Fl_Input*> inputs = inputFields();
    const char* texts[] = {"2000", "6000", "90",    "1",  "25",  "70",  "0.1",
                           "",     "abc",  "1e308", "-0", "nan", "3.5", "122"};
    Fl_Widget* compute = window->child(27);
    long start = 0;
    for (long round = 0; round < rounds; ++round) {
        Fl_Input* field = inputs[round % inputs.size()];
        const char* text = texts[(round / 14 + round) % 14];
        Fl::focus(field);
        field->replace(0, field->size(), text);
        field->set_changed();  // the handler runs even when the text is the same
        compute->take_focus(); // leaving the field runs its handler
        compute->do_callback();
        if (round % 1000 == 0) {
            sink.str("");
            Fl::check(); // let the window redraw now and then
        }
        if (round == 999)
            start = residentKiB(); // after the first allocations have settled
    }
    long end = residentKiB();
    std::cout.rdbuf(console);
    std::printf("rounds %ld: resident memory after 1000 rounds %ld KiB, at the end %ld KiB, "
                "growth %ld KiB\n",
                rounds, start, end, end - start);
    return end - start > 64 ? 1 : 0;
}
