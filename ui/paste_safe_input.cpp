#include "paste_safe_input.h"
#include "utf8_repair.h"

#include <FL/Fl.H>

#include <string>

int PasteSafeInput::handle(int event) {
    if (event != FL_PASTE)
        return Fl_Input::handle(event);
    // Any program can put any bytes on the clipboard or drop them on the window, and
    // the toolkit's editing code reads past text that is not valid UTF-8.
    std::string repaired =
        repairUtf8(Fl::e_text, Fl::e_length > 0 ? static_cast<size_t>(Fl::e_length) : 0);
    char* const deliveredText = Fl::e_text;
    const int deliveredLength = Fl::e_length;
    Fl::e_text = &repaired[0];
    Fl::e_length = static_cast<int>(repaired.size());
    const int used = Fl_Input::handle(event);
    Fl::e_text = deliveredText;
    Fl::e_length = deliveredLength;
    return used;
}
