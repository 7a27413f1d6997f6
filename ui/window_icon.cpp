#include "window_icon.h"

#include <FL/Fl_RGB_Image.H>

extern const int windowIconSize;
extern const unsigned char windowIconPixels[];

void setWindowIcon(Fl_Window* window) {
    // The window keeps a copy of the image.
    const Fl_RGB_Image icon(windowIconPixels, windowIconSize, windowIconSize, 4);
    window->icon(&icon);
}
