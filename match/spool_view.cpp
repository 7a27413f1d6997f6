/*
 * Keeps a rendered picture between redraws: new SVG text or a new size drops it, and the next draw
 * renders it again before stroking the curves on top.
 */
#include "spool_view.h"

#include "colour.h"
#include "pictures/svg_render.h"

#include <FL/fl_draw.H>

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
    redraw();
}

void SpoolView::resize(int x, int y, int w, int h) {
    // A move alone keeps the image, since draw places it at the current x and y.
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
        // Fl_RGB_Image points into pixels_ without copying, so the buffer is refilled only while
        // no image exists.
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
    fl_line_style(0);
    fl_pop_clip();
}
