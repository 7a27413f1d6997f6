// Opens the program's main window as main does, for tests, fuzzing and benchmarks
// that drive the real widgets in-process.
#ifndef BRENVIK_TESTS_MAIN_WINDOW_H
#define BRENVIK_TESTS_MAIN_WINDOW_H

#include "brenvik.h"
#include "window.h"

#include <FL/Fl.H>

inline Fl_Double_Window* openMainWindow() {
    Fl_Double_Window* window = make_window();
    my.init();
    static char name[] = "brenvik";
    static char* argv[] = {name, nullptr};
    window->show(1, argv);
    Fl::check(); // shown and mapped before anything takes focus
    return window;
}

#endif
