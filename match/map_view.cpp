/*
 * Shows a picture of maps with operating lines over it and answers the pointer with the figures of
 * the point beneath. setPicture stores what to show and works out each row's place in picture
 * coordinates; draw turns the SVG into an image only when none is kept, then paints lines, rings,
 * labels and the tip on top. One scale and one centring offset lead from picture to window, and
 * handle undoes them to read the chart under the pointer. A row index means the same row in the
 * table, in both lists of points and in the hovered and marked state, with -1 for none.
 */
#include "map_view.h"

#include "colour.h"
#include "lead_columns.h"
#include "output/output.h"
#include "pictures/picture.h"
#include "pictures/plot_labels.h"
#include "pictures/svg_plot.h"
#include "pictures/svg_render.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>

namespace {

const int hoverReach = 8; // pixels from a point's centre
const int tipTextSize = 12;
const int tipMargin = 4;
const int tipOffset = 14; // pixels from the pointer to the figures
// Equal only when ink, radius and centres match exactly, in the same order. With both ends given,
// std::equal answers false for lists of different lengths instead of reading past the shorter one.
bool sameLogs(const std::vector<DrawnLog>& a, const std::vector<DrawnLog>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const DrawnLog& x, const DrawnLog& y) {
                          return x.ink == y.ink && x.radius == y.radius && x.centres == y.centres;
                      });
}

// The maps' picture with the logs' points drawn in, under the lines the view draws.
std::string withLogs(const std::string& svg, const std::vector<DrawnLog>& logs) {
    // Inserted just before the last closing tag: SVG paints in document order, so the logs'
    // circles come out on top of the maps.
    const size_t end = svg.rfind("</svg>");
    if (logs.empty() || end == std::string::npos)
        return svg;
    std::ostringstream points;
    for (const DrawnLog& log : logs) {
        points << "<g fill=\"none\" stroke=\"" << log.ink << "\" stroke-width=\"1\">";
        for (const auto& c : log.centres)
            points << "<circle cx=\"" << c.first << "\" cy=\"" << c.second << "\" r=\""
                   << log.radius << "\"/>";
        points << "</g>\n";
    }
    return svg.substr(0, end) + points.str() + svg.substr(end);
}

// A label in its ink over a thin halo of the chart's white: the text drawn a pixel off
// each way first, so that no line under it runs through its letters.
void drawWithHalo(const std::string& text, Fl_Color ink, int x, int baseline) {
    fl_color(FL_WHITE);
    // Eight white copies, one for each neighbouring pixel; the centre is left out because the ink
    // covers it.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy)
                fl_draw(text.c_str(), x + dx, baseline + dy);
    fl_color(ink);
    fl_draw(text.c_str(), x, baseline);
}

} // namespace

MapView::MapView(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {
    box(FL_FLAT_BOX);
    color(FL_WHITE);
}

// Takes a new result and drops the rendered image only if the SVG, the logs' points or the region
// changed. Otherwise the next draw reuses it and paints just the lines and labels afresh, which
// keeps typing in the form quick.
void MapView::setPicture(const SweepRequest& request, const LoadedMaps& maps,
                         const SweepTable& table, const std::string& mapsSvg,
                         const PictureParts& parts, const MeasuredLog* log,
                         const SvgRegion* shown) {
    units_ = request.units;
    table_ = table;
    if (mapsSvg != svg_) { // a boost typed leaves the maps and the axes as they were
        svg_ = mapsSvg;
        image_.reset();
    }
    // A log's points change only with the log or the axes: drawn once into the picture.
    if (!sameLogs(parts.logs, parts_.logs))
        image_.reset();
    // Stored only after the comparison above, which needs the former parts; stored earlier, they
    // would be compared with themselves and new logs would never reach the image.
    parts_ = parts;
    const PictureLayout layout = pictureLayout(request, maps);
    svgWidth_ = layout.width;
    svgHeight_ = layout.height;
    // Without a region the whole picture is shown.
    const SvgRegion region = shown ? *shown : SvgRegion{0, 0, svgWidth_, svgHeight_};
    if (region.x != region_.x || region.y != region_.y || region.width != region_.width ||
        region.height != region_.height) {
        region_ = region;
        image_.reset();
    }
    // Where the picture puts each row's point, worked out once for every pointer move.
    points_ = parts.compressorFrames.empty()
                  ? rowPositions(request, maps, table, log)
                  : rowPositions(request, maps, table, parts.compressorFrames);
    turbinePoints_ = turbineRowPositions(request, maps, table);
    // The row under the pointer may be another one in the new table, so the hover is dropped until
    // the pointer moves again. The mark stays while its index still exists: a mark on row 7 goes
    // when the table shrinks to 6 rows.
    hoveredRow_ = -1;
    if (markedRow_ >= int(table.rows.size()))
        markedRow_ = -1;
    redraw();
}

void MapView::resize(int x, int y, int w, int h) {
    // Compared before the base class call, which overwrites w() and h(). A mere move does not call
    // resized.
    const bool changed = w != this->w() || h != this->h();
    Fl_Widget::resize(x, y, w, h);
    image_.reset();
    if (changed && resized)
        resized();
}

void MapView::draw() {
    draw_box();
    if (svg_.empty())
        return;
    // image_ is null whenever the picture must be rendered again. If rendering gives a message
    // back, it stays null, and the next draw tries once more.
    if (!image_) {
        if (!svgToRgb(withLogs(svg_, parts_.logs), w(), h(), pixels_, &region_).empty())
            return;
        // Fl_RGB_Image refers to the bytes in pixels_ without copying them. They are therefore
        // rewritten only while no image exists.
        image_.reset(new Fl_RGB_Image(pixels_.data(), w(), h(), 3));
    }
    image_->draw(x(), y());
    drawLines();
    // The marked row's ring is the wider one, radius 9 against 7, so both can be seen when the
    // pointer is on the marked row.
    ring(markedRow_, FL_SELECTION_COLOR, 3, 9);
    ring(hoveredRow_, FL_BLACK, 2, 7);
    drawLabels(); // no ring over a label
    int bx, by, bw, bh;
    if (tipBox(bx, by, bw, bh)) {
        fl_draw_box(FL_BORDER_BOX, bx, by, bw, bh, fl_rgb_color(255, 255, 225));
        fl_color(FL_BLACK);
        fl_font(FL_HELVETICA, tipTextSize);
        // Outside text (a map's name) drawn as it is, no "@" read as a symbol.
        fl_draw(shownTip().c_str(), bx + tipMargin, by + tipMargin, bw - 2 * tipMargin,
                bh - 2 * tipMargin, FL_ALIGN_TOP_LEFT, nullptr, 0);
    }
}

double MapView::scale() const {
    // The smaller ratio, so that the whole region fits without distortion. A region of 1000 by 500
    // in a view of 800 by 600 gives min(0.8, 1.2) = 0.8.
    return std::min(w() / region_.width, h() / region_.height);
}

// Centres the region in the room left over. In that example it is 800 by 400 pixels, so windowX
// adds no margin and windowY adds 100 above; picture y 250 lands 100 + 200 = 300 pixels below the
// view's top.
double MapView::windowX(double pictureX) const {
    return x() + (w() - scale() * region_.width) / 2 + scale() * (pictureX - region_.x);
}

double MapView::windowY(double pictureY) const {
    return y() + (h() - scale() * region_.height) / 2 + scale() * (pictureY - region_.y);
}

// Limits drawing to the region's rectangle cut to the view; in the example, 800 by 400 starting
// 100 pixels down. Each call needs its fl_pop_clip, or the clip would stay on for whatever is
// drawn next.
void MapView::pushPictureClip() const {
    const int left = std::max(x(), int(std::lround(windowX(region_.x))));
    const int top = std::max(y(), int(std::lround(windowY(region_.y))));
    const int right = std::min(x() + w(), int(std::lround(windowX(region_.x + region_.width))));
    const int bottom = std::min(y() + h(), int(std::lround(windowY(region_.y + region_.height))));
    fl_push_clip(left, top, right - left, bottom - top);
}

// The lines and their markers as the saved picture draws them,
// scaled to the view.
void MapView::drawLines() const {
    const double s = scale();
    // The region shown, in the view: the other charts' lines stay out.
    pushPictureClip();
    for (const DrawnLine& line : parts_.lines) {
        // The colour goes first: on Windows FLTK needs the line style set after it. The width is
        // kept at 1 or more, since a thin line in a small view would round to 0.
        fl_color(colourOf(line.ink));
        fl_line_style(line.dashed ? FL_DASHDOT : FL_SOLID,
                      std::max(1, int(std::lround(line.width * s))));
        fl_begin_line();
        for (const DrawnMarker& m : line.markers)
            fl_vertex(windowX(m.x), windowY(m.y));
        fl_end_line();
        // Back to the default style, or the rings round the markers would come out dashed and
        // thick too.
        fl_line_style(0);
        for (const DrawnMarker& m : line.markers) {
            // A marker without a radius only gives the line a vertex. Written this way round, the
            // test skips a NaN as well.
            if (!(m.radius > 0))
                continue;
            // Never under 1.5 pixels, so that a marker stays visible in a small view: radius 2 at
            // scale 0.5 would be 1 and is drawn as 1.5.
            const double r = std::max(1.5, m.radius * s);
            fl_color(colourOf(m.fill));
            if (m.shape == MarkerShape::circle) {
                fl_pie(int(std::lround(windowX(m.x) - r)), int(std::lround(windowY(m.y) - r)),
                       int(std::lround(2 * r)), int(std::lround(2 * r)), 0, 360);
            } else { // the shape's corners, in the window's pixels
                fl_begin_polygon();
                for (const auto& corner : markerOutline(m.shape, windowX(m.x), windowY(m.y), r))
                    fl_vertex(corner.first, corner.second);
                fl_end_polygon();
            }
            if (!m.ring.empty()) {
                fl_color(colourOf(m.ring));
                fl_arc(int(std::lround(windowX(m.x) - r)), int(std::lround(windowY(m.y) - r)),
                       int(std::lround(2 * r)), int(std::lround(2 * r)), 0, 360);
            }
        }
    }
    fl_pop_clip();
}

void MapView::drawLabels() const {
    const double s = scale();
    pushPictureClip();
    // Over every line's markers and the rings: the speed labels, then the maps' labels.
    fl_font(FL_HELVETICA, std::max(8, int(std::lround(speedLabelFontSize * s))));
    for (const DrawnLine& line : parts_.lines)
        for (const DrawnMarker& m : line.markers)
            if (!m.label.empty())
                drawWithHalo(m.label, FL_BLACK,
                             int(std::lround(windowX(m.labelX) - fl_width(m.label.c_str()) / 2)),
                             int(std::lround(windowY(m.labelBaseline))));
    for (const DrawnText& t : parts_.texts) {
        if (t.text.empty())
            continue;
        const Fl_Color ink = colourOf(t.ink);
        // A finite start means the label has a leader line. It is drawn before the text, so the
        // halo covers it where they meet.
        if (std::isfinite(t.leaderX0)) {
            fl_color(ink);
            fl_line(int(std::lround(windowX(t.leaderX0))), int(std::lround(windowY(t.leaderY0))),
                    int(std::lround(windowX(t.leaderX1))), int(std::lround(windowY(t.leaderY1))));
        }
        // Set before fl_width, which measures in the current font. Text does not shrink below size
        // 8, however small the view.
        fl_font(FL_HELVETICA, std::max(8, int(std::lround(t.fontSize * s))));
        const double width = t.middle ? fl_width(t.text.c_str()) : 0;
        drawWithHalo(t.text, ink, int(std::lround(windowX(t.x) - width / 2)),
                     int(std::lround(windowY(t.baseline))));
    }
    fl_pop_clip();
}

void MapView::ring(int row, Fl_Color colour, int width, int radius) const {
    if (row < 0)
        return;
    fl_color(colour);
    fl_line_style(FL_SOLID, width);
    int px, py;
    // A row can have a point on the compressor's chart and one on the turbine's; both are ringed.
    for (const std::vector<PanelPlace>* points : {&points_, &turbinePoints_})
        if (placeOf(*points, size_t(row), px, py))
            fl_circle(px, py, radius);
    fl_line_style(0);
}

// A row's window position, or false when it has none: an index past the list, a coordinate that is
// not finite, or a point outside the region shown. px and py are set only on true, so callers must
// check the result first.
bool MapView::placeOf(const std::vector<PanelPlace>& points, size_t row, int& px, int& py) const {
    if (row >= points.size() || !std::isfinite(points[row].x) || !std::isfinite(points[row].y))
        return false;
    const PanelPlace& p = points[row];
    if (p.x < region_.x || p.x > region_.x + region_.width || p.y < region_.y ||
        p.y > region_.y + region_.height)
        return false; // on a chart not in view
    px = int(std::lround(windowX(points[row].x)));
    py = int(std::lround(windowY(points[row].y)));
    return true;
}

bool MapView::pointPosition(size_t row, int& px, int& py) const {
    return placeOf(points_, row, px, py);
}

bool MapView::turbinePointPosition(size_t row, int& px, int& py) const {
    return placeOf(turbinePoints_, row, px, py);
}

int MapView::pointAt(int mx, int my) const {
    bool onTurbine;
    return pointAt(mx, my, onTurbine);
}

// The row nearest to the pointer within hoverReach, or -1, looking through the compressor's points
// and then the turbine's.
int MapView::pointAt(int mx, int my, bool& onTurbine) const {
    int best = -1;
    double bestDistance = hoverReach;
    onTurbine = false;
    for (const std::vector<PanelPlace>* points : {&points_, &turbinePoints_})
        for (size_t r = 0; r < table_.rows.size(); ++r) {
            int px, py;
            if (!placeOf(*points, r, px, py))
                continue;
            const double d = std::hypot(px - mx, py - my);
            // A point exactly 8 pixels away still counts. At equal distance the later one wins: a
            // higher row, or the turbine's point over the compressor's.
            if (d <= bestDistance) {
                best = int(r);
                bestDistance = d;
                onTurbine = points == &turbinePoints_;
            }
        }
    return best;
}

std::string MapView::shownTip() const {
    // With no row hovered, the chart's reading stands in; it may be empty, and then no tip is
    // drawn.
    if (hoveredRow_ < 0)
        return readout_;
    return hoveredTurbine_ ? turbineTipText(size_t(hoveredRow_)) : tipText(size_t(hoveredRow_));
}

namespace {

// A point's figures beside the pointer, a line each: the map's name with several maps,
// then "name value unit" for each figure the row has.
struct TipLines {
    // Only a reference, so the table must stay unchanged while the lines are being put together.
    const SweepRow& row;
    std::string text;
    TipLines(const SweepTable& table, const SweepRow& r) : row(r) {
        if (table.ranking.size() > 1)
            text = row.mapName + "\n";
    }
    void add(const ShownColumn& c, const std::string& name, const std::string& unit) {
        const std::string value = shownText(row, c);
        if (!value.empty())
            text += name + " " + value + (unit.empty() ? "" : " " + unit) + "\n";
    }
    std::string done() {
        // Drops the last line's break, which would make the tip a line too tall. The check
        // matters, as pop_back on an empty string is undefined.
        if (!text.empty())
            text.pop_back();
        return text;
    }
};

} // namespace

std::string MapView::turbineTipText(size_t row) const {
    if (row >= table_.rows.size())
        return "";
    TipLines tip(table_, table_.rows[row]);
    const std::vector<ShownColumn> shown = shownColumns(table_, false, units_);
    // The names lead the outer loop, so the figures come in the order of the list given, not in
    // the table's. A name without a column adds nothing.
    auto leads = [&](const auto& names) {
        for (const std::string& name : names)
            for (const ShownColumn& c : shown)
                if (c.name == name)
                    tip.add(c, c.name, c.unit);
    };
    leads(turbineTipLeads);
    // The turbine's flow in the window's unit only.
    const std::string flowUnit = units_ == Units::metric ? "kg/s" : "lb/min";
    const std::vector<ShownColumn> every = shownColumns(table_, true, units_);
    for (const TurbineTipColumn& t : turbineTipColumns) {
        const std::string unit = t.unit;
        // Two entries share the shown name for the flow, one in each unit; without this both would
        // appear. Entries with another unit, or none, pass: in metric units "kg/s" and "%" stay
        // and "lb/min" goes.
        if ((unit == "kg/s" || unit == "lb/min") && unit != flowUnit)
            continue;
        for (const ShownColumn& c : every)
            if (c.column->name == std::string(t.csvName))
                tip.add(c, t.shownName, unit);
    }
    leads(turbineTipTrail);
    return tip.done();
}

std::string MapView::tipText(size_t row) const {
    if (row >= table_.rows.size())
        return "";
    TipLines tip(table_, table_.rows[row]);
    // Unlike the turbine's tip, this one keeps the order of the table's columns and uses the lead
    // columns only as a filter.
    for (const ShownColumn& c : shownColumns(table_, false, units_))
        if (isLeadColumn(c.name))
            tip.add(c, c.name, c.unit);
    return tip.done();
}

bool MapView::tipBox(int& bx, int& by, int& bw, int& bh) const {
    const std::string tip = shownTip();
    if (tip.empty())
        return false;
    fl_font(FL_HELVETICA, tipTextSize);
    // Zeroed first, because fl_measure reads a width other than 0 as the width to wrap at. The
    // last argument turns symbols off, as in draw, so that the box fits the text as it is painted.
    bw = 0, bh = 0;
    fl_measure(tip.c_str(), bw, bh, 0);
    bw += 2 * tipMargin, bh += 2 * tipMargin;
    // Below and right of the pointer, or the other side where the view ends.
    bx = pointerX_ + tipOffset + bw <= x() + w() ? pointerX_ + tipOffset
                                                 : pointerX_ - tipOffset - bw;
    by = pointerY_ + tipOffset + bh <= y() + h() ? pointerY_ + tipOffset
                                                 : pointerY_ - tipOffset - bh;
    // The other side may reach past the left or top edge in a small view; then the box starts at
    // that edge. Before that, in a view from 0 to 800, a box 100 wide with the pointer at 750
    // would end at 864, so it starts at 750 - 14 - 100 = 636.
    bx = std::max(x(), bx), by = std::max(y(), by);
    return true;
}

void MapView::markRow(int row) {
    if (row != markedRow_) {
        markedRow_ = row;
        redraw();
    }
}

int MapView::handle(int event) {
    switch (event) {
    // Accepting the enter event is what makes FLTK send this widget the moves and the leave that
    // follow.
    case FL_ENTER:
        return 1;
    case FL_MOVE: {
        bool onTurbine = false;
        const int row = pointAt(Fl::event_x(), Fl::event_y(), onTurbine);
        // Off a row's point, the charts' reading where the pointer is, in the picture's
        // pixels.
        const double s = scale();
        // windowX and windowY undone: subtract the margin, divide by the scale, add the region's
        // corner. At scale 0.8 with a margin of 100, a pointer 300 pixels down reads picture y
        // 250, and the reach of 8 pixels becomes 10 picture units.
        const std::string readout =
            row < 0 && readoutAt && s > 0 && !svg_.empty()
                ? readoutAt(region_.x + (Fl::event_x() - x() - (w() - s * region_.width) / 2) / s,
                            region_.y + (Fl::event_y() - y() - (h() - s * region_.height) / 2) / s,
                            hoverReach / s)
                : std::string();
        // Nothing is redrawn while the figures stay the same, so the tip keeps its place during
        // small moves on one point. Passing from a row's compressor point to its turbine point
        // changes the tip, but hovered is not called, as the row is the same.
        if (row != hoveredRow_ || readout != readout_ || onTurbine != hoveredTurbine_) {
            const bool rowChanged = row != hoveredRow_;
            hoveredRow_ = row;
            hoveredTurbine_ = onTurbine;
            readout_ = readout;
            pointerX_ = Fl::event_x(), pointerY_ = Fl::event_y();
            // Called after the state is set, so a handler that asks the view for its tip gets the
            // new row's.
            if (hovered && rowChanged)
                hovered(row);
            redraw();
        }
        return 1;
    }
    // Clears the row and the reading alike, but tells hovered of -1 only if a row was under the
    // pointer.
    case FL_LEAVE:
        if (hoveredRow_ >= 0 || !readout_.empty()) {
            const bool rowChanged = hoveredRow_ >= 0;
            hoveredRow_ = -1;
            readout_.clear();
            if (hovered && rowChanged)
                hovered(-1);
            redraw();
        }
        return 1;
    }
    return Fl_Widget::handle(event);
}
