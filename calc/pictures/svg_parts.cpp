#include "pictures/svg_parts.h"

#include "pictures/extrapolated_shade.h"
#include "pictures/plot_labels.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

// A tick step of 1, 2 or 5 times a power of ten giving about five intervals.
double niceStep(double span) {
    // The span must be above zero for the logarithm, and both callers hold it to at least 1e-9. A
    // span of 12 gives a raw step of 2.4 and a power of 1, hence a step of 5. The result is no
    // smaller than the raw step, so the span needs five intervals at most.
    const double raw = span / 5;
    const double power = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= raw)
            return m * power;
    // Reached when the raw step is over 5 times the power: a span of 30 gives 6, hence a step of
    // 10.
    return 10 * power;
}

const double markerRingStroke = 1.5; // pixels

} // namespace

// Leaves at least a tenth of the span free beyond the greatest value, then goes on to the next
// tick: 0 to 5 becomes 5.5, which takes a step of 2 and ends at 6. A greatest value at or below
// the origin still gives a tiny axis, not one of no length.
PlotAxis axisFor(double origin, double maxValue) {
    double span = std::max(maxValue - origin, 1e-9);
    double step = niceStep(span * 1.1);
    return {origin, origin + std::ceil(span * 1.1 / step) * step, step};
}

// Ends at the first tick that reaches the greatest value, with no headroom: 0 to 5 ends at 5 in
// steps of 1. The factor just under 1 is there for a quotient that rounding has put a hair above a
// whole number, which would otherwise add an empty step.
PlotAxis axisTo(double origin, double maxValue) {
    const double span = std::max(maxValue - origin, 1e-9);
    const double step = niceStep(span);
    return {origin, origin + std::ceil(span / step * (1 - 1e-12)) * step, step};
}

PlotFrame panelFrame(const PlotAxis& x, const PlotAxis& y, PanelSize size) {
    // No plot narrower than half its height: a tall panel's is kept shorter, its axis's
    // title under it.
    const double plotW = size.width - chartLeft - chartRight;
    return {x,          y,
            plotW,      std::min(size.height - chartTop - chartBottom, 2 * plotW),
            size.width, size.height};
}

double chartBottomEdge(const PlotFrame& f) {
    return f.legendBelow ? f.panelH : std::min(f.panelH, chartTop + f.plotH + chartBottom);
}

// placedPanel relies on the exact start of this text: the declaration alone on the first line,
// then the svg tag with its xmlns first and one blank before the width. Change the two together.
// The title is written unescaped, so it has to be plain text without markup characters.
void openSvg(std::ostringstream& svg, double w, double h, const std::string& title) {
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\" viewBox=\"0 0 " << w << " " << h << "\" font-family=\"sans-serif\" font-size=\""
        << chartTextSize << "\">\n"
        << "<title>" << title << "</title>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
}

namespace {

// Baselines in a panel, in pixels: the caption's first line, the vertical axis title's
// line over the plot, and a line under the chart, up from the panel's bottom.
const double captionBaseline = 12, titleBaseline = chartTop - 14, underChartRise = 4;

// Where the vertical axis's title stands: from over the axis; one too long for a narrow
// panel starts further left, no nearer its edge than the caption's margin.
LabelBox yTitleBox(const PlotFrame& f, const std::string& yLabel) {
    // The first box only measures the title, and the second puts it in place. writeCaption and
    // writeAxes both ask here, so the caption avoids the title exactly where it is drawn.
    const LabelBox title = textBox(0, 0, yLabel, chartTextSize, false);
    const double x = std::max(
        captionMargin, std::min(chartLeft, f.panelW - captionMargin - (title.x1 - title.x0)));
    return textBox(x, titleBaseline, yLabel, chartTextSize, false);
}

} // namespace

namespace {

// A caption's pieces: each up to and with its ", " or "; ", where a line may break.
std::vector<std::string> captionPieces(const std::string& caption) {
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t at = 0; at + 1 < caption.size(); ++at)
        if ((caption[at] == ',' || caption[at] == ';') && caption[at + 1] == ' ') {
            pieces.push_back(caption.substr(from, at + 2 - from));
            from = at + 2;
        }
    pieces.push_back(caption.substr(from));
    return pieces;
}

double captionWidth(const std::string& text) {
    const LabelBox box = textBox(0, 0, text, smallTextSize, false);
    return box.x1 - box.x0;
}

// A line ends at its last piece's comma or semicolon, without the blank after it.
std::string withoutBreak(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

void writeCaption(std::ostringstream& svg, const std::string& caption, const PlotFrame& f,
                  const std::string& yLabel) {
    const double panelWidth = f.panelW;
    if (caption.empty())
        return;
    auto line = [&](const std::string& text, double x, double baseline, const char* anchor) {
        svg << "<text class=\"caption\" x=\"" << x << "\" y=\"" << baseline << "\" text-anchor=\""
            << anchor << "\" font-size=\"" << smallTextSize << "\" fill=\"#444444\">"
            << escapedXml(text) << "</text>\n";
    };
    // The lines a caption may take, in turn: over the chart from the left; over the plot
    // to the right, beside the vertical axis's title; under the chart to the right. Each
    // takes the pieces that fit it whole; what fits none is shortened, with an ellipsis.
    struct Slot {
        double x, baseline, width;
        const char* anchor;
    };
    const double titleEnd = yTitleBox(f, yLabel).x1;
    const Slot slots[] = {{captionMargin, captionBaseline, panelWidth - 2 * captionMargin, "start"},
                          {panelWidth - captionMargin, titleBaseline,
                           panelWidth - 2 * captionMargin - titleEnd, "end"},
                          {panelWidth - captionMargin, chartBottomEdge(f) - underChartRise,
                           panelWidth - 2 * captionMargin, "end"}};
    const std::vector<std::string> pieces = captionPieces(caption);
    size_t next = 0;
    for (const Slot& slot : slots) {
        if (next == pieces.size())
            break;
        std::string text;
        while (next < pieces.size() &&
               captionWidth(withoutBreak(text + pieces[next])) <= slot.width)
            text += pieces[next++];
        const bool lastSlot = &slot == &slots[std::size(slots) - 1];
        if (lastSlot && next < pieces.size()) { // the rest, shortened
            for (; next < pieces.size(); ++next)
                text += pieces[next];
            text = shortenedWithEllipsis(withoutBreak(text), [&](const std::string& t) {
                return captionWidth(t) <= slot.width;
            });
        }
        if (!text.empty())
            line(withoutBreak(text), slot.x, slot.baseline, slot.anchor);
    }
}

void writeGrid(std::ostringstream& svg, const PlotFrame& f) {
    svg << "<g class=\"grid\" stroke=\"#e0e0e0\" stroke-width=\"1\">\n";
    // Adding the step repeatedly gathers rounding error, which could put the last value just past
    // the axis's end and lose its line. Half a step of tolerance keeps that line and still shuts
    // out the next one, a whole step further.
    for (double v = f.x.from; v <= f.x.to + f.x.step / 2; v += f.x.step)
        svg << "<line x1=\"" << f.px(v) << "\" y1=\"" << chartTop << "\" x2=\"" << f.px(v)
            << "\" y2=\"" << chartTop + f.plotH << "\"/>\n";
    for (double v = f.y.from; v <= f.y.to + f.y.step / 2; v += f.y.step)
        svg << "<line x1=\"" << chartLeft << "\" y1=\"" << f.py(v) << "\" x2=\""
            << chartLeft + f.plotW << "\" y2=\"" << f.py(v) << "\"/>\n";
    svg << "</g>\n";
}

void writeAxes(std::ostringstream& svg, const PlotFrame& f, const std::string& xLabel,
               const std::string& yLabel) {
    svg << "<g class=\"axes\" stroke=\"black\" stroke-width=\"1.5\" fill=\"none\">\n"
        << "<rect x=\"" << chartLeft << "\" y=\"" << chartTop << "\" width=\"" << f.plotW
        << "\" height=\"" << f.plotH << "\"/>\n</g>\n";
    svg << "<g class=\"ticks\" fill=\"black\">\n";
    for (double v = f.x.from; v <= f.x.to + f.x.step / 2; v += f.x.step)
        svg << "<text x=\"" << f.px(v) << "\" y=\"" << chartTop + f.plotH + 20
            << "\" text-anchor=\"middle\">" << formatNumber(v) << "</text>\n";
    for (double v = f.y.from; v <= f.y.to + f.y.step / 2; v += f.y.step)
        svg << "<text x=\"" << chartLeft - 8 << "\" y=\"" << f.py(v) + 4
            << "\" text-anchor=\"end\">" << formatNumber(v) << "</text>\n";
    svg << "</g>\n";
    const double titleX = yTitleBox(f, yLabel).x0;
    svg << "<text x=\"" << chartLeft + f.plotW / 2 << "\" y=\"" << chartBottomEdge(f) - 20
        << "\" text-anchor=\"middle\">" << escapedXml(xLabel) << "</text>\n"
        << "<text x=\"" << titleX << "\" y=\"" << titleBaseline << "\" text-anchor=\"start\">"
        << escapedXml(yLabel) << "</text>\n";
}

std::vector<LabelBox> axisTextBoxes(const PlotFrame& f, const std::string& xLabel,
                                    const std::string& yLabel) {
    std::vector<LabelBox> boxes;
    for (double v = f.x.from; v <= f.x.to + f.x.step / 2; v += f.x.step)
        boxes.push_back(
            textBox(f.px(v), chartTop + f.plotH + 20, formatNumber(v), chartTextSize, true));
    for (double v = f.y.from; v <= f.y.to + f.y.step / 2; v += f.y.step) {
        const LabelBox b = textBox(0, f.py(v) + 4, formatNumber(v), chartTextSize, false);
        boxes.push_back({chartLeft - 8 - (b.x1 - b.x0), b.y0, chartLeft - 8, b.y1});
    }
    boxes.push_back(
        textBox(chartLeft + f.plotW / 2, chartBottomEdge(f) - 20, xLabel, chartTextSize, true));
    boxes.push_back(yTitleBox(f, yLabel));
    // The plot's frame: no label straddles an axis.
    const double l = chartLeft, t = chartTop, r = chartLeft + f.plotW, b = chartTop + f.plotH;
    for (const auto& edge : {std::vector<std::pair<double, double>>{{l, t}, {r, t}},
                             std::vector<std::pair<double, double>>{{r, t}, {r, b}},
                             std::vector<std::pair<double, double>>{{r, b}, {l, b}},
                             std::vector<std::pair<double, double>>{{l, b}, {l, t}}}) {
        const std::vector<LabelBox> along = boxesAlong(edge, 1, lineBoxStep);
        boxes.insert(boxes.end(), along.begin(), along.end());
    }
    // And all beyond the panel's edges.
    const double far = 1e5;
    boxes.push_back({-far, -far, f.panelW + far, 0});
    boxes.push_back({-far, f.panelH, f.panelW + far, f.panelH + far});
    boxes.push_back({-far, -far, 0, f.panelH + far});
    boxes.push_back({f.panelW, -far, f.panelW + far, f.panelH + far});
    return boxes;
}

namespace {

const double legendInset = 12;    // pixels between the legend and the plot area's edge
const double narrowestPlot = 150; // pixels of plot left beside a legend, at the least
// A legend under the plot: its top this far under the plot, which gives up its height
// and this much more.
const double legendBelowGap = 28, legendBelowRise = 10;

// The plot area's corners a legend of this size may take, the top left first.
std::vector<LegendPlace> legendCorners(double width, double height, const PlotFrame& f) {
    // The order is clockwise, and emptiestCornerFromBottomRight depends on it when it rotates the
    // list by two.
    const double left = chartLeft + legendInset, right = chartLeft + f.plotW - legendInset - width;
    const double top = chartTop + legendInset, bottom = chartTop + f.plotH - legendInset - height;
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// How near a legend's edge a point counts as covered, in pixels: a marker's radius and
// a line's half width.
const double coveredReach = 6;

// What the points a legend there would cover weigh.
double coveredAt(LegendPlace c, double width, double height,
                 const std::vector<ChartPoint>& points) {
    double covered = 0;
    const double r = coveredReach;
    for (const ChartPoint& p : points)
        if (p.x >= c.x - r && p.x <= c.x + width + r && p.y >= c.y - r && p.y <= c.y + height + r)
            covered += p.weight;
    return covered;
}

// The first of the corners where the legend covers the least.
LegendPlace leastCovered(const std::vector<LegendPlace>& corners, double width, double height,
                         const std::vector<ChartPoint>& points) {
    std::vector<ChartPoint> markers;
    for (const ChartPoint& p : points)
        if (p.weight >= markerWeight)
            markers.push_back(p);
    LegendPlace best{0, 0};
    double leastMarkers = INFINITY, least = INFINITY;
    for (const LegendPlace& c : corners) {
        const double onMarkers = coveredAt(c, width, height, markers);
        const double covered = coveredAt(c, width, height, points);
        if (onMarkers < leastMarkers || (onMarkers == leastMarkers && covered < least))
            leastMarkers = onMarkers, least = covered, best = c;
    }
    return best;
}

} // namespace

PlotFrame withRoomForLegend(PlotFrame f, double width, double height,
                            const std::vector<ChartPoint>& kept) {
    if (f.legendBeside || f.legendBelow)
        return f;
    for (const LegendPlace& c : legendCorners(width, height, f))
        if (coveredAt(c, width, height, kept) == 0)
            return f;
    // Beside the plot where it leaves it wide enough (and no narrower than half its
    // height); else under its ticks where it
    // leaves it high enough and the legend fits the panel's width; else inside after all.
    if (f.plotW - width - legendInset >= std::max(narrowestPlot, f.plotH / 2)) {
        f.plotW -= width + legendInset;
        f.legendBeside = true;
    } else if (f.plotH - height - legendBelowRise >= narrowestPlot &&
               chartLeft + width <= f.panelW - captionMargin) {
        f.plotH -= height + legendBelowRise;
        f.legendBelow = true;
    }
    return f;
}

LegendPlace emptiestCorner(double width, double height, const std::vector<ChartPoint>& points,
                           const PlotFrame& f) {
    if (f.legendBeside)
        return {chartLeft + f.plotW + legendInset, chartTop};
    if (f.legendBelow) // under the ticks' texts, over the flow axis's title
        return {chartLeft, chartTop + f.plotH + legendBelowGap};
    return leastCovered(legendCorners(width, height, f), width, height, points);
}

LegendPlace emptiestCornerFromBottomRight(double width, double height,
                                          const std::vector<ChartPoint>& points,
                                          const PlotFrame& f) {
    if (f.legendBeside)
        return emptiestCorner(width, height, points, f);
    std::vector<LegendPlace> corners = legendCorners(width, height, f);
    // Turns the order into bottom right, bottom left, top left, top right, so that equal corners
    // go to the bottom right first.
    std::rotate(corners.begin(), corners.begin() + 2, corners.end());
    return leastCovered(corners, width, height, points);
}

// `row` is the text's baseline, and the sample line lies 4 pixels above it, level with the
// letters. The text goes in unescaped, so a caller passes it ready for XML.
void writeLegendThinLine(std::ostringstream& svg, double x, double row, const char* ink,
                         double width, const char* text) {
    svg << "<g class=\"legend-speed-line\"><line x1=\"" << x + 6 << "\" y1=\"" << row - 4
        << "\" x2=\"" << x + 22 << "\" y2=\"" << row - 4 << "\" stroke=\"" << ink
        << "\" stroke-width=\"" << width << "\"/><text x=\"" << x + 26 << "\" y=\"" << row << "\">"
        << text << "</text></g>\n";
}

void writeLegendShade(std::ostringstream& svg, double x, double row, const char* text,
                      const char* more) {
    // The swatch hatched as the shade is, its lines drawn in it.
    svg << "<g class=\"legend-extrapolated\"><rect x=\"" << x + 6 << "\" y=\"" << row - 10
        << "\" width=\"16\" height=\"10\" fill=\"" << extrapolatedShade << "\"/>";
    for (double from : {0.0, 4.0, 8.0, 12.0})
        svg << "<line x1=\"" << x + 6 + from << "\" y1=\"" << row << "\" x2=\""
            << x + 6 + std::min(16.0, from + 10) << "\" y2=\""
            << row - (std::min(16.0, from + 10) - from) << "\" stroke=\"" << extrapolatedHatch
            << "\" stroke-width=\"1\"/>";
    svg << "<text x=\"" << x + 26 << "\" y=\"" << row << "\">" << text << "</text>";
    if (*more)
        svg << "<text x=\"" << x + 26 << "\" y=\"" << row + 16 << "\">" << more << "</text>";
    svg << "</g>\n";
}

// Leaves the element open after its fill: the caller may add attributes such as a stroke and must
// then close it with "/>".
void writeMarker(std::ostringstream& svg, MarkerShape shape, double x, double y, double radius,
                 const std::string& fill) {
    if (shape == MarkerShape::circle) {
        svg << "<circle cx=\"" << x << "\" cy=\"" << y << "\" r=\"" << radius << "\"";
    } else {
        svg << "<polygon points=\"";
        for (const auto& corner : markerOutline(shape, x, y, radius))
            svg << corner.first << "," << corner.second << " ";
        svg << "\"";
    }
    svg << " fill=\"" << fill << "\"";
}

void writeDrawnLine(std::ostringstream& svg, const DrawnLine& line) {
    svg << "<polyline class=\"" << (line.dashed ? "reachable-line" : "operating-line")
        << "\" fill=\"none\" stroke=\"" << line.ink << "\" stroke-width=\"2\""
        << (line.dashed ? std::string(" stroke-dasharray=\"") + reachableDash + "\"" : "")
        << " points=\"";
    for (const DrawnMarker& m : line.markers)
        svg << m.x << "," << m.y << " ";
    svg << "\"/>\n<g class=\"markers\">\n";
    for (const DrawnMarker& m : line.markers) {
        if (!(m.radius > 0))
            continue;
        svg << "<g class=\"marker\">";
        writeMarker(svg, m.shape, m.x, m.y, m.radius, m.fill);
        if (!m.ring.empty())
            svg << " stroke=\"" << m.ring << "\" stroke-width=\"" << markerRingStroke << "\"";
        svg << "/>";
        if (!m.label.empty())
            svg << "<text x=\"" << m.labelX << "\" y=\"" << m.labelBaseline
                << "\" text-anchor=\"middle\" font-size=\"" << speedLabelFontSize
                << "\" stroke=\"white\" stroke-width=\"" << labelHaloPixels
                << "\" stroke-linejoin=\"round\" paint-order=\"stroke\">" << m.label << "</text>";
        svg << "</g>\n";
    }
    svg << "</g>\n";
}

void addDrawnLine(std::ostringstream& svg, const DrawnLine& line, PictureParts* parts) {
    if (parts)
        parts->lines.push_back(line);
    else
        writeDrawnLine(svg, line);
}

// To be taken before a panel is drawn and handed to placedPanel afterwards: what lies past these
// counts is what the panel added. Without parts the counts are not used.
PartsCounts partsCounts(const PictureParts* parts) {
    return parts ? PartsCounts{parts->lines.size(), parts->logs.size(), parts->texts.size()}
                 : PartsCounts{};
}

std::string placedPanel(std::string panel, double x, double y, PictureParts* parts,
                        PartsCounts before) {
    if (parts) {
        for (size_t t = before.texts; t < parts->texts.size(); ++t) {
            DrawnText& text = parts->texts[t];
            text.x += x, text.baseline += y;
            text.leaderX0 += x, text.leaderY0 += y, text.leaderX1 += x, text.leaderY1 += y;
        }
        for (size_t l = before.lines; l < parts->lines.size(); ++l)
            for (DrawnMarker& m : parts->lines[l].markers) {
                m.x += x, m.y += y;
                m.labelX += x, m.labelBaseline += y;
            }
        for (size_t l = before.logs; l < parts->logs.size(); ++l)
            for (auto& c : parts->logs[l].centres)
                c.first += x, c.second += y;
    }
    panel = panel.substr(panel.find('\n') + 1); // no XML declaration inside
    const std::string opening = "<svg xmlns=\"http://www.w3.org/2000/svg\" ";
    std::ostringstream placed;
    placed << "<svg class=\"panel\" x=\"" << x << "\" y=\"" << y << "\" ";
    panel.replace(0, opening.size(), placed.str());
    return panel;
}
