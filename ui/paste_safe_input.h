// A text field that repairs pasted and dropped text before taking it.
#ifndef BRENVIK_UI_PASTE_SAFE_INPUT_H
#define BRENVIK_UI_PASTE_SAFE_INPUT_H

#include <FL/Fl_Input.H>

// An ordinary Fl_Input in every other respect: typing, selection, the editing keys
// and the callback are the toolkit's own.
class PasteSafeInput : public Fl_Input {
  public:
    PasteSafeInput(int x, int y, int w, int h, const char* label) : Fl_Input(x, y, w, h, label) {}
    int handle(int event) override;
};

#endif
