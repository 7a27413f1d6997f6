#include "match_window.h"

#include "colour.h"
#include "literal_label.h"

#include "model/units.h"
#include "output/output.h"
#include "output/spool_output.h"
#include "pictures/picture.h"
#include "pictures/svg_render.h"
#include "request/options_file.h"
#include "rows/turbine_fit.h"
#include "text_and_files/files.h"
#include "text_and_files/text.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const int windowWidth = 1020, windowHeight = 740; // fits a 1024 by 768 screen
const int leftWidth = 360;

const int tabBar = 22; // the tabs' labels

void changed(Fl_Widget*, void* data) {
    recompute(*static_cast<MatchWindow*>(data));
}

// The map over the table: grown or shrunk, each keeps its share of the height, and
// both take the whole width.
class ResultsTile : public Fl_Tile {
  public:
    using Fl_Tile::Fl_Tile;
    void resize(int x, int y, int w, int h) override {
        if (children() != 2 || this->h() <= 0)
            return Fl_Tile::resize(x, y, w, h);
        Fl_Widget* top = child(0);
        Fl_Widget* bottom = child(1);
        const double share = double(top->h()) / this->h();
        Fl_Widget::resize(x, y, w, h);
        const int topHeight = int(share * h + 0.5);
        top->resize(x, y, w, topHeight);
        bottom->resize(x, y + topHeight, w, h - topHeight);
        init_sizes(); // dragging starts from the new sizes
    }
};

} // namespace

void showStatus(MatchWindow& w, const std::string& text) {
    showLiterally(w.status, text);
    // Its whole text where the line is too short for it.
    w.status->copy_tooltip(text.empty() ? nullptr : literalLabel(text).c_str());
}

void showFault(MatchWindow& w, const std::string& text) {
    w.fault = text;
    showLiterally(w.message, text);
}

FieldWidgets& fieldWidgets(MatchWindow& w, Option option) {
    return w.fields[fieldOf(option)];
}

const FieldWidgets& fieldWidgets(const MatchWindow& w, Option option) {
    return w.fields[fieldOf(option)];
}

MatchForm readForm(const MatchWindow& w) {
    MatchForm f = readFields(w.fields);
    f[Option::map].files = w.maps;
    f[Option::turbine].files = w.turbines;
    if (!w.log.empty())
        f[Option::log].files = {w.log};
    f.extra = w.extra;
    return f;
}

void fillForm(MatchWindow& w, const MatchForm& f) {
    fillFields(w.fields, f);
    w.maps = f[Option::map].files;
    w.turbines = f[Option::turbine].files;
    w.log = f[Option::log].files.empty() ? "" : f[Option::log].files.front();
    w.extra = f.extra;
}

std::vector<std::string> currentArguments(const MatchWindow& w) {
    return sweepArguments(readForm(w));
}

namespace {

std::string thresholdText(double rpm) {
    return "boost threshold " +
           (std::isfinite(rpm) ? fixedNumber(rpm, 0) + " rpm" : std::string("none"));
}

// How well each map fits, best first, on one line.
std::string rankingLine(const SweepTable& table) {
    std::string line;
    for (size_t i = 0; i < table.ranking.size(); ++i) {
        const MapRank& m = table.ranking[i];
        auto figure = [](double x, const char* unit) {
            return std::isfinite(x) ? fixedNumber(x, 1) + unit : std::string("-");
        };
        line += (i                          ? ";  "
                 : table.ranking.size() > 1 ? "Best first: "
                                            : "") +
                std::to_string(i + 1) + ". " + m.map + ": " + std::to_string(m.surgePoints) +
                " in surge" + ", ok at " + figure(m.okSharePct, " %") + " of the speeds" +
                (table.boostThresholds.empty() ? "" : ", " + thresholdText(m.boostThresholdRpm)) +
                ", average efficiency " + figure(m.averageEfficiencyPct, " %");
    }
    // Without a map, the turbine's threshold alone.
    if (table.ranking.empty() && !table.boostThresholds.empty())
        line = thresholdText(table.boostThresholds.front());
    return line;
}

} // namespace

namespace {

// The turbine's inputs: the maps open (from the File menu), then the form's fields: its
// efficiency, the vane position of a variable-vane table, the pressure after it and its
// inlet temperature.
void buildTurbineTab(MatchWindow* w, int tabsHeight) {
    w->turbineTab = new Fl_Group(0, 29 + tabBar, leftWidth, tabsHeight - tabBar, "Turbine");
    w->turbineMaps = new Fl_Box(10, 35 + tabBar, leftWidth - 20, 40);
    w->turbineMaps->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    w->turbineMaps->labelsize(13);
    drawFields(w->fields, FormTab::turbine, changed, w);
    w->turbineTab->end();
}

// Names the turbine maps open, or says where to open one.
void showTurbineMaps(MatchWindow& w) {
    std::string text;
    for (const std::string& name : mapNames(w.turbines))
        text += (text.empty() ? "Turbine map: " : ", ") + name;
    showLiterally(w.turbineMaps,
                  text.empty() ? "No turbine map: File, Open turbine map (Ctrl+U)" : text);
}

} // namespace

namespace {

// A variable-vane table offers its positions under the vane field; with none typed its
// lowest was taken, so that the table loads, and the window says so.
void offerVanes(MatchWindow& w, const PreparedMatch& prepared) {
    if (!prepared.vanesListed)
        return;
    const std::vector<double>& vanes = prepared.vanePositions;
    Fl_Input_Choice* position = fieldWidgets(w, Option::vane).position;
    position->clear();
    for (double vane : vanes)
        position->add(formatNumber(vane).c_str());
    if (vanes.size() > 1)
        position->add(solvedVaneWord);
    if (std::isnan(prepared.vaneTaken)) {
        // The vane the window took, still standing, is still said.
        if (vanes.size() > 1 && !w.vaneNote.empty() &&
            w.vaneNote.find(": " + std::string(position->value()) + " taken;") != std::string::npos)
            w.note = w.vaneNote;
        else
            w.vaneNote.clear();
        return;
    }
    const std::string lowest = formatNumber(prepared.vaneTaken);
    position->value(lowest.c_str());
    w.note = mapNames(prepared.asked.turbine.mapPaths).front() + " holds the vane positions " +
             numberList(vanes) + ": " + lowest + " taken; choose another under Vane position";
    w.vaneNote = w.note;
}

// The last good rows' picture in the view.
void showPicture(MatchWindow& w) {
    showCharts(w.charts, w.good.used, w.good.maps, w.answers.table, w.good.log, w.shades,
               w.answers.spool);
}

} // namespace

PreparedMatch prepareForm(MatchWindow& w) {
    w.note.clear();
    Leniency lenient;
    lenient.lowestVane = lenient.leaveOutFaultyMaps = lenient.keepLogPoints = true;
    PreparedMatch prepared = prepareMatch(formOptions(readForm(w)), cachedFiles(w.files), lenient);
    offerVanes(w, prepared);
    if (!prepared.leftOutMapFault.empty())
        w.note =
            std::string(optionName(Option::map)) + ": " + prepared.leftOutMapFault +
            "; left out, the other " +
            (prepared.asked.mapPaths.size() > 1 ? "maps' rows are shown" : "map's rows are shown");
    if (prepared.job == MatchJob::logTable) // a log by itself is written back, not matched
        prepared.fault = {optionName(Option::logTable), prepared.asked.log.tablePath,
                          "brenvik-sweep writes a log as read by itself; the window matches an "
                          "engine",
                          true};
    if (prepared.job == MatchJob::speedLine) // a map by itself is printed, not matched
        prepared.fault = {optionName(Option::speedLine), formatNumber(prepared.asked.speedLineRpm),
                          "brenvik-sweep prints a map's speed line by itself; the window "
                          "matches an engine",
                          true};
    return prepared;
}

void recompute(MatchWindow& w) {
    showTurbineMaps(w);
    PreparedMatch prepared = prepareForm(w);
    // After the request: a vane position the window took is in the command too.
    const std::string line = "brenvik-sweep " + commandLine(currentArguments(w));
    if (line != w.command->value())
        w.command->value(line.c_str());
    markFields(w.fields, prepared.fault);
    if (isFault(prepared.fault)) {
        showFault(w, describe(prepared.fault));
        return; // the last good picture and rows stay
    }
    w.good = std::move(prepared);
    w.answers = runMatch(w.good, &w.traced);
    w.haveGood = true;
    if (isFault(w.answers.spool.fault)) { // the steady rows stand; the run's field is marked
        markFields(w.fields, w.answers.spool.fault);
        showFault(w, describe(w.answers.spool.fault));
    } else { // a warning or a note shown where faults are, but the results are good
        w.fault = "";
        showLiterally(w.message, !w.answers.table.warnings.empty()
                                     ? "warning: " + w.answers.table.warnings.front()
                                     : w.note);
    }
    showPicture(w);
    w.table->setRows(w.answers.table, w.good.used.units);
    w.charts.view->markRow(w.table->selectedRow());
    std::string fit = rankingLine(w.answers.table);
    // The runs in time as the sweep's table says them.
    const std::string runs = spoolRunLines(w.answers.spool, w.good.used);
    if (!runs.empty())
        fit += (fit.empty() ? "" : ".  ") + runs;
    if (!w.good.log.path.empty())
        fit = logPointsLine(w.good.log) + (fit.empty() ? "" : ".  ") + fit;
    showLiterally(w.ranking, fit);
    w.ranking->tooltip(fit.empty() ? nullptr : w.ranking->label());
}

std::string goodPicture(const MatchWindow& w) {
    return sweepPicture(w.good.used, w.good.maps, w.answers.table, nullptr, &w.good.log,
                        &w.answers.spool);
}

void deleteMatchWindow(MatchWindow* w) {
    w->window->hide();
    delete w->window;
    delete w;
}

MatchWindow* makeMatchWindow(const std::vector<std::string>& args) {
    MatchWindow* w = new MatchWindow();
    w->window = new Fl_Double_Window(windowWidth, windowHeight, "Brenvik Match");
    w->window->size_range(leastWindowWidth, leastWindowHeight);

    w->menu = new Fl_Menu_Bar(0, 0, windowWidth, 25);

    // The inputs keep their size and place when the window grows.
    Fl_Group* inputs = new Fl_Group(0, 25, leftWidth, windowHeight - 25);
    const int tabsHeight = 622;
    w->tabs = new Fl_Tabs(0, 29, leftWidth, tabsHeight);
    w->engineTab = new Fl_Group(0, 29 + tabBar, leftWidth, tabsHeight - tabBar, "Engine");
    drawFields(w->fields, FormTab::engine, changed, w);
    w->engineTab->end();
    buildTurbineTab(w, tabsHeight);
    w->spoolTab =
        makeSpoolTab(0, 29 + tabBar, leftWidth, tabsHeight - tabBar, w->fields, changed, w);
    w->tabs->end();
    const int y = 29 + tabsHeight + 4;
    w->status = new Fl_Box(10, windowHeight - 30, leftWidth - 20, 24);
    w->status->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    w->status->labelsize(13);
    w->message = new Fl_Box(10, y, leftWidth - 20, windowHeight - y - 34);
    w->message->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    w->message->labelcolor(FL_DARK_RED);
    w->message->labelsize(13);
    inputs->end();
    inputs->resizable(nullptr);

    // The map over the table; both grow with the window, and the line between them
    // can be dragged.
    const int rightX = leftWidth + 10, rightWidth = windowWidth - rightX - 10;
    const int commandY = windowHeight - 32, rankingY = commandY - 24;
    const int mapHeight = 400;
    w->results = new ResultsTile(rightX, 30, rightWidth, rankingY - 30);
    makeChartPane(w->charts, rightX, 30, rightWidth, mapHeight);
    w->table = new RowsTable(rightX, 30 + mapHeight, rightWidth, rankingY - 30 - mapHeight);
    w->results->end();
    w->ranking = new Fl_Box(rightX, rankingY, rightWidth, 22);
    w->ranking->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    w->ranking->labelsize(12);
    w->command = new Fl_Output(rightX, commandY, rightWidth, 26);
    w->command->textfont(FL_COURIER);
    w->command->textsize(12);
    w->command->tooltip("the same rows from the command line: select and copy");
    w->window->end();
    w->window->resizable(w->results);

    // Hovering a point selects its row; choosing a row marks its point.
    w->charts.view->resized = w->charts.chosen = [w] {
        if (w->haveGood)
            showPicture(*w);
    };
    w->charts.view->hovered = [w](int row) {
        if (row >= 0)
            w->table->selectOnly(row);
        w->charts.view->markRow(row >= 0 ? row : w->table->selectedRow());
    };
    w->table->chosen = [w](int row) { w->charts.view->markRow(row); };
    fillForm(*w, formFromArguments(args));
    recompute(*w);
    return w;
}
