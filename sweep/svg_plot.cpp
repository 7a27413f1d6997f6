/*
 * Builds the SVG text of an operating line: it finds the largest finite flow and ratio, derives
 * both axes from them, then writes grid, frame, tick labels, line and markers. SVG paints in
 * document order, so the markers end up over the line and the line over the grid. Only points with
 * both values finite are joined and marked.
 */
#include "svg_plot.h"

#include "sweep.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

const double width = 800, height = 600;
const double left = 80, right = 30, top = 40, bottom = 70;
// Centre to centre, in pixels: room for a label such as "10000 rpm".
const double minLabelSpacing = 60;

// A tick step of 1, 2 or 5 times a power of ten giving about five intervals.
double niceStep(double span) {
    // A span of 55 gives raw 11 and power 10; 1 times 10 is too small, so the step is 20.
    const double raw = span / 5;
    const double power = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw)
            return m * power;
    // Reached when raw lies above 5 times the power, as with 7, whose step is 10.
    return 10 * power;
}

struct Axis {
    double from, to, step;
};

// Flow from 0, so the plot can be laid over a map that starts at zero flow;
// pressure ratio from 1, no boost.
Axis axisFor(double origin, double maxValue) {
    // The floor keeps the span above zero when no value exceeds the origin; otherwise niceStep
    // would take the logarithm of zero and the axis would have no length to divide by.
    double span = std::max(maxValue - origin, 1e-9);
    // A tenth of headroom, then rounding up to whole steps: a largest flow of 50 gives 55, a step
    // of 20 and an axis ending at 60.
    double step = niceStep(span * 1.1);
    return {origin, origin + std::ceil(span * 1.1 / step) * step, step};
}

} // namespace

std::string operatingLineSvg(const std::vector<OperatingPoint>& points) {
    // The maxima start at the axis origins and stay there if no value is finite. An infinity let
    // through here would spoil the scale for every point.
    double maxFlow = 0, maxRatio = 1;
    for (const OperatingPoint& p : points) {
        if (std::isfinite(p.correctedFlow))
            maxFlow = std::max(maxFlow, p.correctedFlow);
        if (std::isfinite(p.pressureRatio))
            maxRatio = std::max(maxRatio, p.pressureRatio);
    }
    const Axis x = axisFor(0, maxFlow), y = axisFor(1, maxRatio);
    const double plotW = width - left - right, plotH = height - top - bottom;
    auto px = [&](double v) { return left + (v - x.from) / (x.to - x.from) * plotW; };
    // SVG's y grows downwards, so the ratio is taken off the bottom edge: y.from lands at top +
    // plotH and y.to at top.
    auto py = [&](double v) { return top + plotH - (v - y.from) / (y.to - y.from) * plotH; };

    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height
        << "\" font-family=\"sans-serif\" font-size=\"13\">\n"
        << "<title>Brenvik operating line</title>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";

    svg << "<g class=\"grid\" stroke=\"#cccccc\" stroke-width=\"1\">\n";
    // Half a step of slack keeps the last line when repeated adding of a fractional step drifts
    // slightly past the end.
    for (double v = x.from; v <= x.to + x.step / 2; v += x.step)
        svg << "<line x1=\"" << px(v) << "\" y1=\"" << top << "\" x2=\"" << px(v) << "\" y2=\""
            << top + plotH << "\"/>\n";
    for (double v = y.from; v <= y.to + y.step / 2; v += y.step)
        svg << "<line x1=\"" << left << "\" y1=\"" << py(v) << "\" x2=\"" << left + plotW
            << "\" y2=\"" << py(v) << "\"/>\n";
    svg << "</g>\n";

    svg << "<g class=\"axes\" stroke=\"black\" stroke-width=\"1.5\" fill=\"none\">\n"
        << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << plotW << "\" height=\""
        << plotH << "\"/>\n</g>\n";
    svg << "<g class=\"ticks\" fill=\"black\">\n";
    for (double v = x.from; v <= x.to + x.step / 2; v += x.step)
        svg << "<text x=\"" << px(v) << "\" y=\"" << top + plotH + 20
            << "\" text-anchor=\"middle\">" << formatNumber(v) << "</text>\n";
    // Text is placed by its baseline, so 4 pixels down roughly centres the number on its grid
    // line.
    for (double v = y.from; v <= y.to + y.step / 2; v += y.step)
        svg << "<text x=\"" << left - 8 << "\" y=\"" << py(v) + 4 << "\" text-anchor=\"end\">"
            << formatNumber(v) << "</text>\n";
    svg << "</g>\n";
    svg << "<text x=\"" << left + plotW / 2 << "\" y=\"" << height - 20
        << "\" text-anchor=\"middle\">Corrected mass flow (lb/min)</text>\n"
        << "<text x=\"" << left << "\" y=\"" << top - 14
        << "\" text-anchor=\"start\">Pressure ratio (outlet / inlet)</text>\n";

    svg << "<polyline class=\"operating-line\" fill=\"none\" stroke=\"#1f5fbf\" "
           "stroke-width=\"2\" points=\"";
    // A skipped point leaves no gap in the line: its neighbours are joined directly.
    for (const OperatingPoint& p : points)
        if (std::isfinite(p.correctedFlow) && std::isfinite(p.pressureRatio))
            svg << px(p.correctedFlow) << "," << py(p.pressureRatio) << " ";
    svg << "\"/>\n";
    // Every point gets a marker; labels go only where they keep clear of the last
    // one, so crowded points stay readable. The first and last speeds always show.
    std::vector<size_t> drawn;
    for (size_t i = 0; i < points.size(); ++i)
        if (std::isfinite(points[i].correctedFlow) && std::isfinite(points[i].pressureRatio))
            drawn.push_back(i);
    std::vector<bool> labelled(points.size(), false);
    size_t lastLabelled = 0;
    auto apart = [&](size_t a, size_t b) {
        return std::hypot(px(points[a].correctedFlow) - px(points[b].correctedFlow),
                          py(points[a].pressureRatio) - py(points[b].pressureRatio)) >=
               minLabelSpacing;
    };
    // lastLabelled means nothing until the first round has set it, so k == 0 is tested first.
    // Points are compared with the latest label, not with their neighbour: on a level line at 0,
    // 50, 70 and 100 pixels, 0 and 70 get labels.
    for (size_t k = 0; k < drawn.size(); ++k)
        if (k == 0 || apart(drawn[k], lastLabelled)) {
            labelled[drawn[k]] = true;
            lastLabelled = drawn[k];
        }
    // The last speed shows, in place of a crowding label before it (never the first).
    if (!drawn.empty() && !labelled[drawn.back()]) {
        // In that example 100 is only 30 pixels from 70, so 70 gives up its label. If the latest
        // label is the first point's, both stay even though they crowd.
        if (lastLabelled != drawn.front())
            labelled[lastLabelled] = false;
        labelled[drawn.back()] = true;
    }
    svg << "<g class=\"markers\">\n";
    for (size_t i : drawn) {
        const OperatingPoint& p = points[i];
        const double cx = px(p.correctedFlow), cy = py(p.pressureRatio);
        svg << "<g class=\"marker\"><circle cx=\"" << cx << "\" cy=\"" << cy
            << "\" r=\"4\" fill=\"#d62728\"/>";
        if (labelled[i])
            svg << "<text x=\"" << cx << "\" y=\"" << cy - 10
                << "\" text-anchor=\"middle\" font-size=\"11\">" << formatNumber(p.rpm)
                << " rpm</text>";
        svg << "</g>\n";
    }
    svg << "</g>\n</svg>\n";
    return svg.str();
}
