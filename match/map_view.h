// The compressor map with the engine's operating points, drawn from the sweep's own
// picture; hovering a point shows its row's figures beside the pointer and tells the
// row, and a row chosen elsewhere is marked on the map.
#ifndef BRENVIK_MATCH_MAP_VIEW_H
#define BRENVIK_MATCH_MAP_VIEW_H

#include "pictures/picture.h"
#include "pictures/svg_plot.h"
#include "pictures/svg_render.h"
#include "request/request.h"
#include "rows/sweep.h"

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Widget.H>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MapView : public Fl_Widget {
  public:
    MapView(int x, int y, int w, int h);

    // Shows these rows on the maps: the picture of the maps (drawn again only when it
    // changes) and the operating lines over it; the request holds the maps. Only the
    // region of the picture is shown, when one is given (one of its charts, say).
    void setPicture(const SweepRequest& request, const LoadedMaps& maps, const SweepTable& table,
                    const std::string& mapsSvg, const PictureParts& parts,
                    const MeasuredLog* log = nullptr, const SvgRegion* shown = nullptr);
    // Called when the view takes another size, for its picture to be laid out again.
    std::function<void()> resized;
    // Called with the row under the pointer, or -1 when none is.
    std::function<void(int)> hovered;
    // What the charts read at a point of the picture (its pixels), shown beside the
    // pointer where no row's point is under it; a logged point's figures within `reach`
    // of one (the picture's pixels); empty off the charts.
    std::function<std::string(double x, double y, double reach)> readoutAt;
    // The figures beside the pointer: the hovered row's, else the charts' reading there.
    std::string shownTip() const;
    // Rings the row's point (-1: none).
    void markRow(int row);
    int markedRow() const { return markedRow_; }
    int hoveredRow() const { return hoveredRow_; }
    const PictureParts& drawnOver() const { return parts_; } // the lines and logs
    // Each row's point in the picture's pixels, where hovering looks for it.
    const std::vector<PanelPlace>& rowPoints() const { return points_; }
    // The picture's size in its pixels, before it is fitted into the view.
    double pictureWidth() const { return svgWidth_; }
    double pictureHeight() const { return svgHeight_; }
    // The part of the picture in view, and the scale from its pixels to the window's.
    const SvgRegion& shownRegion() const { return region_; }
    double scale() const;
    // The maps' picture as drawn, the operating lines aside.
    const std::string& picture() const { return svg_; }
    // The figures shown beside the pointer for the row, one "name value unit" a line: the
    // few a tuner reads a point by.
    std::string tipText(size_t row) const;
    // The same for its point on a turbine's chart: the turbine's figures.
    std::string turbineTipText(size_t row) const;
    // Where the figures are drawn, in window coordinates; false while none are.
    bool tipBox(int& x, int& y, int& w, int& h) const;
    // The row index of the point nearest (x, y) within a few pixels, or -1.
    int pointAt(int x, int y) const;
    // The same, and whether the point is on a turbine's chart.
    int pointAt(int x, int y, bool& onTurbine) const;
    // Where a row's point is drawn, in window coordinates; false if it is not drawn.
    bool pointPosition(size_t row, int& x, int& y) const;
    // The same on the turbine's chart.
    bool turbinePointPosition(size_t row, int& x, int& y) const;

    void draw() override;
    int handle(int event) override;
    void resize(int x, int y, int w, int h) override;

  private:
    // From the picture's pixels to the window's: the region shown keeps its
    // proportions, centred in the view.
    double windowX(double pictureX) const;
    double windowY(double pictureY) const;
    void pushPictureClip() const; // the region shown, within the view
    void drawLines() const;       // the operating lines and their markers
    void drawLabels() const;      // every label, over the lines, markers and rings

    Units units_ = Units::us; // the table's, for the figures beside the pointer
    SweepTable table_;
    std::string svg_;    // the maps' picture
    PictureParts parts_; // the lines and logs drawn over the maps
    double svgWidth_ = 800, svgHeight_ = 600;
    SvgRegion region_{0, 0, 800, 600};
    // A point of `points` in window coordinates.
    bool placeOf(const std::vector<PanelPlace>& points, size_t row, int& x, int& y) const;
    // Rings the row's points on the compressor's and the turbine's charts.
    void ring(int row, Fl_Color colour, int width, int radius) const;

    std::vector<PanelPlace> points_;        // one for each row, in the picture's pixels
    std::vector<PanelPlace> turbinePoints_; // the same on the turbine's chart, or none
    std::unique_ptr<Fl_RGB_Image> image_;
    std::vector<unsigned char> pixels_;
    int hoveredRow_ = -1;
    bool hoveredTurbine_ = false; // the hovered row's point is on a turbine's chart
    int markedRow_ = -1;
    int pointerX_ = 0, pointerY_ = 0; // where the pointer was when it found the point
    std::string readout_;             // the charts' reading at the pointer; empty: none
};

#endif
