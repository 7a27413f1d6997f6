// The pictures' colours, written "#rrggbb", as the toolkit's; the tint of a field at fault.
#ifndef BRENVIK_MATCH_COLOUR_H
#define BRENVIK_MATCH_COLOUR_H

#include <FL/Enumerations.H>
#include <FL/Fl_Widget.H>

#include <cstdlib>
#include <string>

inline Fl_Color colourOf(const std::string& hex) {
    const unsigned long rgb = std::strtoul(hex.c_str() + (hex.empty() ? 0 : 1), nullptr, 16);
    return fl_rgb_color((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

const Fl_Color faultColour = fl_rgb_color(255, 200, 200);

// Tints a field as at fault or not. The form's fields are marked afresh at every change:
// only a field whose tint changes is drawn again.
inline void markField(Fl_Widget* field, bool atFault) {
    const Fl_Color colour = atFault ? faultColour : FL_BACKGROUND2_COLOR;
    if (field->color() != colour) {
        field->color(colour);
        field->redraw();
    }
}

#endif
