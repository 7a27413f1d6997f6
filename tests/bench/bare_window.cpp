// The yardstick for start-up: one empty toolkit window of Brenvik's size.
// With the argument "label" it also shows one text label, which brings in the
// toolkit's font machinery that every window with text pays for.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include <cstring>

int main(int argc, char** argv) {
    Fl_Double_Window* window = new Fl_Double_Window(435, 495, "Bare");
    if (argc > 1 && std::strcmp(argv[1], "label") == 0)
        new Fl_Box(5, 30, 100, 25, "Label");
    window->end();
    window->show(1, argv);
    return Fl::run();
}
