// Where a picture's speed labels go: at round speeds, every 500 or 1000 rpm, whichever
// fits, each clear of the other labels, of the line's markers and of the map's own
// labels.
#ifndef BRENVIK_CALC_PLOT_LABELS_H
#define BRENVIK_CALC_PLOT_LABELS_H

#include "pictures/drawn.h"

#include <string>
#include <utility>
#include <vector>

// A text's or marker's extent in the picture's pixels. A piece of a line carries its
// line's owner: a label of the same owner (its own line's) may touch it.
struct LabelBox {
    double x0, y0, x1, y1;
    int owner = -1; // -1: none
};

// Each line's owner: one for each single line, one a line from each first for the many.
namespace lineOwner {
const int surge = 1, choke = 2, speedLimit = 3, surgeMargin = 4;
const int island = 100, speedLine = 1000, contour = 5000, turbineLine = 8000;
} // namespace lineOwner
// Owners apart for each overlaid map.
const int ownersPerMap = 10000;
// The outlines of a map's islands and contours.
bool isOutline(int owner);
// The faint lines a map is full of: those outlines and its speed lines.
bool isFaintLine(int owner);

// The box of a text of this size: anchored at its middle, or at its start.
LabelBox textBox(double x, double baseline, const std::string& text, double fontSize, bool middle);
// True where the box overlaps none of `taken`.
bool isClear(const LabelBox& box, const std::vector<LabelBox>& taken);
// True where the box overlaps none of `taken` but the faint lines (a leader's way).
bool isClearButFaintLines(const LabelBox& box, const std::vector<LabelBox>& taken);
// The first of the spots (x, baseline) where the text is clear of `taken`; when none is,
// a few lines over the highest; else NaN (no place). The spots go from the highest to
// the lowest.
std::pair<double, double> firstClearSpot(const std::vector<std::pair<double, double>>& spots,
                                         const std::string& text, double fontSize, bool middle,
                                         const std::vector<LabelBox>& taken);

// A map's label before it is placed: its text tried at its spots (x, baseline) in turn,
// or, for a speed line's (`speedLineRpm` finite), its speed named in full or short at the
// first spot or a few lines above or below it.
struct LabelAsk {
    std::string text, ink;
    std::vector<std::pair<double, double>> spots;
    double fontSize;
    bool middle;
    double speedLineRpm;
    int owner = -1; // the line it labels, whose pieces it may touch; -1: none
    // Where no spot is clear: set off outward from these points of its line (away from
    // `centre`, in turn), with a leader back to the line, clear of texts and markers.
    std::vector<std::pair<double, double>> calloutFrom = {};
    std::pair<double, double> centre{NAN, NAN};
    double calloutGap = 0; // pixels from the point to the leader's start (a mark's size)
};

// A speed line's label, asked at its end (x, baseline) in the chart's small text; where
// no place by the end is clear, across the line (its points in pixels), from the end back,
// else led out from it.
LabelAsk speedLineAsk(double rpm, double x, double baseline, const std::string& ink,
                      const std::vector<std::pair<double, double>>& line = {});

// The label placed clear of `taken` where it can be, its box added to `taken`; one with
// no room is left out (an empty text, no box added).
DrawnText placeLabel(const LabelAsk& ask, std::vector<LabelBox>& taken);
// Each in turn, clear of `taken` and of the labels before it.
std::vector<DrawnText> placeLabels(const std::vector<LabelAsk>& asks, std::vector<LabelBox>& taken);

struct SpeedMarker {
    double x, y; // the marker's centre
    double rpm;
};

struct PlacedLabel {
    size_t marker;
    double x, baseline; // anchored at its middle
};

const double speedLabelFontSize = smallTextSize;

// The rpm labels, as "N rpm": at multiples of 500 rpm when all of them fit, else of
// 1000 rpm (those that fit); where no speed is round, every speed that fits, in turn.
// Each keeps off `lines` (a map's surge and choke lines, as boxes along them) where one
// of its places is clear of them, so that no line runs through a label.
std::vector<PlacedLabel> placeSpeedLabels(const std::vector<SpeedMarker>& markers,
                                          const std::vector<LabelBox>& taken,
                                          const std::vector<LabelBox>& lines = {});

// Boxes along a polyline (x, y in pixels), `halfWidth` either side, no longer than
// `step` each, for labels to keep clear of the line.
const double lineBoxStep = 4; // pixels along a line that one of boxesAlong's covers
std::vector<LabelBox> boxesAlong(const std::vector<std::pair<double, double>>& points,
                                 double halfWidth, double step);

// An operating point's speed: "3000 rpm", "50 400 rpm", as every speed in a picture.
std::string speedLabelText(double rpm);

// A map's speed line labelled as a tuner reads it: to the 100 rpm, the thousands set
// apart ("50 400"); the unit stands once in the legend. Where it does not fit at the
// line's end, up to three lines above or below it; where none is clear, no label (an
// empty text).
// The box it takes goes to `taken`.
struct LineLabel {
    std::string text;
    double x, baseline;
    LabelBox box;
};
LineLabel speedLineLabel(double rpm, double x, double baseline, double fontSize,
                         const std::vector<LabelBox>& taken);

#endif
