// Draws an SVG picture into pixels (librsvg and cairo): PNG bytes for a file, or RGB
// pixels for a window.
#ifndef BRENVIK_CALC_SVG_RENDER_H
#define BRENVIK_CALC_SVG_RENDER_H

#include <string>
#include <vector>

// The picture at its own size in pixels: the fault, or "" when it is drawn.
std::string svgToPng(const std::string& svg, std::string& png);

// A part of a picture, in its pixels.
struct SvgRegion {
    double x, y, width, height;
};

// The picture, or the region of it, scaled to fit width by height, centred on white, as
// rows of RGB bytes: the fault, or "" when it is drawn.
std::string svgToRgb(const std::string& svg, int width, int height, std::vector<unsigned char>& rgb,
                     const SvgRegion* region = nullptr);

#endif
