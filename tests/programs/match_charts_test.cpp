// brenvik-match's charts pane in-process: at the window's usual size each chart it shows
// fills the view with texts a person reads, the maps' labels the window draws over its
// lines cover none of them, and the choice over the view brings up each of the others.
#include "match_fixture.h"

#include "pictures/plot_labels.h"

#include <cmath>
#include <regex>

namespace {

// Two maps, a turbine for each and a log: four charts.
const std::vector<std::string> crowded = {"--cc",        "2000",
                                          "--rpm",       "2500:7000:250",
                                          "--ve",        "2000:85,4500:98,7000:92",
                                          "--psi",       "2000:6,3500:18,7000:17",
                                          "--temp-c",    "25",
                                          "--turbo-eff", "map",
                                          "--inter-eff", "70",
                                          "--drop-psi",  "1.5",
                                          "--afr",       "12",
                                          "--bsfc",      "0.55",
                                          "--map",       examples + "/bench-compressor.txt",
                                          "--map",       examples + "/small-compressor.csv",
                                          "--turbine",   examples + "/vnt-turbine.txt",
                                          "--turbine",   examples + "/turbine.csv",
                                          "--vane",      "0.8",
                                          "--log",       examples + "/pull-log.csv"};

// The smallest font size the picture's texts are drawn at, in its own pixels.
double smallestFontSize(const std::string& svg) {
    const std::regex size("font-size=\"([0-9.]+)\"");
    double smallest = INFINITY;
    for (auto m = std::sregex_iterator(svg.begin(), svg.end(), size); m != std::sregex_iterator();
         ++m)
        smallest = std::min(smallest, std::stod((*m)[1]));
    return smallest;
}

bool overlap(const LabelBox& a, const LabelBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::string describe(const LabelBox& b) {
    std::ostringstream text;
    text << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
    return text.str();
}

// Every map label the view draws clear of every marker, logged point, speed label and
// other map label; how many labels were drawn.
size_t labelsClearOfAll(const PictureParts& drawn) {
    std::vector<std::pair<std::string, LabelBox>> marks;
    for (const DrawnLine& line : drawn.lines)
        for (const DrawnMarker& m : line.markers) {
            if (m.radius > 0)
                marks.push_back(
                    {"marker", {m.x - m.radius, m.y - m.radius, m.x + m.radius, m.y + m.radius}});
            if (!m.label.empty())
                marks.push_back({"label " + m.label, textBox(m.labelX, m.labelBaseline, m.label,
                                                             speedLabelFontSize, true)});
        }
    for (const DrawnLog& log : drawn.logs)
        for (const auto& [x, y] : log.centres)
            marks.push_back(
                {"logged point", {x - log.radius, y - log.radius, x + log.radius, y + log.radius}});
    size_t labels = 0;
    for (const DrawnText& t : drawn.texts) {
        if (t.text.empty())
            continue;
        const LabelBox box = textBox(t.x, t.baseline, t.text, t.fontSize, t.middle);
        for (const auto& [what, other] : marks)
            EXPECT_FALSE(overlap(box, other))
                << "\"" << t.text << "\" at " << describe(box) << " covers the " << what << " at "
                << describe(other);
        EXPECT_GE(t.fontSize, 11) << t.text;
        marks.push_back({"map label " + t.text, box});
        ++labels;
    }
    return labels;
}

} // namespace

// The maps' labels are placed anew among the lines at every change, for each chart shown
// and for all of them at once: a bench's contours, a map's islands and speed lines, a
// turbine's speed lines.
TEST_F(MatchTest, TheMapsLabelsCoverNoMarkerAndNoOtherLabel) {
    std::vector<std::string> overlaid = crowded;
    overlaid.erase(overlaid.end() - 8, overlaid.end() - 2); // no turbines
    overlaid.push_back("--overlay");
    std::vector<std::string> islands = startingArgs;
    islands[3] = "2000:7000:250"; // the speeds
    islands.push_back("--map");
    islands.push_back(examples + "/small-compressor.csv");
    // A label that finds no place clear of every line but its own is left out: overlaid,
    // the small map's nested islands lie too close for three of their five.
    const struct {
        const char* job;
        std::vector<std::string> args;
        int charts;
        size_t leastLabels;
    } jobs[] = {{"two maps, two turbines and a log", crowded, 4, 4},
                {"two maps overlaid and a log", overlaid, 1, 2},
                {"a map of islands", islands, 1, 4}};
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.job);
        fillForm(*w, formFromArguments(job.args));
        recompute(*w);
        Fl::check();
        ASSERT_EQ(w->fault, "");
        for (int picked = job.charts > 1 ? 0 : 1; picked <= job.charts; ++picked) {
            if (job.charts > 1)
                choose(w->charts.chart, picked);
            SCOPED_TRACE(picked);
            EXPECT_GE(labelsClearOfAll(w->charts.view->drawnOver()), job.leastLabels);
        }
        // A step typed moves the lines; the labels move off them again.
        type(input(Option::rpm, 2), "500");
        EXPECT_GE(labelsClearOfAll(w->charts.view->drawnOver()), job.leastLabels);
    }
}

TEST_F(MatchTest, AtTheUsualSizeEachChartFillsTheViewWithTextsAPersonReads) {
    fillForm(*w, formFromArguments(crowded));
    recompute(*w);
    Fl::check();
    ASSERT_EQ(w->fault, "");
    const MapView& view = *w->charts.view;
    ASSERT_GE(view.w(), 400);
    ASSERT_GE(view.h(), 300);
    // Four charts offered, the first shown by itself.
    const Fl_Choice& chart = *w->charts.chart;
    ASSERT_EQ(chart.size(), 6); // all, four charts, the menu's end
    EXPECT_EQ(std::string(chart.menu()[0].label()), "all 4 charts");
    EXPECT_EQ(std::string(chart.menu()[1].label()), "map bench-compressor.txt");
    EXPECT_EQ(std::string(chart.menu()[2].label()),
              "turbine vnt-turbine.txt with bench-compressor.txt");
    EXPECT_EQ(std::string(chart.menu()[3].label()), "map small-compressor");
    EXPECT_EQ(std::string(chart.menu()[4].label()), "turbine turbine with small-compressor");
    for (int picked = 1; picked <= 4; ++picked) {
        if (picked > 1)
            choose(w->charts.chart, picked);
        SCOPED_TRACE(chart.menu()[picked].label());
        EXPECT_EQ(chart.value(), picked);
        // Laid out for the view's own pixels: drawn at their size, filling the view.
        EXPECT_DOUBLE_EQ(view.scale(), 1);
        EXPECT_DOUBLE_EQ(view.shownRegion().width, view.w());
        EXPECT_DOUBLE_EQ(view.shownRegion().height, view.h());
        // Every text of the chart at least 11 px high on the screen: the picture's
        // and the labels the window draws over it.
        EXPECT_GE(smallestFontSize(view.picture()) * view.scale(), 11);
        EXPECT_GE(speedLabelFontSize * view.scale(), 11);
    }
    // The turbine's chart shows the turbine's points, not the compressor's.
    choose(w->charts.chart, 2);
    int x, y;
    EXPECT_TRUE(view.turbinePointPosition(5, x, y));
    EXPECT_FALSE(view.pointPosition(5, x, y));
    // All four only where each gets the size its texts are laid out for: here the entry
    // is greyed, and a pick of it shows the first chart alone, at its size.
    EXPECT_FALSE(chart.menu()[0].active());
    choose(w->charts.chart, 0);
    EXPECT_EQ(chart.value(), 1);
    EXPECT_DOUBLE_EQ(view.scale(), 1);
    // A window with room for them: all four, each at its size.
    w->window->resize(w->window->x(), w->window->y(), 1900, 1300);
    Fl::check();
    EXPECT_TRUE(chart.menu()[0].active());
    choose(w->charts.chart, 0);
    EXPECT_EQ(chart.value(), 0);
    EXPECT_DOUBLE_EQ(view.scale(), 1);
    EXPECT_TRUE(view.turbinePointPosition(5, x, y));
    EXPECT_TRUE(view.pointPosition(5, x, y));
    for (const PlotFrame& f : view.drawnOver().compressorFrames) {
        EXPECT_GE(f.panelW, legendBesidePanelWidth);
        EXPECT_GE(f.panelH, smallestPanelHeight);
    }
    EXPECT_GE(smallestFontSize(view.picture()) * view.scale(), 11);
    // The pick stays while the charts do; new charts start again from the window's own.
    type(input(Option::rpm, 2), "500");
    EXPECT_EQ(chart.value(), 0);
    // Made small again, the view shows one chart at its size.
    w->window->resize(w->window->x(), w->window->y(), 1020, 740);
    Fl::check();
    EXPECT_FALSE(chart.menu()[0].active());
    EXPECT_EQ(chart.value(), 1);
    EXPECT_DOUBLE_EQ(view.scale(), 1);
    fillForm(*w, formFromArguments(startingArgs));
    recompute(*w);
    EXPECT_EQ(w->charts.chart->size(), 2);
    EXPECT_FALSE(w->charts.chart->active());
    EXPECT_EQ(w->charts.view->scale(), 1);
}

// A map's name from its file, whatever marks it holds, is one entry of the choice, shown
// as it is, and choosing it shows its chart.
TEST_F(MatchTest, AMapsNameIsOneEntryOfTheChoiceWhateverMarksItHolds) {
    const std::string path = folder + "/a|b & c_d@e.csv";
    std::ofstream(path) << fileText(examples + "/small-compressor.csv");
    ASSERT_TRUE(openMap(*w, examples + "/large-compressor.csv", 0));
    ASSERT_TRUE(openMap(*w, path, 1));
    Fl::check();
    ASSERT_EQ(w->fault, "");
    const Fl_Choice& chart = *w->charts.chart;
    ASSERT_EQ(chart.size(), 4); // all, the two maps, the menu's end
    EXPECT_EQ(std::string(chart.menu()[1].label()), "map large-compressor");
    // As the menu keeps it: "&" and "@" doubled, which it draws as one.
    EXPECT_EQ(std::string(chart.menu()[2].label()), "map a|b && c_d@@e");
    const size_t secondMapsRow = w->answers.table.rows.size() - 1;
    int x, y;
    for (int pick : {2, 1, 2}) {
        choose(w->charts.chart, pick);
        EXPECT_EQ(w->charts.view->scale(), 1);
        EXPECT_EQ(w->charts.view->pointPosition(secondMapsRow, x, y), pick == 2) << pick;
        EXPECT_EQ(w->charts.view->pointPosition(0, x, y), pick == 1) << pick;
    }
}
