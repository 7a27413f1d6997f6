#include "paste_safe_input.h"
#include "selection_reader.h"
#include "utf8_repair.h"

#include <FL/Fl.H>

#include <string>

namespace {

bool isPasteKey() {
    const int key = Fl::event_key();
    const int state = Fl::event_state();
    if (key == FL_Insert && (state & FL_SHIFT) && !(state & (FL_CTRL | FL_ALT)))
        return true;
    return key == 'v' && (state & FL_CTRL) && !(state & FL_ALT);
}

} // namespace

int PasteSafeInput::handle(int event) {
    switch (event) {
    case FL_PASTE:
        return pasteRepaired(Fl::e_text, Fl::e_length > 0 ? static_cast<size_t>(Fl::e_length) : 0);
    case FL_KEYBOARD:
        if (isPasteKey() && !readonly())
            return pasteFromServer(true);
        break;
    case FL_PUSH:
        if (Fl::event_button() == FL_MIDDLE_MOUSE && !readonly()) {
            // Middle click: the cursor goes where the pointer is, then the primary text.
            take_focus();
            Fl_Input_::handle_mouse(x() + Fl::box_dx(box()), y() + Fl::box_dy(box()),
                                    w() - Fl::box_dw(box()), h() - Fl::box_dh(box()), 0);
            return pasteFromServer(false);
        }
        break;
    }
    return Fl_Input::handle(event);
}

// Any program can put any bytes on the clipboard or drop them on the window, and the
// toolkit's editing code reads past text that is not valid UTF-8.
int PasteSafeInput::pasteRepaired(const char* bytes, size_t length) {
    std::string repaired = repairUtf8(bytes, length);
    char* const deliveredText = Fl::e_text;
    const int deliveredLength = Fl::e_length;
    Fl::e_text = &repaired[0];
    Fl::e_length = static_cast<int>(repaired.size());
    const int used = Fl_Input::handle(FL_PASTE);
    Fl::e_text = deliveredText;
    Fl::e_length = deliveredLength;
    return used;
}

int PasteSafeInput::pasteFromServer(bool clipboard) {
    std::string bytes;
    switch (readSelection(clipboard, bytes)) {
    case SelectionRead::received:
        pasteRepaired(bytes.data(), bytes.size());
        break;
    case SelectionRead::ownedHere:
        Fl::paste(*this, clipboard ? 1 : 0); // delivered at once, through handle(FL_PASTE)
        break;
    case SelectionRead::unavailable:
        break;
    }
    return 1;
}
