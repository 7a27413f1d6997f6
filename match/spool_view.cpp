#include "spool_view.h"

#include "pictures/svg_render.h"

SpoolView::SpoolView(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {
    box(FL_FLAT_BOX);
    color(FL_WHITE);
}

void SpoolView::setPicture(const std::string& svg) {
    if (svg == svg_)
        return;
    svg_ = svg;
    image_.reset();
    redraw();
}

void SpoolView::resize(int x, int y, int w, int h) {
    if (w != this->w() || h != this->h())
        image_.reset();
    Fl_Widget::resize(x, y, w, h);
}

void SpoolView::draw() {
    draw_box();
    if (svg_.empty() || w() <= 0 || h() <= 0)
        return;
    if (!image_) {
        std::string why;
        if (!svgToRgb(svg_, w(), h(), pixels_, why))
            return;
        image_.reset(new Fl_RGB_Image(pixels_.data(), w(), h(), 3));
    }
    image_->draw(x(), y());
}
