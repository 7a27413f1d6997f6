/*
 * Opens the choice's menu itself, so that it can be moved down when it would start above the
 * screen. A mouse press or a plain space makes handle() ask menuShift() for the distance, which
 * rests on menuTop()'s estimate. The entry picked goes to the widget's own picked(), and other
 * events go to Fl_Choice.
 */
#include "on_screen_choice.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>

namespace {

// The toolkit's space above and below an entry's text, pixels.
const int menuLeading = 4;

} // namespace

int OnScreenChoice::menuTop() const {
    const Fl_Menu_Item* items = menu();
    if (!items || !window())
        return 0;
    int itemHeight = 1, chosen = -1, index = 0;
    for (const Fl_Menu_Item* item = items; item->text; item = item->next(), ++index) {
        int height = 0;
        item->measure(&height, this);
        itemHeight = std::max(itemHeight, height + menuLeading);
        if (item == mvalue())
            chosen = index;
    }
    const int top = window()->y_root() + y();
    if (chosen < 0)
        return top + h(); // under the choice
    // Entries count as equally tall. With the choice at 40 and 24 high, entries of 20, the sixth
    // chosen and a box edge of 2: 40 + 2 - 100 - 2 = -60.
    return top + (h() - itemHeight) / 2 - chosen * itemHeight - Fl::box_dy(FL_UP_BOX);
}

int OnScreenChoice::menuShift() const {
    int sx, sy, sw, sh;
    Fl::screen_work_area(sx, sy, sw, sh, window() ? window()->x_root() + x() : 0,
                         window() ? window()->y_root() + y() : 0);
    return std::max(0, sy - menuTop());
}

int OnScreenChoice::handle(int event) {
    const bool opens =
        (event == FL_PUSH) || (event == FL_KEYBOARD && Fl::event_key() == ' ' &&
                               !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)));
    if (!opens || !menu() || !menu()->text || !active_r())
        return Fl_Choice::handle(event);
    if (event == FL_PUSH && Fl::visible_focus())
        Fl::focus(this);
    const Fl_Menu_Item* picked = menu()->pulldown(x(), y() + menuShift(), w(), h(), mvalue(), this);
    if (!picked || picked->submenu())
        return 1;
    if (picked != mvalue())
        redraw();
    this->picked(picked);
    return 1;
}
