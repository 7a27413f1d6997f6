#include "map_view.h"

#include "picture.h"
#include "svg_plot.h"
#include "svg_render.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

namespace {

const int hoverReach = 8; // pixels from a point's centre

} // namespace

MapView::MapView(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {
    box(FL_FLAT_BOX);
    color(FL_WHITE);
}

void MapView::setPicture(const SweepRequest& request, const SweepTable& table,
                         const std::string& svg) {
    request_ = request;
    table_ = table;
    svg_ = svg;
    const size_t maps = request.maps.size();
    // Several maps stand side by side, two to a row, or overlaid on one chart.
    const bool panels = maps > 1 && !request.overlay;
    const size_t columns = panels ? 2 : 1;
    const size_t rows = panels ? (maps + 1) / 2 : 1;
    svgWidth_ = plotWidth * columns;
    svgHeight_ = plotHeight * rows;
    // Where the picture puts each row's point, worked out once for every pointer move.
    const auto lines = operatingLines(request, table);
    const std::vector<CompressorMap> pictured = pictureMaps(request);
    points_.clear();
    // Several maps share one frame, side by side or overlaid.
    const PlotFrame shared = sharedFrameFor(lines, pictured);
    for (size_t line = 0; line < lines.size(); ++line) {
        const CompressorMap* map = maps ? &pictured[line] : nullptr;
        const PlotFrame frame = maps > 1 ? shared : plotFrameFor(lines[line], map);
        const double panelX = panels ? plotWidth * double(line % 2) : 0;
        const double panelY = panels ? plotHeight * double(line / 2) : 0;
        for (const OperatingPoint& p : lines[line])
            points_.push_back(
                {panelX + frame.px(p.correctedFlow), panelY + frame.py(p.pressureRatio)});
    }
    image_.reset();
    hoveredRow_ = -1;
    redraw();
}

void MapView::resize(int x, int y, int w, int h) {
    Fl_Widget::resize(x, y, w, h);
    image_.reset();
}

void MapView::draw() {
    draw_box();
    if (svg_.empty())
        return;
    if (!image_) {
        std::string why;
        if (!svgToRgb(svg_, w(), h(), pixels_, why))
            return;
        image_.reset(new Fl_RGB_Image(pixels_.data(), w(), h(), 3));
    }
    image_->draw(x(), y());
    int px, py;
    if (hoveredRow_ >= 0 && pointPosition(size_t(hoveredRow_), px, py)) {
        fl_color(FL_BLACK);
        fl_line_style(FL_SOLID, 2);
        fl_circle(px, py, 7);
        fl_line_style(0);
    }
}

bool MapView::pointPosition(size_t row, int& px, int& py) const {
    if (row >= points_.size() || !std::isfinite(points_[row].x) || !std::isfinite(points_[row].y))
        return false;
    // The picture keeps its proportions, centred in the view.
    const double scale = std::min(w() / svgWidth_, h() / svgHeight_);
    const double left = x() + (w() - scale * svgWidth_) / 2;
    const double top = y() + (h() - scale * svgHeight_) / 2;
    px = int(std::lround(left + scale * points_[row].x));
    py = int(std::lround(top + scale * points_[row].y));
    return true;
}

int MapView::pointAt(int mx, int my) const {
    int best = -1;
    double bestDistance = hoverReach;
    for (size_t r = 0; r < table_.rows.size(); ++r) {
        int px, py;
        if (!pointPosition(r, px, py))
            continue;
        const double d = std::hypot(px - mx, py - my);
        if (d <= bestDistance) {
            best = int(r);
            bestDistance = d;
        }
    }
    return best;
}

std::string MapView::rowText(size_t row) const {
    const auto& cells = table_.rows[row];
    auto text = [&](const char* name, const char* label, const char* unit) -> std::string {
        const size_t c = columnIndex(table_, name);
        if (c >= cells.size())
            return "";
        const Cell& cell = cells[c];
        const std::string value = cell.kind == Cell::number ? formatNumber(cell.value)
                                  : cell.kind == Cell::text ? cell.word
                                                            : "";
        return value.empty() ? "" : std::string("   ") + label + " " + value + unit;
    };
    return text("map", "", "") + text("rpm", "rpm", "") + text("pressure_ratio", "PR", "") +
           text("corrected_flow_lb_min", "corrected", " lb/min") + text("map_zone", "zone", "") +
           text("surge_margin_pct", "surge margin", " %") +
           text("turbo_eff_pct", "efficiency", " %") + text("power_hp", "power", " hp");
}

int MapView::handle(int event) {
    switch (event) {
    case FL_ENTER:
        return 1;
    case FL_MOVE: {
        const int row = pointAt(Fl::event_x(), Fl::event_y());
        if (row != hoveredRow_) {
            hoveredRow_ = row;
            if (hovered)
                hovered(row < 0 ? "" : rowText(size_t(row)));
            redraw();
        }
        return 1;
    }
    case FL_LEAVE:
        if (hoveredRow_ >= 0) {
            hoveredRow_ = -1;
            if (hovered)
                hovered("");
            redraw();
        }
        return 1;
    }
    return Fl_Widget::handle(event);
}
