// Renders an SVG picture to PNG bytes (librsvg and cairo).
#ifndef BRENVIK_SWEEP_PNG_EXPORT_H
#define BRENVIK_SWEEP_PNG_EXPORT_H

#include <string>

// The picture at its own size in pixels; false, with why, when it cannot be drawn.
bool svgToPng(const std::string& svg, std::string& png, std::string& why);

#endif
