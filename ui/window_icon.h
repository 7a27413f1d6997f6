// The program's icon on its window, for the taskbar and window switchers.
#ifndef BRENVIK_UI_WINDOW_ICON_H
#define BRENVIK_UI_WINDOW_ICON_H

#include <FL/Fl_Window.H>

// The installed icon's artwork, rendered at build time; call before show().
void setWindowIcon(Fl_Window* window);

#endif
