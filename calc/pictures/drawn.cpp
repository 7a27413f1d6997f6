/*
 * Places chart values in pixels, gives the corners of markers and writes labels as SVG. Pixels
 * from PlotFrame count from the panel's own corner, so a caller with several panels adds each
 * one's place.
 */
#include "pictures/drawn.h"

#include "text_and_files/text.h"

double PlotFrame::px(double v) const {
    return chartLeft + (v - x.from) / (x.to - x.from) * plotW;
}

double PlotFrame::py(double v) const {
    // The axis's low end lies at the bottom of the plot, as pixels grow downwards. Values beyond
    // the axis are not clamped.
    return chartTop + plotH - (v - y.from) / (y.to - y.from) * plotH;
}

std::vector<std::pair<double, double>> markerOutline(MarkerShape shape, double x, double y,
                                                     double r) {
    switch (shape) {
    case MarkerShape::square:
        // A side of 1.8 r gives an area of 3.24 r², close to the circle's 3.14 r².
        return {{x - 0.9 * r, y - 0.9 * r},
                {x + 0.9 * r, y - 0.9 * r},
                {x + 0.9 * r, y + 0.9 * r},
                {x - 0.9 * r, y + 0.9 * r}};
    case MarkerShape::triangleUp:
        return {{x, y - 1.25 * r}, {x + 1.1 * r, y + 0.65 * r}, {x - 1.1 * r, y + 0.65 * r}};
    case MarkerShape::triangleDown:
        return {{x, y + 1.25 * r}, {x + 1.1 * r, y - 0.65 * r}, {x - 1.1 * r, y - 0.65 * r}};
    case MarkerShape::diamond:
        return {{x, y - 1.3 * r}, {x + 1.3 * r, y}, {x, y + 1.3 * r}, {x - 1.3 * r, y}};
    case MarkerShape::circle:
        // A circle has no corners, so the empty list leaves its drawing to the caller.
        break;
    }
    return {};
}

void writeText(std::ostringstream& svg, const DrawnText& t) {
    if (t.text.empty())
        return;
    if (std::isfinite(t.leaderX0))
        svg << "<polyline class=\"leader\" fill=\"none\" stroke=\"" << t.ink
            << "\" stroke-width=\"0.75\" points=\"" << t.leaderX0 << "," << t.leaderY0 << " "
            << t.leaderX1 << "," << t.leaderY1 << "\"/>";
    // paint-order puts the white halo beneath the letters' fill, which it would otherwise eat
    // into.
    svg << "<text x=\"" << t.x << "\" y=\"" << t.baseline << "\""
        << (t.middle ? " text-anchor=\"middle\"" : "") << " font-size=\"" << t.fontSize
        << "\" fill=\"" << t.ink << "\" stroke=\"white\" stroke-width=\"" << labelHaloPixels
        << "\" stroke-linejoin=\"round\" paint-order=\"stroke\">" << escapedXml(t.text)
        << "</text>";
}

namespace {

// Each overlaid map's colour: none of them a zone's or the log's, each apart from
// those and from every other under the common colour-vision deficiencies, darker than
// the zones' markers it rings.
const char* const overlayInks[] = {"#2222aa", "#884400", "#6688ee", "#aa0044",
                                   "#8822ee", "#880088", "#004422", "#668844"};

} // namespace

const char* overlayInk(size_t map) {
    // The colours repeat after eight maps: map 8 gets map 0's.
    return overlayInks[map % (sizeof overlayInks / sizeof overlayInks[0])];
}
