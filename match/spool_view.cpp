/*
 * Shows the chart as a cached picture with the curves and a readout drawn over it. setPicture()
 * replaces the picture and curves, and draw() renders the picture only when image_ is empty.
 * Pointer moves go through readAt(), which picks the label that draw() then shows. Curve points
 * and the readout's place are relative to the view, so draw() adds x() and y().
 */
#include "spool_view.h"

#include "colour.h"
#include "pictures/svg_render.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

SpoolView::SpoolView(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {
    box(FL_FLAT_BOX);
    color(FL_WHITE);
}

void SpoolView::setPicture(const std::string& svg, const std::vector<DrawnLine>& curves) {
    if (svg != svg_) {
        svg_ = svg;
        image_.reset();
    }
    curves_ = curves;
    // The pointer may be resting over the chart, so the label is read again from the new curves.
    if (!readout_.empty())
        readAt(readoutX_, readoutY_);
    redraw();
}

void SpoolView::readAt(int px, int py) {
    readoutX_ = px, readoutY_ = py;
    readout_.clear();
    double best = INFINITY;
    for (const DrawnLine& curve : curves_) {
        const DrawnMarker* nearest = nullptr;
        for (const DrawnMarker& m : curve.markers)
            if (!m.label.empty() && (!nearest || std::fabs(m.x - px) < std::fabs(nearest->x - px)))
                nearest = &m;
        // With the pointer at height 50 and candidates at 80 and 45 on two curves, the second is
        // read out, 5 away against 30.
        if (nearest && std::fabs(nearest->y - py) < best) {
            best = std::fabs(nearest->y - py);
            readout_ = nearest->label;
        }
    }
}

int SpoolView::handle(int event) {
    switch (event) {
    case FL_ENTER:
    case FL_MOVE:
        readAt(Fl::event_x() - x(), Fl::event_y() - y());
        redraw();
        return 1;
    case FL_LEAVE:
        readout_.clear();
        redraw();
        return 1;
    default:
        return Fl_Widget::handle(event);
    }
}

void SpoolView::resize(int x, int y, int w, int h) {
    // The picture is rendered for one exact size; a mere move keeps it.
    if (w != this->w() || h != this->h())
        image_.reset();
    Fl_Widget::resize(x, y, w, h);
}

void SpoolView::draw() {
    draw_box();
    if (svg_.empty() || w() <= 0 || h() <= 0)
        return;
    if (!image_) {
        if (!svgToRgb(svg_, w(), h(), pixels_).empty())
            return;
        // Fl_RGB_Image does not copy the pixels, so pixels_ must stay unchanged while image_
        // exists.
        image_.reset(new Fl_RGB_Image(pixels_.data(), w(), h(), 3));
    }
    image_->draw(x(), y());
    fl_push_clip(x(), y(), w(), h());
    for (const DrawnLine& curve : curves_) {
        fl_color(colourOf(curve.ink));
        fl_line_style(curve.dashed ? FL_DASH : FL_SOLID, int(std::lround(curve.width)));
        fl_begin_line();
        for (const DrawnMarker& p : curve.markers)
            fl_vertex(x() + p.x, y() + p.y);
        fl_end_line();
    }
    // Back to the default line, or whatever is drawn next would inherit the last curve's dashes
    // and width.
    fl_line_style(0);
    if (!readout_.empty()) { // beside the pointer, kept within the view
        fl_font(FL_HELVETICA, 12);
        int tw = 0, th = 0;
        fl_measure(readout_.c_str(), tw, th, 0);
        const int bx = std::clamp(x() + readoutX_ + 14, x(), x() + w() - tw - 8);
        const int by = std::clamp(y() + readoutY_ - th - 14, y(), y() + h() - th - 6);
        fl_color(FL_WHITE);
        fl_rectf(bx, by, tw + 8, th + 6);
        fl_color(FL_DARK3);
        fl_rect(bx, by, tw + 8, th + 6);
        fl_color(FL_BLACK);
        fl_draw(readout_.c_str(), bx + 4, by + 3 + th - fl_descent());
    }
    fl_pop_clip();
}
