#include "chart_pane.h"

#include "pictures/chart_readout.h"
#include "pictures/picture.h"
#include "pictures/spool_picture.h"
#include "pictures/svg_render.h"

#include "on_screen_choice.h"

#include <FL/Fl_Box.H>

#include <functional>
#include <utility>

namespace {

const int choiceHeight = 24;
const int choiceWidth = 330;

// A name as a menu entry, shown as it is: the menu reads "/", "_" and "\\" as commands
// (unless a backslash comes first), and draws "&" and "@" as marks (unless doubled).
std::string menuText(const std::string& name) {
    std::string text;
    for (char c : name) {
        if (c == '/' || c == '_' || c == '\\')
            text += '\\';
        else if (c == '&' || c == '@')
            text += c;
        text += c;
    }
    return text;
}

// Each chart gets at least the least size its texts are laid out in, and the width a
// map's legend can stand beside its plot in, with `more` charts of a panel's size
// beside them.
bool eachGetsRoom(const PictureLayout& whole, int more, int width, int height) {
    const double columns = whole.width / whole.panel.width + more,
                 rows = whole.height / whole.panel.height;
    return width / columns >= legendBesidePanelWidth && height / rows >= smallestPanelHeight;
}

void chartChosen(Fl_Widget*, void* data) {
    ChartPane& p = *static_cast<ChartPane*>(data);
    p.picked = true;
    if (p.chosen)
        p.chosen();
}

// The choice lists the charts; a new list starts again from the window's own pick.
void offerCharts(ChartPane& p, const std::vector<std::string>& names) {
    if (names == p.names)
        return;
    p.names = names;
    p.picked = false;
    p.chart->clear();
    if (names.size() > 1)
        p.chart->add(("all " + std::to_string(names.size()) + " charts").c_str());
    for (const std::string& name : names) // one entry each, whatever "|" the name holds
        p.chart->add(menuText(name).c_str(), 0, nullptr, nullptr, 0);
    p.chart->value(0);
    if (names.size() > 1)
        p.chart->activate();
    else
        p.chart->deactivate();
}

// Puts a view where it goes, without telling the window it was resized: the pane is
// laying its charts out already.
void place(Fl_Widget* view, std::function<void()>* resized, int x, int y, int w, int h,
           bool shown) {
    std::function<void()> told;
    if (resized)
        std::swap(told, *resized);
    if (view->x() != x || view->y() != y || view->w() != w || view->h() != h)
        view->resize(x, y, w, h);
    if (resized)
        std::swap(told, *resized);
    if (shown)
        view->show();
    else
        view->hide();
}

// The pane lays its views out itself: the choice keeps its size and place, and the
// charts shown share the rest, as the window's next showing of them decides.
class PaneGroup : public Fl_Group {
  public:
    PaneGroup(ChartPane& pane, int x, int y, int w, int h) : Fl_Group(x, y, w, h), pane_(pane) {}
    void resize(int x, int y, int w, int h) override {
        Fl_Widget::resize(x, y, w, h);
        pane_.chart->position(x + 50, y + 1);
        place(pane_.view, &pane_.view->resized, x, y + choiceHeight, w, h - choiceHeight,
              pane_.view->visible());
        place(pane_.spool, nullptr, x + w, y + choiceHeight, 0, h - choiceHeight, false);
        if (pane_.view->resized) // the charts laid out again for the new size
            pane_.view->resized();
    }

  private:
    ChartPane& pane_;
};

} // namespace

void makeChartPane(ChartPane& p, int x, int y, int width, int height) {
    p.group = new PaneGroup(p, x, y, width, height);
    p.chart = new OnScreenChoice(x + 50, y + 1, choiceWidth, choiceHeight - 2, "Chart");
    p.chart->tooltip("the charts shown: all of them where the view has room for them at their "
                     "size, or one as large as the view");
    p.chart->callback(chartChosen, &p);
    p.view = new MapView(x, y + choiceHeight, width, height - choiceHeight);
    p.spool = new SpoolView(x + width, y + choiceHeight, 0, height - choiceHeight);
    p.spool->hide();
    p.group->end();
}

void showCharts(ChartPane& p, const SweepRequest& request, const LoadedMaps& maps,
                const SweepTable& table, const MeasuredLog& log, ShadeMemo& shades,
                const SpoolRuns& runs) {
    SweepRequest shown = request;
    // The picture as the request lays it out, before the view's size is given to it.
    const PictureLayout usual = pictureLayout(shown, maps);
    const std::vector<PictureChart> charts = pictureCharts(shown, maps, usual);
    const bool spooling = !runs.runs.empty();
    std::vector<std::string> names;
    for (const PictureChart& chart : charts)
        names.push_back(chart.name);
    if (spooling)
        names.push_back(spoolChartName);
    offerCharts(p, names);
    const int areaX = p.group->x(), areaY = p.group->y() + choiceHeight;
    const int areaW = p.group->w(), areaH = p.group->h() - choiceHeight;
    const bool sized = shown.pictureWidth > 0; // --size lays the maps' picture out
    const int more = spooling ? 1 : 0;
    const bool room = eachGetsRoom(usual, more, sized ? int(shown.pictureWidth) : areaW,
                                   sized ? int(shown.pictureHeight) : areaH);
    if (!p.picked) // all where they get room, else the boost in time or the first by itself
        p.chart->value(names.size() > 1 && !room ? (spooling ? int(names.size()) : 1) : allCharts);
    // All of them only where each gets the size its texts are laid out for: else the entry
    // waits, greyed, for a larger view, and a pick of it shows the first chart alone.
    if (names.size() > 1) {
        p.chart->mode(allCharts, room ? 0 : FL_MENU_INACTIVE);
        if (!room && p.chart->value() == allCharts)
            p.chart->value(1);
    }
    const int value = p.chart->value();
    const int picked =
        names.size() > 1 && value > 0 && size_t(value) <= names.size() ? value : allCharts;
    const bool spoolAlone = spooling && picked == int(names.size());
    // All: the boost in time takes a panel's share of the width right of the maps.
    const int spoolW = spoolAlone ? areaW
                       : picked == allCharts && spooling
                           ? int(areaW / (usual.width / usual.panel.width + 1))
                           : 0;
    const int viewW = spoolAlone ? areaW : areaW - spoolW, viewH = areaH;
    place(p.view, &p.view->resized, areaX, areaY, viewW, viewH, !spoolAlone);
    place(p.spool, nullptr, areaX + areaW - spoolW, areaY, spoolW, areaH, spoolW > 0);
    // The engine's inputs stand beside the chart: its caption names the run alone.
    std::vector<DrawnLine> curves;
    p.spool->setPicture(
        spoolW > 0
            ? spoolPicture(shown, runs, PanelSize{double(spoolW), double(areaH)}, false, &curves)
            : std::string(),
        curves);
    if (spoolAlone)
        return; // the maps are laid out again when they are shown
    if (!sized) {
        // Every panel the view's size when one is shown, a share of it when all are.
        const double columns = picked == allCharts ? 1 : usual.width / usual.panel.width;
        const double rows = picked == allCharts ? 1 : usual.height / usual.panel.height;
        shown.pictureWidth = viewW * columns;
        shown.pictureHeight = viewH * rows;
        if (!pictureSizeFault(shown, maps).empty()) // too small: the usual layout made smaller
            shown.pictureWidth = shown.pictureHeight = 0;
    }
    PictureParts parts;
    parts.shades = &shades;
    const std::string mapsSvg = sweepPicture(shown, maps, table, &parts, &log);
    for (DrawnLine& path : spoolPaths(shown, maps, table, runs, &log)) // thin, over the maps
        parts.lines.push_back(std::move(path));
    const PictureLayout layout = pictureLayout(shown, maps);
    SvgRegion region{0, 0, layout.width, layout.height};
    if (picked != allCharts) {
        const PanelPlace at = pictureCharts(shown, maps, layout)[size_t(picked - 1)].at;
        region = {at.x, at.y, layout.panel.width, layout.panel.height};
    }
    p.view->setPicture(shown, maps, table, mapsSvg, parts, &log, &region);
    // The maps and rows are the window's, kept until the next call.
    p.view->readoutAt = [shown, maps = &maps, table = &table, log = &log,
                         frames = parts.compressorFrames](double x, double y, double reach) {
        return chartReadoutAt(shown, *maps, *table, frames, x, y, log, reach);
    };
}
