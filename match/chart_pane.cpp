#include "chart_pane.h"

#include "pictures/picture.h"
#include "pictures/svg_render.h"

#include <FL/Fl_Box.H>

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

// Each chart gets at least the least size its texts are laid out in.
bool eachGetsRoom(const PictureLayout& whole, int width, int height) {
    const double columns = whole.width / whole.panel.width,
                 rows = whole.height / whole.panel.height;
    return width / columns >= smallestPanelWidth && height / rows >= smallestPanelHeight;
}

void chartChosen(Fl_Widget*, void* data) {
    ChartPane& p = *static_cast<ChartPane*>(data);
    p.picked = true;
    if (p.chosen)
        p.chosen();
}

// The choice lists the charts; a new list starts again from the window's own pick.
void offerCharts(ChartPane& p, const std::vector<PictureChart>& charts) {
    std::vector<std::string> names;
    for (const PictureChart& chart : charts)
        names.push_back(chart.name);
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

} // namespace

void makeChartPane(ChartPane& p, int x, int y, int width, int height) {
    p.group = new Fl_Group(x, y, width, height);
    p.chart = new Fl_Choice(x + 50, y + 1, choiceWidth, choiceHeight - 2, "Chart");
    p.chart->tooltip("the charts shown: all of them, or one as large as the view");
    p.chart->callback(chartChosen, &p);
    // Only the view grows: the choice keeps its size.
    Fl_Box* growing = new Fl_Box(x + 50 + choiceWidth, y + choiceHeight, width - 50 - choiceWidth,
                                 height - choiceHeight);
    growing->box(FL_NO_BOX);
    p.view = new MapView(x, y + choiceHeight, width, height - choiceHeight);
    p.group->end();
    p.group->resizable(growing);
}

void showCharts(ChartPane& p, const SweepRequest& request, const SweepTable& table,
                const MeasuredLog& log, ShadeMemo& shades) {
    SweepRequest shown = request;
    // The picture as the request lays it out, before the view's size is given to it.
    const PictureLayout usual = pictureLayout(shown);
    const std::vector<PictureChart> charts = pictureCharts(shown, usual);
    offerCharts(p, charts);
    const int viewW = p.view->w(), viewH = p.view->h();
    const bool sized = shown.pictureWidth > 0; // --size lays the picture out
    if (!p.picked)                             // all where they get room, else the first by itself
        p.chart->value(charts.size() > 1 && !eachGetsRoom(usual, sized ? shown.pictureWidth : viewW,
                                                          sized ? shown.pictureHeight : viewH)
                           ? 1
                           : allCharts);
    const int value = p.chart->value();
    const int picked =
        charts.size() > 1 && value > 0 && size_t(value) <= charts.size() ? value : allCharts;
    if (!sized) {
        // Every panel the view's size when one is shown, a share of it when all are.
        const double columns = picked == allCharts ? 1 : usual.width / usual.panel.width;
        const double rows = picked == allCharts ? 1 : usual.height / usual.panel.height;
        shown.pictureWidth = viewW * columns;
        shown.pictureHeight = viewH * rows;
        if (!pictureSizeFault(shown).empty()) // too small: the usual layout made smaller
            shown.pictureWidth = shown.pictureHeight = 0;
    }
    PictureParts parts;
    parts.shades = &shades;
    const std::string mapsSvg = sweepPicture(shown, table, &parts, &log);
    const PictureLayout layout = pictureLayout(shown);
    SvgRegion region{0, 0, layout.width, layout.height};
    if (picked != allCharts) {
        const PanelPlace at = pictureCharts(shown, layout)[size_t(picked - 1)].at;
        region = {at.x, at.y, layout.panel.width, layout.panel.height};
    }
    p.view->setPicture(shown, table, mapsSvg, parts, &log, &region);
}
