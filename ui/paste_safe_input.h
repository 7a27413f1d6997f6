// A text field that takes pasted and dropped text safely: it reads another program's
// clipboard itself and repairs the text to valid UTF-8 before the field sees it.
#ifndef BRENVIK_UI_PASTE_SAFE_INPUT_H
#define BRENVIK_UI_PASTE_SAFE_INPUT_H

#include <FL/Fl_Input.H>

#include <cstddef>

// An ordinary Fl_Input in every other respect: typing, selection, the editing keys
// and the callback are the toolkit's own.
class PasteSafeInput : public Fl_Input {
  public:
    PasteSafeInput(int x, int y, int w, int h, const char* label) : Fl_Input(x, y, w, h, label) {}
    int handle(int event) override;

  private:
    int pasteRepaired(const char* bytes, size_t length);
    int pasteFromServer(bool clipboard);
};

#endif
