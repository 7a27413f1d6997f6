// A key typed into the focused field of a window, through the toolkit's event handling.
#ifndef BRENVIK_BENCH_TYPED_KEY_H
#define BRENVIK_BENCH_TYPED_KEY_H

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

inline void typeKey(Fl_Window* window, char c) {
    static char text[2];
    text[0] = c;
    Fl::e_keysym = static_cast<unsigned char>(c);
    Fl::e_text = text;
    Fl::e_length = 1;
    Fl::e_state = 0;
    Fl::handle(FL_KEYBOARD, window);
}

#endif
