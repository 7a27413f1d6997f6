// brenvik-match's charts pane in-process: at the window's usual size each chart it shows
// fills the view with texts a person reads, and the choice over the view brings up each
// of the others.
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

} // namespace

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
    // All four, made smaller, when asked for.
    choose(w->charts.chart, 0);
    EXPECT_LT(view.scale(), 1);
    EXPECT_TRUE(view.turbinePointPosition(5, x, y));
    EXPECT_TRUE(view.pointPosition(5, x, y));
    // The pick stays while the charts do; new charts start again from the window's own.
    type(w->rpmStep, "500");
    EXPECT_EQ(chart.value(), 0);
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
    const size_t secondMapsRow = w->goodTable.rows.size() - 1;
    int x, y;
    for (int pick : {2, 1, 2}) {
        choose(w->charts.chart, pick);
        EXPECT_EQ(w->charts.view->scale(), 1);
        EXPECT_EQ(w->charts.view->pointPosition(secondMapsRow, x, y), pick == 2) << pick;
        EXPECT_EQ(w->charts.view->pointPosition(0, x, y), pick == 1) << pick;
    }
}
