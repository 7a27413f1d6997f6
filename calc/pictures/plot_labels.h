// Where a picture's speed labels go: at round speeds, every 500 or 1000 rpm, whichever
// fits, each clear of the other labels, of the line's markers and of the map's own
// labels.
#ifndef BRENVIK_CALC_PLOT_LABELS_H
#define BRENVIK_CALC_PLOT_LABELS_H

#include <string>
#include <vector>

// A text's or marker's extent in the picture's pixels.
struct LabelBox {
    double x0, y0, x1, y1;
};

// The box of a text of this size: anchored at its middle, or at its start.
LabelBox textBox(double x, double baseline, const std::string& text, double fontSize, bool middle);

struct SpeedMarker {
    double x, y; // the marker's centre
    double rpm;
};

struct PlacedLabel {
    size_t marker;
    double x, baseline; // anchored at its middle
};

const double speedLabelFontSize = 11;

// The rpm labels, as "N rpm": at multiples of 500 rpm when all of them fit, else of
// 1000 rpm (those that fit); where no speed is round, every speed that fits, in turn.
std::vector<PlacedLabel> placeSpeedLabels(const std::vector<SpeedMarker>& markers,
                                          const std::vector<LabelBox>& taken);

std::string speedLabelText(double rpm);

// A map's speed line labelled as a tuner reads it: to the 100 rpm, the thousands set
// apart ("50 400"), or in thousands ("50k") where the long one would touch a label
// already placed; the unit stands once in the legend. The box it takes goes to `taken`.
struct LineLabel {
    std::string text;
    LabelBox box;
};
LineLabel speedLineLabel(double rpm, double x, double baseline, double fontSize,
                         const std::vector<LabelBox>& taken);

#endif
