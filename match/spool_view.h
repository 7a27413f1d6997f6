// The boost in time: the spool runs' chart, drawn from the picture the sweep saves,
// laid out for the view's own pixels.
#ifndef BRENVIK_MATCH_SPOOL_VIEW_H
#define BRENVIK_MATCH_SPOOL_VIEW_H

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Widget.H>

#include <memory>
#include <string>
#include <vector>

class SpoolView : public Fl_Widget {
  public:
    SpoolView(int x, int y, int w, int h);
    // Shows the chart (drawn again only when it changes); empty shows none.
    void setPicture(const std::string& svg);
    const std::string& picture() const { return svg_; }
    void draw() override;
    void resize(int x, int y, int w, int h) override;

  private:
    std::string svg_;
    std::unique_ptr<Fl_RGB_Image> image_;
    std::vector<unsigned char> pixels_;
};

#endif
