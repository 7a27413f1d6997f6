// brenvik-match's results in-process: the rows table, the map it is tied to, the
// figures beside the pointer, the display choices and a window that grows.
#include "match_fixture.h"
#include "rows/limits.h"
#include "rows/zones.h"

#include <FL/Fl_Device.H>
#include <FL/Fl_Scrollbar.H>

#include <functional>
#include <map>
#include <memory>
#include <regex>

namespace {

const std::vector<std::string> twoMaps = {"--cc",        "2000",
                                          "--rpm",       "2000:7000:250",
                                          "--ve",        "95",
                                          "--psi",       "20",
                                          "--temp-c",    "25",
                                          "--turbo-eff", "map",
                                          "--inter-eff", "75",
                                          "--drop-psi",  "1.5",
                                          "--afr",       "12",
                                          "--bsfc",      "0.55",
                                          "--map",       examples + "/small-compressor.csv",
                                          "--map",       examples + "/large-compressor.csv"};

// The brenvik-sweep table's lines for the arguments, split into their cells.
std::vector<std::vector<std::string>> sweepTableCells(std::vector<std::string> args) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream text(sweepOutput(args));
    for (std::string line; std::getline(text, line);) {
        std::istringstream words(line);
        std::vector<std::string> cells;
        for (std::string word; words >> word;)
            cells.push_back(word);
        lines.push_back(cells);
    }
    return lines;
}

// The brenvik-sweep table's lines for the arguments, each cell under its heading: the
// cells stand right-aligned under headings set two blanks or more apart.
std::vector<std::map<std::string, std::string>> sweepTableByHeading(std::vector<std::string> args) {
    std::istringstream text(sweepOutput(args));
    std::string header;
    std::getline(text, header);
    std::vector<std::pair<std::string, size_t>> headings; // each with its right edge
    const std::regex heading("\\S+( \\S+)*");
    for (auto m = std::sregex_iterator(header.begin(), header.end(), heading);
         m != std::sregex_iterator(); ++m)
        headings.push_back({m->str(), size_t(m->position() + m->length())});
    std::vector<std::map<std::string, std::string>> lines;
    for (std::string line; std::getline(text, line) && !line.empty();) {
        std::map<std::string, std::string> cells;
        size_t from = 0;
        for (const auto& [name, end] : headings) {
            std::string cell = line.size() > from ? line.substr(from, end - from) : "";
            cell.erase(0, cell.find_first_not_of(' '));
            cells[name] = cell;
            from = end;
        }
        lines.push_back(cells);
    }
    return lines;
}

// Every cell of the window's table is the sweep's own table text for its row, under
// the same column, wherever the window shows that column.
void expectSweepsCells(RowsTable& table, const std::vector<std::string>& args, bool metric) {
    const auto sweep = sweepTableByHeading(args);
    ASSERT_GE(sweep.size(), size_t(table.rows())); // the marks' notes follow
    // Each column's heading in the terminal's table, by its name in the window's.
    std::map<std::string, std::string> label;
    for (const RowColumn& column : rowColumns()) {
        const TableShow& show = metric ? column.metric : column.us;
        if (show.order)
            label[show.name] = show.label;
    }
    for (int r = 0; r < table.rows(); ++r) {
        EXPECT_EQ(table.rowHeading(r), sweep[size_t(r)].at("rpm")) << "row " << r;
        for (int c = 0; c < table.cols(); ++c) {
            const std::string name = table.heading(c).substr(0, table.heading(c).find('\n'));
            ASSERT_TRUE(label.count(name)) << name;
            EXPECT_EQ(table.text(r, c), sweep[size_t(r)].at(label[name]))
                << "row " << r << ", " << name;
        }
    }
}

// The window's table's column under the heading, or -1.
int columnHeaded(RowsTable& table, const std::string& heading) {
    for (int c = 0; c < table.cols(); ++c)
        if (table.heading(c) == heading)
            return c;
    return -1;
}

// A zone's colour as the picture's legend draws it.
Fl_Color legendColour(const std::string& svg, const std::string& zone) {
    std::smatch m;
    const std::regex entry("fill=\"#([0-9a-f]{6})\"/><text[^>]*>" + zone + "</text>");
    if (!std::regex_search(svg, m, entry))
        return FL_BLACK;
    const unsigned long rgb = std::stoul(m[1].str(), nullptr, 16);
    return fl_rgb_color((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

// Where hovering looks for each row's point (kept from the charts as drawn) is where the
// picture, laid out afresh as the view lays it out, puts it.
void expectPointsWhereLaidOutAfresh(const MatchWindow& w) {
    SweepRequest shown = w.good.used;
    shown.pictureWidth = w.charts.view->pictureWidth();
    shown.pictureHeight = w.charts.view->pictureHeight();
    const std::vector<PanelPlace> afresh =
        rowPositions(shown, w.good.maps, w.answers.table, &w.good.log);
    const std::vector<PanelPlace>& kept = w.charts.view->rowPoints();
    ASSERT_EQ(kept.size(), w.answers.table.rows.size());
    ASSERT_EQ(kept.size(), afresh.size());
    for (size_t row = 0; row < kept.size(); ++row)
        for (const auto at : {&PanelPlace::x, &PanelPlace::y}) {
            if (std::isnan(afresh[row].*at))
                EXPECT_TRUE(std::isnan(kept[row].*at)) << row; // no point drawn
            else
                EXPECT_NEAR(kept[row].*at, afresh[row].*at, 1e-9) << row;
        }
}

} // namespace

// Every cell is the sweep's own table text for the row; the header names the unit;
// the speed is the row's heading, outside the columns that scroll.
TEST_F(MatchTest, TheTableShowsTheSweepsFiguresUnderTheirUnits) {
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "us");
        std::vector<std::string> args = {"--cc",        "2000",
                                         "--rpm",       "2000:7000:500",
                                         "--ve",        "90",
                                         "--psi",       "15",
                                         "--temp-c",    "25",
                                         "--turbo-eff", "72",
                                         "--map",       examples + "/small-compressor.csv"};
        if (metric)
            args.insert(args.end(), {"--units", "metric"});
        fillForm(*w, formFromArguments(args));
        recompute(*w);
        ASSERT_EQ(w->fault, "");
        ASSERT_EQ(w->table->rows(), 11);
        expectSweepsCells(*w->table, args, metric);
        EXPECT_EQ(w->table->rowHeading(0), "2000");
        // The figures a turbo is matched by first, then the rest in the table's order.
        const std::vector<std::string> headings = {metric ? "boost\nbar" : "boost\npsi",
                                                   "PR",
                                                   metric ? "corr flow\nkg/s" : "corr flow\nlb/min",
                                                   "zone",
                                                   "surge margin\n%",
                                                   "efficiency\n%",
                                                   "shaft speed\nrpm",
                                                   "limit",
                                                   "VE\n%",
                                                   metric ? "comp out\n\u00b0C"
                                                          : "comp out\n\u00b0F"};
        for (size_t c = 0; c < headings.size(); ++c)
            EXPECT_EQ(w->table->heading(int(c)), headings[c]);
    }
}

// With two maps, each row names its map; the zone cell has the map's zone colour.
TEST_F(MatchTest, EachRowNamesItsMapAndItsZoneInTheMapsColour) {
    fillForm(*w, formFromArguments(twoMaps));
    recompute(*w);
    ASSERT_EQ(w->fault, "");
    ASSERT_EQ(w->table->rows(), 42);
    EXPECT_EQ(w->table->rowHeading(0), "small-compressor  2000");
    EXPECT_EQ(w->table->rowHeading(21), "large-compressor  2000");
    int zoneColumn = -1;
    for (int c = 0; c < w->table->cols(); ++c)
        if (w->table->heading(c) == "zone")
            zoneColumn = c;
    ASSERT_GE(zoneColumn, 0);
    std::set<std::string> zonesSeen;
    for (int r = 0; r < w->table->rows(); ++r) {
        const std::string zone = w->table->text(r, zoneColumn);
        zonesSeen.insert(zone);
        EXPECT_EQ(w->table->cellColour(r, zoneColumn), legendColour(goodPicture(*w), zone)) << zone;
        EXPECT_EQ(w->table->cellColour(r, 0), FL_BACKGROUND2_COLOR);
    }
    EXPECT_GE(zonesSeen.size(), 2u); // surge and ok at least
    // A stand-in efficiency is marked, and the table's tip says what the mark means.
    EXPECT_EQ(w->table->text(0, columnHeaded(*w->table, "efficiency\n%")), "60.0*");
    // A shaft speed read in surge, left of the measured lines, is marked as extrapolated.
    EXPECT_EQ(w->table->text(0, columnHeaded(*w->table, "limit")), "surge");
    EXPECT_EQ(w->table->text(0, columnHeaded(*w->table, "shaft speed\nrpm")).back(), '~');
    EXPECT_STREQ(w->table->tooltip(),
                 "* outside every island: the lowest island's efficiency was used\n"
                 "~ read beyond the measured speed lines by the map's extension rules");
    // The ranking, best first, names both maps.
    const std::string ranking = w->ranking->label();
    EXPECT_EQ(ranking.rfind("Best first: 1. ", 0), 0u) << ranking;
    EXPECT_NE(ranking.find("2. "), std::string::npos) << ranking;
    // Ctrl+C copies the table for a spreadsheet, one line a row.
    const std::string copied = w->table->copyText();
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 43);
    EXPECT_EQ(copied.rfind("rpm\tboost psi\tPR\tcorr flow lb/min\tzone\t", 0), 0u)
        << copied.substr(0, 60);
}

// Clicking a row rings its point on the map; hovering a point selects its row and
// shows its figures beside the pointer.
TEST_F(MatchTest, ARowAndItsPointAreTiedBothWays) {
    fillForm(*w, formFromArguments(twoMaps));
    recompute(*w);
    Fl::check();
    ASSERT_EQ(w->fault, "");
    expectPointsWhereLaidOutAfresh(*w);
    int x, y, cw, ch;
    ASSERT_TRUE(w->table->cellBox(3, 1, x, y, cw, ch));
    clickAt(x + cw / 2, y + ch / 2);
    EXPECT_EQ(w->table->selectedRow(), 3);
    EXPECT_EQ(w->charts.view->markedRow(), 3);
    key(FL_Down, ""); // the next row, by key
    EXPECT_EQ(w->table->selectedRow(), 4);
    EXPECT_EQ(w->charts.view->markedRow(), 4);

    // The 20th row of the second map, hovered on its chart, chosen over the view: at
    // this size the view shows one chart at a time.
    const size_t row = 21 + 19;
    int px, py;
    EXPECT_TRUE(w->charts.view->pointPosition(0, px, py));
    EXPECT_FALSE(w->charts.view->pointPosition(row, px, py));
    ASSERT_EQ(w->charts.chart->size(), 4); // all, both maps, and the menu's end
    EXPECT_EQ(std::string(w->charts.chart->menu()[2].label()), "map large-compressor");
    choose(w->charts.chart, 2);
    EXPECT_FALSE(w->charts.view->pointPosition(0, px, py));
    ASSERT_TRUE(w->charts.view->pointPosition(row, px, py));
    hoverAt(px, py);
    EXPECT_EQ(w->charts.view->hoveredRow(), int(row));
    EXPECT_EQ(w->table->selectedRow(), int(row));
    EXPECT_EQ(w->charts.view->markedRow(), int(row));
    int top, bottom, left, right;
    w->table->visible_cells(top, bottom, left, right);
    EXPECT_LE(top, int(row));
    EXPECT_GE(bottom, int(row)); // scrolled into view
    // The figures: the map, then the few a point is read by, each as the table shows it
    // with its unit; no more lines than that (the table holds the rest).
    const std::string tip = w->charts.view->tipText(row);
    EXPECT_EQ(tip.rfind("large-compressor\nrpm 6750\nboost 20.0 psi\nPR ", 0), 0u) << tip;
    const std::vector<std::string> compact = {"rpm",        "boost",       "PR",
                                              "corr flow",  "zone",        "surge margin",
                                              "efficiency", "shaft speed", "limit"};
    size_t lines = 2; // the map's name and the speed, the table's row heading
    for (int c = 0; c < w->table->cols(); ++c) {
        const std::string heading = w->table->heading(c), figure = w->table->text(int(row), c);
        const size_t newline = heading.find('\n');
        const std::string name = heading.substr(0, newline);
        const std::string line = newline == std::string::npos
                                     ? heading + " " + figure
                                     : name + " " + figure + " " + heading.substr(newline + 1);
        const bool shown = std::find(compact.begin(), compact.end(), name) != compact.end();
        if (!figure.empty() && shown) {
            EXPECT_NE(tip.find("\n" + line), std::string::npos) << line << " in\n" << tip;
            ++lines;
        }
        if (!shown) {
            EXPECT_EQ(tip.find("\n" + name + " "), std::string::npos) << name << " in\n" << tip;
        }
    }
    EXPECT_EQ(size_t(std::count(tip.begin(), tip.end(), '\n')) + 1, lines) << tip;
    for (const char* name : {"\ncorr flow ", "\nzone ok", "\nsurge margin "})
        EXPECT_NE(tip.find(name), std::string::npos) << name << " in\n" << tip;
    int bx, by, bw, bh;
    ASSERT_TRUE(w->charts.view->tipBox(bx, by, bw, bh));
    // Beside the pointer, whole inside the map.
    EXPECT_LE(std::abs(bx - px), 20 + bw);
    EXPECT_LE(std::abs(by - py), 20 + bh);
    EXPECT_TRUE(bx >= px || bx + bw <= px);
    EXPECT_GE(bx, w->charts.view->x());
    EXPECT_GE(by, w->charts.view->y());
    EXPECT_LE(bx + bw, w->charts.view->x() + w->charts.view->w());
    EXPECT_LE(by + bh, w->charts.view->y() + w->charts.view->h());
    // Away from every point the figures go and the chosen row stays ringed.
    hoverAt(w->charts.view->x() + 2, w->charts.view->y() + 2);
    EXPECT_FALSE(w->charts.view->tipBox(bx, by, bw, bh));
    EXPECT_EQ(w->charts.view->markedRow(), int(row));
}

// Units, where the boost is measured and the overlay are choices in the window that
// the sweep's command line carries.
TEST_F(MatchTest, TheDisplayChoicesAreTheSweepsOptions) {
    ASSERT_TRUE(openMap(*w, examples + "/small-compressor.csv", 0));
    ASSERT_TRUE(openMap(*w, examples + "/large-compressor.csv", 1));
    type(input(Option::dropPsi), "2");
    const std::string outletCsv = renderCsv(w->answers.table);
    choose(words(Option::boostAt), 1);
    choose(words(Option::units), 1);
    flag(Option::overlay)->value(1);
    flag(Option::overlay)->do_callback();
    ASSERT_EQ(w->fault, "");
    expectPointsWhereLaidOutAfresh(*w);
    std::vector<std::string> args = currentArguments(*w);
    for (const char* expected : {"--boost-at manifold", "--units metric", "--overlay"})
        EXPECT_NE(commandLine(args).find(expected), std::string::npos) << expected;
    args.push_back("--csv");
    EXPECT_EQ(renderCsv(w->answers.table), sweepOutput(args));
    EXPECT_NE(renderCsv(w->answers.table), outletCsv); // 2 psi more at the compressor
    EXPECT_EQ(w->table->heading(0), "boost\nbar");
    // Back to the defaults: the options go.
    choose(words(Option::boostAt), 0);
    choose(words(Option::units), 0);
    flag(Option::overlay)->value(0);
    flag(Option::overlay)->do_callback();
    const std::string line = commandLine(currentArguments(*w));
    for (const char* gone : {"--boost-at", "--units", "--overlay"})
        EXPECT_EQ(line.find(gone), std::string::npos) << gone;
    EXPECT_EQ(renderCsv(w->answers.table), outletCsv);
}

// At the default size every column is in view or one scroll away; grown, the map and
// the table take the room and the inputs keep theirs.
TEST_F(MatchTest, TheMapAndTheTableGrowWithTheWindow) {
    fillForm(*w, formFromArguments(twoMaps));
    recompute(*w);
    Fl::check();
    int columns = 0;
    for (int c = 0; c < w->table->cols(); ++c)
        columns += w->table->col_width(c);
    const int inView = w->table->w() - w->table->row_header_width() - Fl::scrollbar_size();
    EXPECT_LE(columns, 2 * inView);
    EXPECT_GE(w->charts.view->h(), 300);
    // Too small for two charts of 400 by 300 side by side: the first alone, laid out for
    // the view's pixels, and the choice over the view offers the other.
    EXPECT_EQ(w->charts.chart->value(), 1);
    EXPECT_EQ(w->charts.view->pictureWidth(), 2 * w->charts.view->w());
    EXPECT_EQ(w->charts.view->pictureHeight(), w->charts.view->h());
    EXPECT_EQ(w->charts.view->scale(), 1);

    const int viewW = w->charts.view->w(), viewH = w->charts.view->h(), tableW = w->table->w(),
              tableH = w->table->h();
    const int fieldX = input(Option::cc)->x(), fieldY = input(Option::cc)->y(),
              fieldW = input(Option::cc)->w(), messageY = w->message->y();
    w->window->resize(w->window->x(), w->window->y(), w->window->w() + 400, w->window->h() + 200);
    Fl::check();
    EXPECT_EQ(w->charts.view->w(), viewW + 400);
    EXPECT_EQ(w->table->w(), tableW + 400);
    EXPECT_GT(w->charts.view->h(), viewH);
    EXPECT_GT(w->table->h(), tableH);
    EXPECT_EQ(w->charts.view->h() + w->table->h(), viewH + tableH + 200);
    EXPECT_EQ(input(Option::cc)->x(), fieldX);
    EXPECT_EQ(input(Option::cc)->y(), fieldY);
    EXPECT_EQ(input(Option::cc)->w(), fieldW);
    EXPECT_EQ(w->message->y(), messageY);
    // Grown, both charts share the view, laid out for its pixels: their texts keep their
    // size.
    EXPECT_EQ(w->charts.chart->value(), allCharts);
    EXPECT_EQ(w->charts.view->pictureWidth(), w->charts.view->w());
    EXPECT_EQ(w->charts.view->pictureHeight(), w->charts.view->h());
    // Still at the bottom, along the whole width.
    EXPECT_EQ(w->command->y() + w->command->h() + 6, w->window->h());
    EXPECT_EQ(w->command->x() + w->command->w() + 10, w->window->w());
    int px, py;
    ASSERT_TRUE(w->charts.view->pointPosition(0, px, py));
    EXPECT_EQ(w->charts.view->pointAt(px, py), 0);
}

namespace {

// The view's pixels as drawn on the screen that have the log's magenta (no zone's, no
// map's colour comes near it), once the window has drawn itself (within 10 s).
int logInkShown(MatchWindow& window) {
    for (int round = 0; round < 500 && window.window->damage(); ++round)
        Fl::wait(0.02);
    const MapView& view = *window.charts.view;
    window.window->make_current();
    std::unique_ptr<uchar[]> rgb(fl_read_image(nullptr, view.x(), view.y(), view.w(), view.h()));
    int found = 0;
    for (int i = 0; rgb && i < view.w() * view.h(); ++i) {
        const uchar* p = &rgb[size_t(i) * 3];
        found += p[0] > 150 && p[1] < 90 && p[2] > 100;
    }
    return found;
}

} // namespace

// A log's points lie on the map beside the calculated line, in the saved picture too;
// a faulty log keeps the one before and says why.
TEST_F(MatchTest, ALogShowsItsPointsAndAFaultyOneKeepsTheOneBefore) {
    ASSERT_TRUE(openMap(*w, examples + "/small-compressor.csv", 0));
    EXPECT_EQ(logInkShown(*w), 0);
    const std::string log = std::string(LOGS_DIR) + "/pull-tab-maf.txt";
    ASSERT_TRUE(openLog(*w, log));
    // The 9 points drawn in the view, each a ring of pixels, besides the legend's marker.
    EXPECT_GT(logInkShown(*w), 9 * 6 + 10);
    ASSERT_EQ(w->fault, "");
    ASSERT_EQ(w->good.log.points.size(), 9u);
    expectPointsWhereLaidOutAfresh(*w);
    ASSERT_EQ(w->charts.view->drawnOver().logs.size(), 1u);
    EXPECT_EQ(w->charts.view->drawnOver().logs[0].centres.size(), 9u);
    const std::string svg = goodPicture(*w);
    const size_t group = svg.find("<g class=\"log-points\"");
    ASSERT_NE(group, std::string::npos);
    const std::string points = svg.substr(group, svg.find("</g>", group) - group);
    size_t circles = 0;
    for (size_t at = points.find("<circle"); at != std::string::npos;
         at = points.find("<circle", at + 1))
        ++circles;
    EXPECT_EQ(circles, 9u);
    EXPECT_NE(svg.find("log pull-tab-maf.txt: 9 points"), std::string::npos); // the legend
    EXPECT_EQ(std::string(w->ranking->label()).rfind("log pull-tab-maf.txt: 9 points", 0), 0u);
    const std::vector<std::string> args = currentArguments(*w);
    ASSERT_NE(std::find(args.begin(), args.end(), "--log"), args.end());
    EXPECT_EQ(*(std::find(args.begin(), args.end(), "--log") + 1), log);

    const std::string binary = folder + "/binary.log";
    { std::ofstream(binary, std::ios::binary) << std::string("RPM,MAP\0\1\2", 10); }
    EXPECT_FALSE(openLog(*w, binary));
    EXPECT_EQ(w->fault, "--log: " + binary + ": a binary file, not a log of text");
    EXPECT_EQ(w->log, log);
    EXPECT_EQ(w->good.log.points.size(), 9u);
    ASSERT_TRUE(openLog(*w, "")); // closed
    EXPECT_TRUE(w->good.log.points.empty());
    EXPECT_TRUE(w->charts.view->drawnOver().logs.empty());
}

// A turbine map opened balances every row as the sweep does; the threshold shows; a
// faulty turbine map keeps the one before.
namespace {

// An engine that a turbine can drive (AFR and BSFC given), on the small example map or
// another.
std::vector<std::string> turbineEngine(const std::string& map = "small-compressor.csv") {
    return {"--cc",        "2000",
            "--rpm",       "2000:7000:500",
            "--ve",        "95",
            "--psi",       "2000:6,3500:18,7000:17",
            "--temp-c",    "25",
            "--turbo-eff", "map",
            "--afr",       "12",
            "--bsfc",      "0.55",
            "--map",       examples + "/" + map};
}

} // namespace

TEST_F(MatchTest, ATurbineMapGivesTheSweepsTurbineColumns) {
    fillForm(*w, formFromArguments(turbineEngine()));
    recompute(*w);
    ASSERT_TRUE(openTurbine(*w, examples + "/turbine.csv"));
    ASSERT_EQ(w->fault, "");
    std::vector<std::string> args = currentArguments(*w);
    EXPECT_EQ(*(std::find(args.begin(), args.end(), "--turbine") + 1), examples + "/turbine.csv");
    // The threshold the sweep's table gives.
    const std::string table = sweepOutput(args);
    const size_t at = table.find("boost threshold: ");
    ASSERT_NE(at, std::string::npos);
    const std::string threshold = table.substr(at + 17, table.find(" rpm", at) - at - 17);
    args.push_back("--csv");
    EXPECT_EQ(renderCsv(w->answers.table), sweepOutput(args));
    std::vector<std::string> headings;
    for (int c = 0; c < w->table->cols(); ++c)
        headings.push_back(w->table->heading(c));
    for (const char* h : {"EMAP\npsi", "drive ratio", "wastegate\n%", "reachable\npsi"})
        EXPECT_NE(std::find(headings.begin(), headings.end(), h), headings.end()) << h;
    EXPECT_NE(std::string(w->ranking->label()).find("boost threshold " + threshold + " rpm"),
              std::string::npos)
        << w->ranking->label();

    const std::string bad = folder + "/bad-turbine.csv";
    { std::ofstream(bad) << "curve,expansion_ratio,corrected_flow_lb_min\nflow,1.5,10\n"; }
    EXPECT_FALSE(openTurbine(*w, bad));
    EXPECT_EQ(w->fault.rfind("--turbine: " + bad + ": states no reference", 0), 0u) << w->fault;
    EXPECT_EQ(w->turbines, std::vector<std::string>{examples + "/turbine.csv"});
}

// The turbine's inputs sit on a tab of their own and are the sweep's options; the
// picture draws the turbine map beside the compressor map, the boost the turbine
// reaches dashed, and hovering still finds each row's point.
TEST_F(MatchTest, TheTurbineTabGivesTheSweepsOptionsAndThePictureBothMaps) {
    std::vector<std::string> engine = turbineEngine("bench-compressor.txt");
    engine.insert(engine.end(), {"--turbine", examples + "/vnt-turbine.txt", "--vane", "0.8"});
    fillForm(*w, formFromArguments(engine));
    recompute(*w);
    Fl::check();
    ASSERT_EQ(w->fault, "");
    EXPECT_EQ(std::string(position(Option::vane)->value()), "0.8");
    // A click on the tab's label, as a person finds it.
    const int labelY = w->tabs->y() + 10;
    int labelX = -1;
    for (int x = w->tabs->x(); x < w->tabs->x() + w->tabs->w() && labelX < 0; ++x)
        if (w->tabs->which(x, labelY) == w->turbineTab)
            labelX = x + 5;
    ASSERT_GE(labelX, 0);
    clickAt(labelX, labelY);
    EXPECT_EQ(w->tabs->value(), w->turbineTab);
    EXPECT_TRUE(input(Option::backPsi)->visible_r());
    EXPECT_FALSE(input(Option::cc)->visible_r());
    EXPECT_EQ(std::string(w->turbineMaps->label()), "Turbine map: vnt-turbine.txt");

    chooseOption(Option::backBar);
    type(input(Option::backPsi), "0.1x"); // a slip is marked at its field with the sweep's message
    EXPECT_EQ(w->fault.rfind("--back-bar \"0.1x\"", 0), 0u) << w->fault;
    EXPECT_NE(input(Option::backPsi)->color(), FL_BACKGROUND2_COLOR);
    type(input(Option::backPsi), "0.1");
    EXPECT_EQ(input(Option::backPsi)->color(), FL_BACKGROUND2_COLOR);
    chooseOption(Option::egtC);
    setCurve(curve(Option::egtF), {{"2000", "750"}, {"7000", "900"}});
    ASSERT_EQ(w->fault, "");
    std::vector<std::string> args = currentArguments(*w);
    for (const std::vector<std::string>& pair : std::vector<std::vector<std::string>>{
             {"--back-bar", "0.1"}, {"--egt-c", "2000:750,7000:900"}, {"--vane", "0.8"}}) {
        const auto at = std::find(args.begin(), args.end(), pair[0]);
        ASSERT_NE(at, args.end()) << pair[0];
        EXPECT_EQ(*(at + 1), pair[1]);
    }
    args.push_back("--csv");
    EXPECT_EQ(windowCsv(), sweepOutput(args));

    // Both charts, and over them the compressor's line, the reachable boost where the
    // turbine falls short, and the turbine's line, one marker a row.
    EXPECT_NE(goodPicture(*w).find("<title>Brenvik turbine operating line on vnt-turbine.txt"),
              std::string::npos);
    const size_t rows = w->answers.table.rows.size();
    const bool anyShort =
        std::any_of(w->answers.table.rows.begin(), w->answers.table.rows.end(),
                    [](const SweepRow& r) { return std::isfinite(r.turbine.reachableAt.flow); });
    ASSERT_TRUE(anyShort);
    const std::vector<DrawnLine>& lines = w->charts.view->drawnOver().lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].dashed);
    EXPECT_FALSE(lines[1].dashed);
    EXPECT_EQ(lines[2].markers.size(), rows);
    EXPECT_GT(lines[2].markers.front().x, lines[1].markers.back().x); // beside it
    // Where hovering looks for each row's point is where the picture draws it, laid out
    // as the view lays it out.
    SweepRequest shown = w->good.used;
    shown.pictureWidth = w->charts.view->pictureWidth();
    shown.pictureHeight = w->charts.view->pictureHeight();
    const std::vector<PanelPlace> found =
        rowPositions(shown, w->good.maps, w->answers.table, &w->good.log);
    ASSERT_EQ(found.size(), rows);
    ASSERT_EQ(lines[1].markers.size(), rows);
    for (size_t row = 0; row < rows; ++row) {
        EXPECT_NEAR(found[row].x, lines[1].markers[row].x, 1e-9) << row;
        EXPECT_NEAR(found[row].y, lines[1].markers[row].y, 1e-9) << row;
    }
    // And on the turbine's chart: hovering a turbine point tells its row too.
    const std::vector<PanelPlace> turbine =
        turbineRowPositions(shown, w->good.maps, w->answers.table);
    ASSERT_EQ(turbine.size(), rows);
    for (size_t row = 0; row < rows; ++row) {
        EXPECT_NEAR(turbine[row].x, lines[2].markers[row].x, 1e-9) << row;
        EXPECT_NEAR(turbine[row].y, lines[2].markers[row].y, 1e-9) << row;
    }
    int px, py;
    ASSERT_TRUE(w->charts.view->pointPosition(rows - 1, px, py));
    hoverAt(px, py);
    EXPECT_EQ(w->charts.view->hoveredRow(), int(rows - 1));
    // The turbine's chart, chosen: at this size it has the view to itself.
    EXPECT_FALSE(w->charts.view->turbinePointPosition(2, px, py));
    EXPECT_EQ(std::string(w->charts.chart->menu()[2].label()), "turbine vnt-turbine.txt");
    choose(w->charts.chart, 2);
    EXPECT_FALSE(w->charts.view->pointPosition(rows - 1, px, py));
    ASSERT_TRUE(w->charts.view->turbinePointPosition(2, px, py));
    hoverAt(px, py);
    EXPECT_EQ(w->charts.view->hoveredRow(), 2);
    EXPECT_EQ(w->table->selectedRow(), 2);
    // Its figures are the turbine's: expansion ratio, corrected flow, efficiency, zone.
    const SweepRow& row = w->answers.table.rows[2];
    const std::string tip = w->charts.view->shownTip();
    EXPECT_EQ(tip.rfind("rpm " + w->table->rowHeading(2) + "\nboost ", 0), 0u) << tip;
    EXPECT_NE(tip.find("\nexpansion ratio " + fixedNumber(row.turbine.expansionRatio, 2) + "\n"),
              std::string::npos)
        << tip;
    EXPECT_NE(tip.find("\nturbine corrected flow " + fixedNumber(row.turbine.correctedFlow, 2) +
                       " lb/min\n"),
              std::string::npos)
        << tip;
    ASSERT_TRUE(std::isfinite(row.turbine.efficiencyPct));
    EXPECT_NE(tip.find("\nturbine efficiency " + fixedNumber(row.turbine.efficiencyPct, 1) + " %"),
              std::string::npos)
        << tip;
    EXPECT_NE(tip.find(std::string("\nturbine zone ") + turbineZoneName(row.turbine.zone)),
              std::string::npos)
        << tip;
    EXPECT_EQ(tip.find("surge margin"), std::string::npos) << tip; // the compressor's
}

namespace {

// Records every text the toolkit draws on the display, as it is drawn: a symbol ("@home"
// read as one) draws no text.
class DrawnTexts : public Fl_Xlib_Graphics_Driver {
  public:
    std::vector<std::string> texts;
    std::vector<size_t> circlesAt; // how many texts were drawn before each circle
    void draw(const char* str, int n, int x, int y) override {
        texts.emplace_back(str, size_t(n));
        Fl_Xlib_Graphics_Driver::draw(str, n, x, y);
    }
    void circle(double x, double y, double r) override {
        circlesAt.push_back(texts.size());
        Fl_Xlib_Graphics_Driver::circle(x, y, r);
    }
    // Draws the widget anew with this driver, once the window is there to draw on (within
    // 10 s), then gives the display its own back.
    void drawAll(Fl_Widget* widget) {
        Fl_Surface_Device* display = Fl_Surface_Device::surface();
        Fl_Display_Device recording(this);
        recording.set_current();
        widget->redraw();
        for (int round = 0; round < 500 && widget->damage(); ++round)
            Fl::wait(0.02);
        display->set_current();
    }
    bool drew(const std::string& text) const {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

} // namespace

TEST_F(MatchTest, AMapNamedWithAnAtSignShowsWholeWhereverItsNameIsDrawn) {
    const std::string path = folder + "/turbo@home.csv";
    std::ofstream(path) << fileText(examples + "/small-compressor.csv");
    ASSERT_TRUE(openMap(*w, path, 0));
    ASSERT_TRUE(openMap(*w, examples + "/large-compressor.csv", 1));
    // A name in a fault, and one in the status line.
    showFault(*w, "turbo@home.csv:3: a fault");
    showStatus(*w, "saved turbo@home.csv");
    // For the life of the process: the toolkit keeps the clip regions a driver made.
    static DrawnTexts recorder;
    recorder.texts.clear();
    recorder.drawAll(w->window);
    EXPECT_TRUE(recorder.drew("turbo@home")) << "the table's row heading";
    EXPECT_TRUE(recorder.drew("turbo@home.csv:3: a fault"));
    EXPECT_TRUE(recorder.drew("saved turbo@home.csv"));
    // Hovering a point of the map shows its map's name in the tip.
    int px = 0, py = 0;
    ASSERT_TRUE(w->charts.view->pointPosition(0, px, py));
    hoverAt(px, py);
    ASSERT_EQ(w->charts.view->hoveredRow(), 0);
    recorder.texts.clear();
    recorder.drawAll(w->charts.view);
    EXPECT_TRUE(recorder.drew("turbo@home")) << "the hover tip";
}

// The ring round a row chosen in the table never hides a label: every label is drawn
// after it, its own point's speed label among them.
TEST_F(MatchTest, NoRingIsDrawnOverALabel) {
    fillForm(*w, formFromArguments(twoMaps));
    recompute(*w);
    Fl::check();
    ASSERT_EQ(w->fault, "");
    choose(w->charts.chart, 1);
    MapView& view = *w->charts.view;
    ASSERT_FALSE(view.drawnOver().lines.empty());
    const std::vector<DrawnMarker>& markers = view.drawnOver().lines[0].markers;
    size_t row = 0;
    while (row < markers.size() && markers[row].label.empty())
        ++row;
    ASSERT_LT(row, markers.size());
    view.markRow(int(row));
    static DrawnTexts recorder;
    recorder.texts.clear();
    recorder.circlesAt.clear();
    recorder.drawAll(&view);
    ASSERT_FALSE(recorder.circlesAt.empty()); // the ring
    const auto label = std::find(recorder.texts.begin(), recorder.texts.end(), markers[row].label);
    ASSERT_NE(label, recorder.texts.end());
    EXPECT_GE(size_t(label - recorder.texts.begin()), recorder.circlesAt.back());
    // And the maps' own labels too.
    for (const DrawnText& t : view.drawnOver().texts)
        if (!t.text.empty()) {
            const auto drawn = std::find(recorder.texts.begin(), recorder.texts.end(), t.text);
            ASSERT_NE(drawn, recorder.texts.end()) << t.text;
            EXPECT_GE(size_t(drawn - recorder.texts.begin()), recorder.circlesAt.back()) << t.text;
        }
}

// A variable-vane table opened before a vane is typed loads at its lowest position; the
// field offers the table's positions, and another one picked from the list is matched.
TEST_F(MatchTest, AVariableVaneTableLoadsAndOffersItsPositions) {
    fillForm(*w, formFromArguments({"--cc", "2000", "--rpm", "2000:7000:500", "--ve", "95", "--psi",
                                    "2000:6,3500:18,7000:17", "--temp-c", "25", "--turbo-eff",
                                    "map", "--afr", "12", "--bsfc", "0.55", "--map",
                                    examples + "/bench-compressor.txt"}));
    ASSERT_TRUE(openTurbine(*w, examples + "/vnt-turbine.txt"));
    Fl::check();
    ASSERT_EQ(w->fault, "");
    EXPECT_EQ(std::string(position(Option::vane)->value()), "0.2");
    EXPECT_EQ(w->note, "vnt-turbine.txt holds the vane positions 0.2, 0.8: 0.2 taken; choose "
                       "another under Vane position");
    EXPECT_EQ(std::string(w->message->label()), w->note);
    const Fl_Menu_Item* items = position(Option::vane)->menubutton()->menu();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(std::string(items[0].label()), "0.2");
    EXPECT_EQ(std::string(items[1].label()), "0.8");
    const std::vector<std::string> args = currentArguments(*w);
    ASSERT_NE(std::find(args.begin(), args.end(), "--vane"), args.end());
    EXPECT_EQ(*(std::find(args.begin(), args.end(), "--vane") + 1), "0.2");
    // The rows are the sweep's at that position.
    EXPECT_EQ(sweepTableCells(args)[1], sweepTableCells(currentArguments(*w))[1]);
    const std::vector<std::string> atLowest = sweepTableCells(args)[1];
    // The other position, picked from the list.
    position(Option::vane)->menubutton()->value(1);
    position(Option::vane)->menubutton()->do_callback();
    Fl::check();
    ASSERT_EQ(w->fault, "");
    EXPECT_EQ(std::string(position(Option::vane)->value()), "0.8");
    EXPECT_EQ(w->note, "");
    const std::vector<std::string> picked = currentArguments(*w);
    EXPECT_EQ(*(std::find(picked.begin(), picked.end(), "--vane") + 1), "0.8");
    EXPECT_EQ(w->good.used.turbine.defaults.vane, 0.8);
    EXPECT_NE(sweepTableCells(picked)[1], atLowest);
    // Solved at each speed, the list's last entry: the window's rows are the sweep's, the
    // position among them. The list was made afresh with the rows.
    items = position(Option::vane)->menubutton()->menu();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(std::string(items[2].label()), "solve");
    position(Option::vane)->menubutton()->value(2);
    position(Option::vane)->menubutton()->do_callback();
    Fl::check();
    ASSERT_EQ(w->fault, "");
    const std::vector<std::string> solved = currentArguments(*w);
    EXPECT_EQ(*(std::find(solved.begin(), solved.end(), "--vane") + 1), "solve");
    ASSERT_EQ(w->table->rows(), 11);
    EXPECT_GE(columnHeaded(*w->table, "vane position"), 0);
    expectSweepsCells(*w->table, solved, false);
}

// One map of two that does not load leaves the other's rows standing, and says why.
TEST_F(MatchTest, AFaultyMapAmongTwoLeavesTheGoodOnesRows) {
    const std::string bad = folder + "/bad.csv";
    { std::ofstream(bad) << "curve,corrected_flow_lb_min,pressure_ratio\nsurge,10,x\n"; }
    std::vector<std::string> args = twoMaps;
    args.back() = bad; // the large map's place
    fillForm(*w, formFromArguments(args));
    recompute(*w);
    ASSERT_EQ(w->fault, "");
    std::vector<std::string> alone = twoMaps;
    alone.resize(alone.size() - 2);
    const auto sweep = sweepTableCells(alone);
    ASSERT_EQ(w->table->rows(), 21);
    EXPECT_EQ(w->table->rowHeading(0), "2000");
    EXPECT_EQ(w->note.rfind("--map: " + bad + ":2: ", 0), 0u) << w->note;
    EXPECT_NE(w->note.find("left out, the other map's rows are shown"), std::string::npos);
    EXPECT_EQ(std::string(w->message->label()), w->note);
    // Both faulty: the sweep's fault, and the last good rows stay.
    args[args.size() - 3] = bad;
    fillForm(*w, formFromArguments(args));
    recompute(*w);
    EXPECT_EQ(w->fault.rfind("--map: " + bad + ":2: ", 0), 0u) << w->fault;
    EXPECT_EQ(w->table->rows(), 21);
    (void)sweep;
}

// The File menu's entries that ask for no path act at once: each closes what it names.
TEST_F(MatchTest, TheFileMenusClosingEntriesCloseWhatTheyName) {
    fillForm(*w, formFromArguments(turbineEngine()));
    recompute(*w);
    ASSERT_TRUE(openMap(*w, examples + "/small-compressor.csv", 0));
    ASSERT_TRUE(openMap(*w, examples + "/large-compressor.csv", 1));
    ASSERT_TRUE(openTurbine(*w, examples + "/turbine.csv"));
    ASSERT_TRUE(openLog(*w, examples + "/pull-log.csv"));
    ASSERT_EQ(w->maps.size(), 2u);
    auto choose = [&](const char* label) {
        const Fl_Menu_Item* item = w->menu->find_item(label);
        ASSERT_NE(item, nullptr) << label;
        w->menu->picked(item);
        Fl::check();
    };
    const struct {
        const char* label;
        std::function<bool()> closed;
    } cases[] = {
        {"&File/&Close the second map", [&] { return w->maps.size() == 1; }},
        {"&File/Close the turbine map", [&] { return w->turbines.empty(); }},
        {"&File/Close the lo&g", [&] { return w->log.empty(); }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.closed()) << c.label;
        choose(c.label);
        EXPECT_TRUE(c.closed()) << c.label;
    }
    EXPECT_EQ(w->fault, "");
    // Every entry has its key where it has one, as the manual gives them.
    EXPECT_EQ(w->menu->find_item("&File/&Open map...")->shortcut(), FL_CTRL + 'o');
    EXPECT_EQ(w->menu->find_item("&File/Save matc&h...")->shortcut(), FL_CTRL + FL_SHIFT + 's');
    choose("&File/&Quit");
    EXPECT_FALSE(w->window->visible());
}

// The File menu saves the open log as read, byte for byte what brenvik-sweep --log-table
// writes of it; with no log open it says so and writes nothing.
TEST_F(MatchTest, TheOpenLogIsSavedAsReadAsTheSweepWritesIt) {
    ASSERT_TRUE(openMap(*w, examples + "/small-compressor.csv", 0));
    const std::string mine = folder + "/as-read.csv", theirs = folder + "/sweep-as-read.csv";
    ASSERT_TRUE(openLog(*w, ""));
    EXPECT_FALSE(saveLogAsRead(*w, mine));
    EXPECT_EQ(w->fault, "no log to save: open one first (File, Open log)");
    EXPECT_FALSE(std::ifstream(mine).good());
    const std::string log = std::string(LOGS_DIR) + "/pull-tab-maf.txt";
    ASSERT_TRUE(openLog(*w, log));
    ASSERT_TRUE(saveLogAsRead(*w, mine));
    sweepOutput({"--log", log, "--log-table", theirs});
    EXPECT_EQ(fileText(mine), fileText(theirs));
    EXPECT_EQ(fileText(mine).rfind("time (s),", 0), 0u);
    EXPECT_FALSE(saveLogAsRead(*w, folder + "/no-such-folder/as-read.csv"));
    EXPECT_NE(w->fault.find("not saved"), std::string::npos);
}

// Off the rows' points, the pointer reads the map: the flow and pressure ratio where it
// is (the chart's axes, restated here from its frame), and the map's efficiency, shaft
// speed and zone there with their reading; off the plots, nothing.
TEST_F(MatchTest, ThePointerReadsTheMapWhereItIs) {
    fillForm(*w, formFromArguments(twoMaps));
    recompute(*w);
    Fl::check();
    ASSERT_EQ(w->fault, "");
    choose(w->charts.chart, 1); // the first map's chart, filling the view
    MapView& view = *w->charts.view;
    const PlotFrame& f = view.drawnOver().compressorFrames.at(0);
    const SvgRegion& region = view.shownRegion();
    const double s = view.scale();
    // A little under a row's point, on the map, off every row's.
    int rx, ry;
    ASSERT_TRUE(view.pointPosition(12, rx, ry));
    const int wx = rx, wy = ry + 14;
    hoverAt(wx, wy);
    ASSERT_EQ(view.hoveredRow(), -1); // no row's point there
    const std::string tip = view.shownTip();
    // Where the pointer is, back in the picture's pixels, and the axes' values there.
    const double backX = region.x + (wx - view.x() - (view.w() - s * region.width) / 2) / s;
    const double backY = region.y + (wy - view.y() - (view.h() - s * region.height) / 2) / s;
    const double flow = f.x.from + (backX - region.x - chartLeft) / f.plotW * (f.x.to - f.x.from);
    const double ratio = f.y.to - (backY - region.y - chartTop) / f.plotH * (f.y.to - f.y.from);
    EXPECT_NE(tip.find("corrected flow " + fixedNumber(flow, 2) + " lb/min\n"), std::string::npos)
        << tip;
    EXPECT_NE(tip.find("pressure ratio " + fixedNumber(ratio, 2)), std::string::npos) << tip;
    const MapReading reading = readMap(w->good.maps.compressors[0], {flow, ratio});
    EXPECT_NE(tip.find(std::string("zone ") + zoneName(reading.zone)), std::string::npos) << tip;
    ASSERT_TRUE(reading.hasEfficiency);
    EXPECT_NE(tip.find("efficiency " + fixedNumber(reading.efficiencyPct, 1) + " % (" +
                       readingName(reading.kind) + ")"),
              std::string::npos)
        << tip;
    int bx, by, bw, bh;
    EXPECT_TRUE(view.tipBox(bx, by, bw, bh));
    // Over the axes' margin, off the plot: no figures.
    hoverAt(view.x() + 2, view.y() + 2);
    EXPECT_EQ(view.shownTip(), "");
    EXPECT_FALSE(view.tipBox(bx, by, bw, bh));
}

// At the window's usual width the figures a turbo is matched by stand in view, whole,
// without scrolling the table: surge margin, efficiency and shaft speed among them.
TEST_F(MatchTest, TheMatchingFiguresStandInViewAtTheUsualWidth) {
    fillForm(*w, formFromArguments(twoMaps));
    recompute(*w);
    Fl::check();
    ASSERT_EQ(w->fault, "");
    ASSERT_EQ(w->window->w(), 1020);
    RowsTable& table = *w->table;
    const int right = table.x() + table.w() - Fl::box_dx(table.box()) - Fl::scrollbar_size();
    for (const char* heading : {"surge margin\n%", "efficiency\n%", "shaft speed\nrpm"}) {
        const int column = columnHeaded(table, heading);
        ASSERT_GE(column, 0) << heading;
        int x, y, cw, ch;
        ASSERT_TRUE(table.cellBox(0, column, x, y, cw, ch));
        EXPECT_GE(x, table.x() + table.row_header_width()) << heading;
        EXPECT_LE(x + cw, right) << heading;
    }
}

// Over a logged point the pointer reads that point: its line in the log, its time,
// speed and boost as the log's own line gives them.
TEST_F(MatchTest, ThePointerReadsALoggedPoint) {
    fillForm(*w, formFromArguments(twoMaps));
    const std::string path = examples + "/pull-log.csv";
    ASSERT_TRUE(openLog(*w, path));
    recompute(*w);
    Fl::check();
    ASSERT_EQ(w->fault, "");
    choose(w->charts.chart, 1); // the first map's chart, filling the view
    MapView& view = *w->charts.view;
    const SvgRegion& region = view.shownRegion();
    const double s = view.scale();
    ASSERT_FALSE(view.drawnOver().logs.empty());
    const auto& centres = view.drawnOver().logs[0].centres;
    const std::vector<LogPoint>& points = w->good.log.points;
    ASSERT_EQ(centres.size(), points.size()); // every point on the map
    // A point standing clear of the others by a few of the window's pixels.
    size_t k = 0;
    for (; k < centres.size(); ++k) {
        bool clear = true;
        for (size_t j = 0; j < centres.size(); ++j)
            clear = clear && (j == k || std::hypot(centres[j].first - centres[k].first,
                                                   centres[j].second - centres[k].second) *
                                                s >
                                            4);
        if (clear)
            break;
    }
    ASSERT_LT(k, centres.size());
    const int wx = int(std::lround(view.x() + (view.w() - s * region.width) / 2 +
                                   s * (centres[k].first - region.x)));
    const int wy = int(std::lround(view.y() + (view.h() - s * region.height) / 2 +
                                   s * (centres[k].second - region.y)));
    hoverAt(wx, wy);
    ASSERT_EQ(view.hoveredRow(), -1);
    const std::string tip = view.shownTip();
    // The log's own line: time, speed, MAP and baro in kPa.
    std::ifstream file(path);
    std::string line;
    for (size_t n = 0; n < points[k].line && std::getline(file, line);)
        ++n;
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, ',');)
        cells.push_back(cell);
    ASSERT_EQ(cells.size(), 7u) << line;
    const double boostPsi = (std::stod(cells[2]) - std::stod(cells[3])) / 6.894757;
    EXPECT_EQ(tip.rfind("logged, line " + std::to_string(points[k].line) + " of pull-log.csv\n", 0),
              0u)
        << tip;
    EXPECT_NE(tip.find("\ntime " + cells[0] + " s\n"), std::string::npos) << tip;
    EXPECT_NE(tip.find("\nspeed " + cells[1] + " rpm\n"), std::string::npos) << tip;
    EXPECT_NE(tip.find("\nboost " + fixedNumber(boostPsi, 1) + " psi\n"), std::string::npos) << tip;
    // Off it, off every point, the map's reading again.
    hoverAt(view.x() + 2, view.y() + 2);
    EXPECT_EQ(view.shownTip(), "");
}

// A click on a column's heading sorts the rows by its figures, another the other way,
// one on the speed's heading back to the sweep's order; a row stays itself, selected
// and marked on the map, wherever the sort puts it.
TEST_F(MatchTest, AClickOnAHeadingSortsTheRows) {
    fillForm(*w, formFromArguments(twoMaps));
    recompute(*w);
    Fl::check();
    ASSERT_EQ(w->fault, "");
    RowsTable& table = *w->table;
    int column = -1;
    for (int c = 0; c < table.cols(); ++c)
        if (table.heading(c).rfind("surge margin", 0) == 0)
            column = c;
    ASSERT_GE(column, 0);
    int x, y, cw, ch;
    ASSERT_TRUE(table.cellBox(5, 1, x, y, cw, ch));
    clickAt(x + cw / 2, y + ch / 2);
    ASSERT_EQ(table.selectedRow(), 5);
    auto figures = [&] {
        std::vector<double> out;
        for (int p = 0; p < table.rows(); ++p) {
            const std::string text = table.text(table.rowAt(p), column);
            if (!text.empty() && text != "-")
                out.push_back(std::stod(text));
        }
        return out;
    };
    auto clickHeading = [&](int c) {
        int hx, hy, hw, hh;
        ASSERT_TRUE(table.headingBox(c, hx, hy, hw, hh));
        clickAt(hx + hw / 2, hy + hh / 2);
    };
    table.col_position(column); // its heading in view
    Fl::check();
    clickHeading(column);
    std::vector<double> ascending = figures();
    ASSERT_GT(ascending.size(), 10u);
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    EXPECT_EQ(table.selectedRow(), 5);
    EXPECT_EQ(w->charts.view->markedRow(), 5);
    clickHeading(column);
    std::vector<double> descending = figures();
    EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
    EXPECT_EQ(table.selectedRow(), 5);
    // Back: the sweep's order, place by place.
    table.col_position(0);
    Fl::check();
    clickHeading(-1);
    for (int p = 0; p < table.rows(); ++p)
        EXPECT_EQ(table.rowAt(p), p);
    EXPECT_EQ(table.sortColumn(), -1);
}

// A map's name too long for the row's heading is shortened with an ellipsis, never inside
// a character; the status line's whole text is its tooltip.
TEST_F(MatchTest, LongTextsAreShortenedWithAnEllipsisOrShownWhole) {
    fl_font(FL_HELVETICA, 12);
    const std::string name = "Garrett G25-660 Ø54 compressor map (2023 edition), a long name";
    for (int width : {40, 80, 120, 200}) {
        const std::string shown = fittedText(name, width);
        EXPECT_LE(fl_width(shown.c_str()), width) << shown;
        ASSERT_GE(shown.size(), 3u);
        EXPECT_EQ(shown.substr(shown.size() - 3), "\xe2\x80\xa6") << shown;
        // What stands before the ellipsis is the name's own beginning, whole characters.
        const std::string kept = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(name.rfind(kept, 0), 0u) << shown;
        EXPECT_TRUE(kept.empty() || (static_cast<unsigned char>(name[kept.size()]) & 0xc0) != 0x80)
            << shown;
    }
    EXPECT_EQ(fittedText("small", 200), "small");
    const std::string long_ = "saved \"" + std::string(300, 'x') + "\"";
    showStatus(*w, long_);
    ASSERT_TRUE(w->status->tooltip());
    EXPECT_EQ(std::string(w->status->tooltip()), long_);
    showStatus(*w, "");
    EXPECT_EQ(w->status->tooltip(), nullptr);
}
