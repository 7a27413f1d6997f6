// The boost in time as a chart: against time for a step, against the engine's speed for a
// ramp (with the steady rows' gate-shut boost dashed), one line a map; the shaft's speed
// on a right-hand axis, the time to 90 % and each surge stretch marked.
#ifndef BRENVIK_CALC_SPOOL_PLOT_H
#define BRENVIK_CALC_SPOOL_PLOT_H

#include "pictures/drawn.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

const double spoolLineWidth = 2, spoolSurgeWidth = 5, spoolShaftWidth = 1; // pixels
// A legend's entry for a kind of line every map draws in its own colour.
const char* const spoolKindInk = "#444444";
// The dashes of the asked (or gate-shut) boost and of the shaft's speed, in the chart and
// its legend alike.
const char* const spoolAskedDash = "6 4";
const char* const spoolShaftDash = "2 3";
const char* const spoolGateShutDash = "10 3 2 3";

struct SpoolCurve {
    std::string name; // in the legend; none for an empty name
    std::string ink;
    const char* dash = nullptr;                    // nullptr: solid
    std::vector<std::pair<double, double>> points; // in the chart's units
    double width = spoolLineWidth;
    bool onRight = false; // read on the right-hand axis (the shaft's speed)
    // What the window reads out at each point, under the pointer; none where empty.
    std::vector<std::string> readouts;
};

// A line across the chart at x with its text: the time to 90 %.
struct SpoolMark {
    double x;
    std::string text, ink;
};

// A text over a curve at (x, y), in the chart's units: a surge stretch's.
struct SpoolNote {
    double x, y;
    std::string text, ink;
};

struct SpoolChart {
    std::vector<SpoolCurve> curves;
    std::vector<SpoolMark> marks;
    std::vector<SpoolNote> notes;
    double xFrom = 0, xTo = 1;
    double yTo = NAN; // the left axis's top at least; NaN: as the curves reach
    // Where a left-axis curve rises past the axis it is cut there: the chart keeps to the
    // run and what was asked, not to a line far above them.
    bool cutAtTop = false;
    std::string xLabel, yLabel, rightLabel, caption; // no right axis where it is empty
};

// A chart draws at most this many points of a curve: a run's steps are thinned to them.
const size_t mostChartPoints = 1000;

// With `lines`, the curves are left out of the picture and given there, in its pixels
// (each point's readout as its marker's label), for a window that draws them itself
// over the picture, which then changes only with the axes, the marks and the legend.
std::string spoolChartSvg(const SpoolChart& chart, PanelSize size,
                          std::vector<DrawnLine>* lines = nullptr);

#endif
