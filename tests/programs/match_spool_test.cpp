// brenvik-match's Spool tab in-process: typed key by key, the turbo in time runs as
// brenvik-sweep runs it, its chart shows beside the maps or by itself, its path lies on
// the map, and a fault marks its own field while the steady rows stand.
#include "match_fixture.h"

#include "../library/example_turbo_args.h"

#include <algorithm>
#include <regex>

namespace {

const std::vector<std::string> withTurbine = exampleTurboArgs(examples, "2000:7000:500");

Fl_Input* spoolField(MatchWindow& w, Option option) {
    return fieldWidgets(w, option).inputs.front();
}

std::string lastChartName(const Fl_Choice& chart) {
    return chart.size() > 1 ? chart.menu()[chart.size() - 2].label() : "";
}

// The time to 90 % brenvik-sweep's table gives for the arguments: "after 0.33 s".
std::string sweepSpoolTime(const std::vector<std::string>& args) {
    const std::string out = sweepOutput(args);
    std::smatch m;
    return std::regex_search(out, m, std::regex("90 % of [0-9.]+ psi after ([0-9.]+ s)"))
               ? m[1].str()
               : "no time in: " + out;
}

// Every point of the curves the view draws over its chart, in its pixels.
std::vector<double> curvePoints(const SpoolView& view) {
    std::vector<double> points;
    for (const DrawnLine& curve : view.curves())
        for (const DrawnMarker& p : curve.markers)
            points.insert(points.end(), {p.x, p.y});
    return points;
}

} // namespace

TEST_F(MatchTest, TheSpoolTabTypedKeyByKeyRunsTheTurboAsTheSweepDoes) {
    fillForm(*w, formFromArguments(withTurbine));
    recompute(*w);
    ASSERT_EQ(w->fault, "");
    EXPECT_NE(lastChartName(*w->charts.chart), spoolChartName);
    EXPECT_FALSE(w->charts.spool->visible());

    type(spoolField(*w, Option::spoolAt), "3500"); // "3", "35", "350" on the way
    ASSERT_EQ(w->fault, "");
    std::vector<std::string> args = withTurbine;
    args.insert(args.end(), {"--spool-at", "3500"});
    EXPECT_EQ(currentArguments(*w), args);
    // The ranking gives the sweep's time to 90 %, and ranks by it after surge.
    const std::string ranking = w->ranking->label();
    EXPECT_NE(ranking.find("90 % boost after " + sweepSpoolTime(args)), std::string::npos)
        << ranking;
    // At the usual size there is no room for both: the boost in time by itself.
    EXPECT_EQ(lastChartName(*w->charts.chart), spoolChartName);
    EXPECT_EQ(w->charts.chart->value(), w->charts.chart->size() - 2);
    EXPECT_TRUE(w->charts.spool->visible());
    EXPECT_FALSE(w->charts.view->visible());
    EXPECT_NE(w->charts.spool->picture().find("Time (s)"), std::string::npos);
    EXPECT_NE(w->charts.spool->picture().find("full throttle at 3500 rpm"), std::string::npos);

    // Its curves, the boost and the asked boost, are drawn over the chart, not in it.
    ASSERT_EQ(w->charts.spool->curves().size(), 2u);
    EXPECT_EQ(w->charts.spool->picture().find("class=\"spool-line\""), std::string::npos);
    // A second key changes the run: the curves follow at once.
    const std::vector<double> before = curvePoints(*w->charts.spool);
    type(spoolField(*w, Option::chargeVolume), "30");
    EXPECT_NE(curvePoints(*w->charts.spool), before);
    args.insert(args.end(), {"--charge-volume", "30"});
    EXPECT_EQ(currentArguments(*w), args);

    // The map brought back: the run's path lies on it, thinner than the operating line.
    choose(w->charts.chart, 1);
    EXPECT_TRUE(w->charts.view->visible());
    EXPECT_FALSE(w->charts.spool->visible());
    const std::vector<DrawnLine>& lines = w->charts.view->drawnOver().lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const DrawnLine& l) { return l.width == spoolPathWidth; }),
              1);
    EXPECT_EQ(lines.back().width, spoolPathWidth);
    EXPECT_LT(spoolPathWidth, lines.front().width);
    EXPECT_GT(lines.back().markers.size(), 10u);

    // The saved picture is brenvik-sweep's, chart and path included.
    const std::string mine = folder + "/match.svg", theirs = folder + "/sweep.svg";
    ASSERT_TRUE(saveTo(*w, mine));
    std::vector<std::string> sweep = args;
    sweep.insert(sweep.end(), {"--svg", theirs});
    sweepOutput(sweep);
    EXPECT_EQ(fileText(mine), fileText(theirs));
    EXPECT_NE(fileText(mine).find("spool-path"), std::string::npos);
}

TEST_F(MatchTest, WithRoomTheBoostInTimeStandsBesideTheMaps) {
    std::vector<std::string> args = withTurbine;
    args.insert(args.end(), {"--ramp", "2000:6500:500"});
    fillForm(*w, formFromArguments(args));
    w->window->resize(w->window->x(), w->window->y(), 1900, 1000);
    recompute(*w);
    Fl::check();
    ASSERT_EQ(w->fault, "");
    EXPECT_EQ(w->charts.chart->value(), allCharts);
    const MapView& view = *w->charts.view;
    const SpoolView& spool = *w->charts.spool;
    ASSERT_TRUE(view.visible() && spool.visible());
    // Side by side within the pane, each a chart's least size or more.
    EXPECT_EQ(view.x() + view.w(), spool.x());
    EXPECT_EQ(spool.x() + spool.w(), w->charts.group->x() + w->charts.group->w());
    EXPECT_EQ(spool.y(), view.y());
    EXPECT_GE(spool.w(), smallestPanelWidth);
    EXPECT_GE(spool.h(), smallestPanelHeight);
    EXPECT_NE(spool.picture().find("Engine speed (rpm)"), std::string::npos);
    EXPECT_GE(view.w() / 2, legendBesidePanelWidth); // the map's and the turbine's
    // Made smaller, the window shows one chart at a time again, the boost in time first:
    // at 1600 by 1000, three charts would leave a map's legend no room beside its plot.
    for (const auto& size : {std::pair{1600, 1000}, std::pair{1020, 740}}) {
        w->window->resize(w->window->x(), w->window->y(), size.first, size.second);
        Fl::check();
        SCOPED_TRACE(size.first);
        EXPECT_LT(w->charts.group->w() / 3, legendBesidePanelWidth);
        EXPECT_FALSE(view.visible());
        EXPECT_TRUE(spool.visible());
        EXPECT_EQ(spool.x(), w->charts.group->x());
        EXPECT_EQ(spool.w(), w->charts.group->w());
    }
}

TEST_F(MatchTest, ARunsFaultMarksItsFieldAndTheSteadyRowsStand) {
    std::vector<std::string> args = withTurbine;
    args[args.size() - 5] = examples + "/small-compressor.csv"; // states no inertia
    fillForm(*w, formFromArguments(args));
    recompute(*w);
    ASSERT_EQ(w->fault, "");
    const std::string rows = rowsShown();
    Fl_Input* inertia = spoolField(*w, Option::inertia);
    type(spoolField(*w, Option::spoolAt), "3500");
    EXPECT_NE(w->fault.find("--inertia"), std::string::npos) << w->fault;
    EXPECT_NE(inertia->color(), FL_BACKGROUND2_COLOR);
    EXPECT_EQ(spoolField(*w, Option::spoolAt)->color(), FL_BACKGROUND2_COLOR);
    EXPECT_EQ(rowsShown(), rows);
    EXPECT_FALSE(w->charts.spool->visible());
    type(inertia, "4e-5");
    EXPECT_EQ(w->fault, "");
    EXPECT_EQ(inertia->color(), FL_BACKGROUND2_COLOR);
    EXPECT_TRUE(w->charts.spool->visible());
    // A run without a turbine map is the sweep's fault too, marked at the run's field.
    type(spoolField(*w, Option::spoolAt), "");
    type(spoolField(*w, Option::ramp), "2000:6000:0");
    EXPECT_NE(w->fault, "");
    EXPECT_NE(spoolField(*w, Option::ramp)->color(), FL_BACKGROUND2_COLOR);
}

// Every spool option given on the command line fills its field and comes back unchanged.
TEST_F(MatchTest, SpoolOptionsFillTheTabAndComeBackUnchanged) {
    std::vector<std::string> args = withTurbine;
    const std::vector<std::pair<Option, std::string>> given = {
        {Option::ramp, "1400:6500:530"}, {Option::inertia, "2.5e-5"},  {Option::chargeVolume, "9"},
        {Option::exhaustVolume, "3"},    {Option::spoolStepMs, "0.5"}, {Option::frictionW, "150"}};
    for (const auto& [option, text] : given)
        args.insert(args.end(), {optionName(option), text});
    fillForm(*w, formFromArguments(args));
    for (const auto& [option, text] : given)
        EXPECT_EQ(spoolField(*w, option)->value(), text) << optionName(option);
    EXPECT_TRUE(readForm(*w).extra.empty());
    EXPECT_EQ(currentArguments(*w), args);
}
