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

// The line brenvik-sweep's table gives the run for the arguments: "spool at 3500 rpm: ...".
std::string sweepSpoolLine(const std::vector<std::string>& args) {
    const std::string out = sweepOutput(args);
    std::smatch m;
    return std::regex_search(out, m, std::regex("(spool at|ramp) [^\n]*")) ? m[0].str()
                                                                           : "no run in: " + out;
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
    // The status line says what the sweep's table line says.
    const std::string ranking = w->ranking->label();
    EXPECT_NE(ranking.find(sweepSpoolLine(args)), std::string::npos) << ranking;
    // At the usual size there is no room for both: the boost in time by itself.
    EXPECT_EQ(lastChartName(*w->charts.chart), spoolChartName);
    EXPECT_EQ(w->charts.chart->value(), w->charts.chart->size() - 2);
    EXPECT_TRUE(w->charts.spool->visible());
    EXPECT_FALSE(w->charts.view->visible());
    EXPECT_NE(w->charts.spool->picture().find("Time (s)"), std::string::npos);
    EXPECT_NE(w->charts.spool->picture().find("full throttle at 3500 rpm"), std::string::npos);

    // Its curves, the boost, the asked boost and the shaft's speed, are drawn over the
    // chart, not in it.
    ASSERT_EQ(w->charts.spool->curves().size(), 3u);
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

// Where a surging run reaches the ask the status line says what the table does, never the
// "never" it said before; over the chart the pointer reads out the run's time, boost and
// shaft speed at the nearest step.
TEST_F(MatchTest, TheSpoolChartReadsOutAtThePointerAndTheStatusSaysTheTablesLine) {
    std::vector<std::string> args = withTurbine;
    args.insert(args.end(), {"--ramp", "2000:6500:500"});
    fillForm(*w, formFromArguments(args));
    recompute(*w);
    Fl::check();
    ASSERT_EQ(w->fault, "");
    const std::string line = sweepSpoolLine(args);
    EXPECT_NE(std::string(w->ranking->label()).find(line), std::string::npos)
        << w->ranking->label() << " / " << line;
    EXPECT_EQ(std::string(w->ranking->label()).find("never"), std::string::npos);

    args = withTurbine;
    args.insert(args.end(), {"--spool-at", "3500"});
    fillForm(*w, formFromArguments(args));
    recompute(*w);
    Fl::check();
    SpoolView& spool = *w->charts.spool;
    ASSERT_TRUE(spool.visible());
    // The boost's curve, the first: the pointer a little above its tenth point.
    const DrawnMarker& at = spool.curves().front().markers.at(10);
    Fl::e_x = spool.x() + int(std::lround(at.x)), Fl::e_y = spool.y() + int(std::lround(at.y)) - 3;
    spool.handle(FL_MOVE);
    const std::regex readout("([0-9.]+) s \u00b7 ([0-9.]+) psi \u00b7 shaft ([0-9 ]+) rpm");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(spool.readout(), m, readout)) << spool.readout();
    // The step read out is the run's own, as brenvik-sweep's CSV gives it.
    const std::string csv = folder + "/spool.csv";
    std::vector<std::string> sweep = args;
    sweep.insert(sweep.end(), {"--spool-csv", csv});
    sweepOutput(sweep);
    std::istringstream rows(fileText(csv));
    std::string row;
    std::getline(rows, row); // the names
    bool found = false;
    while (std::getline(rows, row)) {
        std::vector<std::string> cells;
        std::istringstream split(row);
        for (std::string cell; std::getline(split, cell, ',');)
            cells.push_back(cell);
        if (fixedNumber(std::stod(cells.at(1)), 2) == m[1].str() &&
            fixedNumber(std::stod(cells.at(4)), 1) == m[2].str()) {
            found = true;
            break;
        }
    }
    EXPECT_TRUE(found) << spool.readout();
    // Off the chart the readout goes.
    spool.handle(FL_LEAVE);
    EXPECT_EQ(spool.readout(), "");
}
