// The boost in time: the spool runs' chart, drawn from the picture the sweep saves,
// laid out for the view's own pixels. The view draws the curves itself over the picture,
// which then changes only with the axes and the legend.
#ifndef BRENVIK_MATCH_SPOOL_VIEW_H
#define BRENVIK_MATCH_SPOOL_VIEW_H

#include "pictures/drawn.h"

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Widget.H>

#include <memory>
#include <string>
#include <vector>

class SpoolView : public Fl_Widget {
  public:
    SpoolView(int x, int y, int w, int h);
    // Shows the chart (its picture drawn again only when it changes) and its curves, in
    // its pixels; an empty picture shows none.
    void setPicture(const std::string& svg, const std::vector<DrawnLine>& curves);
    const std::string& picture() const { return svg_; }
    const std::vector<DrawnLine>& curves() const { return curves_; }
    void draw() override;
    void resize(int x, int y, int w, int h) override;
    // The pointer over the chart reads out the nearest point of a run: its time, boost
    // and shaft speed.
    int handle(int event) override;
    // What is read out at the pointer now; empty where nothing is.
    const std::string& readout() const { return readout_; }

  private:
    // The readout at a place in the view's pixels: the labelled point nearest in time on
    // each run, the nearest of those to the pointer.
    void readAt(int px, int py);
    std::string readout_;
    int readoutX_ = 0, readoutY_ = 0;
    std::string svg_;
    std::vector<DrawnLine> curves_;
    std::unique_ptr<Fl_RGB_Image> image_;
    std::vector<unsigned char> pixels_;
};

#endif
