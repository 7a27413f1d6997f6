#include "brenvik.h"
#include "window.h"
#include "window_icon.h"

#include <FL/Fl.H>
#include <FL/filename.H>

int main(int, char** argv) {
    Fl_Double_Window* window = make_window();
    my.init();
    // The program's file name is the window's class, as desktop entries expect;
    // this toolkit would otherwise leave its generic "FLTK".
    window->xclass(fl_filename_name(argv[0]));
    setWindowIcon(window);
    // A count of 1 keeps the toolkit from reading any switch of the command line.
    window->show(1, argv);
    return Fl::run();
}
