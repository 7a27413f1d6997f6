// The pictures' colours, written "#rrggbb", as the toolkit's.
#ifndef BRENVIK_MATCH_COLOUR_H
#define BRENVIK_MATCH_COLOUR_H

#include <FL/Enumerations.H>

#include <cstdlib>
#include <string>

inline Fl_Color colourOf(const std::string& hex) {
    const unsigned long rgb = std::strtoul(hex.c_str() + (hex.empty() ? 0 : 1), nullptr, 16);
    return fl_rgb_color((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

#endif
