#include "match_window.h"

#include "colour.h"
#include "literal_label.h"

#include "model/units.h"
#include "output/output.h"
#include "pictures/picture.h"
#include "pictures/svg_render.h"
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
const int rowStep = 28;
const int fieldX = 170;

// The unit choices: their quantity's options in the table.
const std::vector<Option> displacementChoices =
    choicesOf(Quantity::displacement, ValueKind::number);
const std::vector<Option> boostChoices = choicesOf(Quantity::boost, ValueKind::curve);
const std::vector<Option> targetChoices = choicesOf(Quantity::boost, ValueKind::number);
const std::vector<Option> temperatureChoices = choicesOf(Quantity::airTemp, ValueKind::number);
const std::vector<Option> ambientChoices = choicesOf(Quantity::ambient, ValueKind::number);
const std::vector<Option> inletLossChoices = choicesOf(Quantity::inletLoss, ValueKind::number);
const std::vector<Option> dropChoices = choicesOf(Quantity::interLoss, ValueKind::number);
const std::vector<Option> backChoices = choicesOf(Quantity::backPressure, ValueKind::number);
const std::vector<Option> egtChoices = choicesOf(Quantity::egt, ValueKind::curve);
const int tabBar = 22; // the tabs' labels
const std::vector<std::string> unitWords = wordsOf(Option::units);
const std::vector<std::string> boostAtWords = wordsOf(Option::boostAt);

int indexOf(const std::vector<Option>& choices, Option option) {
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == option)
            return int(i);
    return 0;
}

Option chosenOption(const std::vector<Option>& choices, const Fl_Choice* choice) {
    const int i = choice->value();
    return i >= 0 && size_t(i) < choices.size() ? choices[size_t(i)] : choices.front();
}

void changed(Fl_Widget*, void* data) {
    recompute(*static_cast<MatchWindow*>(data));
}

Fl_Input* field(int y, const char* label, MatchWindow* w, int x = fieldX, int width = 90) {
    Fl_Input* in = new Fl_Input(x, y, width, 24, label);
    in->when(FL_WHEN_CHANGED);
    in->callback(changed, w);
    return in;
}

Fl_Choice* choice(int x, int y, int width, const char* label, const std::vector<Option>& items,
                  MatchWindow* w) {
    Fl_Choice* c = new Fl_Choice(x, y, width, 24, label);
    c->add(choiceLabels(items).c_str());
    c->value(0);
    c->callback(changed, w);
    return c;
}

// A choice of words: the option's own, the default first.
Fl_Choice* wordChoice(int x, int y, int width, const char* label,
                      const std::vector<std::string>& words, MatchWindow* w) {
    Fl_Choice* c = new Fl_Choice(x, y, width, 24, label);
    for (const std::string& word : words)
        c->add(word.c_str());
    c->value(0);
    c->callback(changed, w);
    return c;
}

// The word chosen, or empty for the default.
std::string chosenWord(const std::vector<std::string>& words, const Fl_Choice* choice) {
    const int i = choice->value();
    return i > 0 && size_t(i) < words.size() ? words[size_t(i)] : "";
}

int wordIndex(const std::vector<std::string>& words, const std::string& word) {
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i] == word)
            return int(i);
    return 0;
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

// Each one-line input with the quantity whose faults it shows: one table for marking
// and for clearing.
struct FaultField {
    Fl_Input* input;
    Quantity quantity;
};

std::vector<FaultField> faultFields(const MatchWindow& w) {
    return {{w.displacement, Quantity::displacement},
            {w.rpmFrom, Quantity::engineSpeed},
            {w.rpmTo, Quantity::engineSpeed},
            {w.rpmStep, Quantity::engineSpeed},
            {w.target, Quantity::boost},
            {w.temperature, Quantity::airTemp},
            {w.ambient, Quantity::ambient},
            {w.inletLoss, Quantity::inletLoss},
            {w.turboEff, Quantity::turboEff},
            {w.interEff, Quantity::interEff},
            {w.drop, Quantity::interLoss},
            {w.turbos, Quantity::turbos},
            {w.afr, Quantity::afr},
            {w.bsfc, Quantity::bsfc},
            {w.turbineEff, Quantity::turbineEff},
            {w.vane->input(), Quantity::vane},
            {w.back, Quantity::backPressure}};
}

// Marks the fields of the option at fault, or clears every mark when there is none.
void markFault(MatchWindow& w, const OptionFault& fault) {
    const OptionEntry* s = isFault(fault) ? findOption(fault.option) : nullptr;
    for (const FaultField& f : faultFields(w)) {
        bool bad = s && s->quantity == f.quantity;
        if (f.quantity == Quantity::boost)
            bad = bad && s->kind == ValueKind::number; // the power target's field
        markField(f.input, bad);
    }
    for (size_t i = 0; i < spoolFieldCount; ++i)
        markField(w.spool.inputs[i], s && s->option == spoolFields[i].option);
    w.ve->mark(s && s->quantity == Quantity::volEff);
    w.egt->mark(s && s->quantity == Quantity::egt);
    w.boost->mark(s && s->quantity == Quantity::boost && s->kind == ValueKind::curve);
}

} // namespace

void showStatus(MatchWindow& w, const std::string& text) {
    showLiterally(w.status, text);
}

void showFault(MatchWindow& w, const std::string& text) {
    w.fault = text;
    showLiterally(w.message, text);
}

MatchForm readForm(const MatchWindow& w) {
    MatchForm f;
    f.displacement = {chosenOption(displacementChoices, w.displacementUnit),
                      w.displacement->value()};
    f.rpmFrom = w.rpmFrom->value();
    f.rpmTo = w.rpmTo->value();
    f.rpmStep = w.rpmStep->value();
    f.ve = w.ve->points();
    f.boostOption = chosenOption(boostChoices, w.boostUnit);
    f.boost = w.boost->points();
    f.target = {chosenOption(targetChoices, w.targetUnit), w.target->value()};
    f.temperature = {chosenOption(temperatureChoices, w.temperatureUnit), w.temperature->value()};
    f.ambient = {chosenOption(ambientChoices, w.ambientUnit), w.ambient->value()};
    f.inletLoss = {chosenOption(inletLossChoices, w.inletLossUnit), w.inletLoss->value()};
    f.turboEffFromMap = w.turboEffFromMap->value() != 0;
    f.turboEff = w.turboEff->value();
    f.interEff = w.interEff->value();
    f.drop = {chosenOption(dropChoices, w.dropUnit), w.drop->value()};
    f.turbos = w.turbos->value();
    f.afr = w.afr->value();
    f.bsfc = w.bsfc->value();
    f.maps = w.maps;
    f.log = w.log;
    f.turbines = w.turbines;
    f.turbineEff = w.turbineEff->value();
    f.vane = w.vane->value();
    f.back = {chosenOption(backChoices, w.backUnit), w.back->value()};
    f.egtOption = chosenOption(egtChoices, w.egtUnit);
    f.egt = w.egt->points();
    f.units = chosenWord(unitWords, w.units);
    f.boostAt = chosenWord(boostAtWords, w.boostAt);
    f.overlay = w.overlay->value() != 0;
    for (size_t i = 0; i < spoolFieldCount; ++i)
        f.spool[i] = w.spool.inputs[i]->value();
    f.extra = w.extra;
    return f;
}

void fillForm(MatchWindow& w, const MatchForm& f) {
    w.displacementUnit->value(indexOf(displacementChoices, f.displacement.option));
    w.displacement->value(f.displacement.text.c_str());
    w.rpmFrom->value(f.rpmFrom.c_str());
    w.rpmTo->value(f.rpmTo.c_str());
    w.rpmStep->value(f.rpmStep.c_str());
    w.ve->setPoints(f.ve);
    w.boostUnit->value(indexOf(boostChoices, f.boostOption));
    w.boost->setPoints(f.boost);
    w.targetUnit->value(indexOf(targetChoices, f.target.option));
    w.target->value(f.target.text.c_str());
    w.temperatureUnit->value(indexOf(temperatureChoices, f.temperature.option));
    w.temperature->value(f.temperature.text.c_str());
    w.ambientUnit->value(indexOf(ambientChoices, f.ambient.option));
    w.ambient->value(f.ambient.text.c_str());
    w.inletLossUnit->value(indexOf(inletLossChoices, f.inletLoss.option));
    w.inletLoss->value(f.inletLoss.text.c_str());
    w.turboEffFromMap->value(f.turboEffFromMap ? 1 : 0);
    w.turboEff->value(f.turboEff.c_str());
    w.interEff->value(f.interEff.c_str());
    w.dropUnit->value(indexOf(dropChoices, f.drop.option));
    w.drop->value(f.drop.text.c_str());
    w.turbos->value(f.turbos.c_str());
    w.afr->value(f.afr.c_str());
    w.bsfc->value(f.bsfc.c_str());
    w.maps = f.maps;
    w.log = f.log;
    w.turbines = f.turbines;
    w.turbineEff->value(f.turbineEff.c_str());
    w.vane->value(f.vane.c_str());
    w.backUnit->value(indexOf(backChoices, f.back.option));
    w.back->value(f.back.text.c_str());
    w.egtUnit->value(indexOf(egtChoices, f.egtOption));
    w.egt->setPoints(f.egt);
    w.units->value(wordIndex(unitWords, f.units));
    w.boostAt->value(wordIndex(boostAtWords, f.boostAt));
    w.overlay->value(f.overlay ? 1 : 0);
    for (size_t i = 0; i < spoolFieldCount; ++i)
        w.spool.inputs[i]->value(f.spool[i].c_str());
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
                " in surge" +
                (table.spool ? ", 90 % boost " + (std::isfinite(m.spoolS)
                                                      ? "after " + fixedNumber(m.spoolS, 2) + " s"
                                                      : std::string("never"))
                             : "") +
                ", ok at " + figure(m.okSharePct, " %") + " of the speeds" +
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

// The turbine's inputs: the maps open (from the File menu), its efficiency, the vane
// position of a variable-vane table, the pressure after it and its inlet temperature.
void buildTurbineTab(MatchWindow* w, int tabsHeight) {
    w->turbineTab = new Fl_Group(0, 29 + tabBar, leftWidth, tabsHeight - tabBar, "Turbine");
    int y = 35 + tabBar;
    w->turbineMaps = new Fl_Box(10, y, leftWidth - 20, 40);
    w->turbineMaps->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    w->turbineMaps->labelsize(13);
    y += 48;
    w->turbineEff = field(y, "Turbine eff. %", w);
    w->turbineEff->tooltip("percent, or a curve RPM:%,RPM:%; empty: the turbine map's");
    y += rowStep;
    w->vane = new Fl_Input_Choice(fieldX, y, 90, 24, "Vane position");
    w->vane->when(FL_WHEN_CHANGED);
    w->vane->callback(changed, w);
    w->vane->tooltip("a variable-vane table's position, as the table numbers it: typed (between "
                     "two of the table's, or a schedule RPM:V,RPM:V), one of the table's from the "
                     "list, or solve: where the shut wastegate just drives the asked boost");
    y += rowStep;
    w->backUnit = choice(fieldX - 60, y, 56, "Back pressure", backChoices, w);
    w->back = field(y, nullptr, w);
    w->back->tooltip("exhaust pressure after the turbine, above ambient; empty: 0");
    y += rowStep + 22;
    w->egtUnit = choice(115, y - 22, 56, nullptr, egtChoices, w);
    w->egt = new CurveEditor(10, y, 172, "Turbine inlet", changed, w);
    w->egt->copy_tooltip(("exhaust temperature before the turbine; empty: " +
                          formatNumber(defaultTurbineInletF) + " F")
                             .c_str());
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
    w.vane->clear();
    for (double vane : vanes)
        w.vane->add(formatNumber(vane).c_str());
    if (vanes.size() > 1)
        w.vane->add(solvedVaneWord);
    if (std::isnan(prepared.vaneTaken)) {
        // The vane the window took, still standing, is still said.
        if (vanes.size() > 1 && !w.vaneNote.empty() &&
            w.vaneNote.find(": " + std::string(w.vane->value()) + " taken;") != std::string::npos)
            w.note = w.vaneNote;
        else
            w.vaneNote.clear();
        return;
    }
    const std::string lowest = formatNumber(prepared.vaneTaken);
    w.vane->value(lowest.c_str());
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
    lenient.lowestVane = lenient.leaveOutFaultyMaps = true;
    PreparedMatch prepared = prepareMatch(formOptions(readForm(w)), cachedFiles(w.files), lenient);
    offerVanes(w, prepared);
    if (!prepared.leftOutMapFault.empty())
        w.note =
            std::string(optionName(Option::map)) + ": " + prepared.leftOutMapFault +
            "; left out, the other " +
            (prepared.asked.mapPaths.size() > 1 ? "maps' rows are shown" : "map's rows are shown");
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
    markFault(w, prepared.fault);
    if (isFault(prepared.fault)) {
        showFault(w, describe(prepared.fault));
        return; // the last good picture and rows stay
    }
    w.good = std::move(prepared);
    w.answers = runMatch(w.good, &w.traced);
    w.haveGood = true;
    if (isFault(w.answers.spool.fault)) { // the steady rows stand; the run's field is marked
        markFault(w, w.answers.spool.fault);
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
    w->window->size_range(900, 640);

    w->menu = new Fl_Menu_Bar(0, 0, windowWidth, 25);

    // The inputs keep their size and place when the window grows.
    Fl_Group* inputs = new Fl_Group(0, 25, leftWidth, windowHeight - 25);
    const int tabsHeight = 622;
    w->tabs = new Fl_Tabs(0, 29, leftWidth, tabsHeight);
    w->engineTab = new Fl_Group(0, 29 + tabBar, leftWidth, tabsHeight - tabBar, "Engine");
    int y = 35 + tabBar;
    w->displacementUnit = choice(fieldX - 60, y, 56, "Displacement", displacementChoices, w);
    w->displacement = field(y, nullptr, w);
    y += rowStep;
    w->rpmFrom = field(y, "RPM", w, fieldX - 60, 56);
    w->rpmFrom->tooltip("engine speeds: from, to, step (one speed: only from)");
    w->rpmTo = field(y, nullptr, w, fieldX, 56);
    w->rpmStep = field(y, nullptr, w, fieldX + 60, 56);
    y += rowStep + 18;
    // Created in reading order, which is also the order Tab follows.
    w->ve = new CurveEditor(10, y, 172, "VE % (rpm, value)", changed, w);
    w->boostUnit = choice(240, y - 22, 70, nullptr, boostChoices, w);
    w->boost = new CurveEditor(185, y, 172, "Boost", changed, w);
    y += CurveEditor::rowHeight * CurveEditor::mostRows + 8;
    w->targetUnit = choice(fieldX - 60, y, 56, "Power target", targetChoices, w);
    w->target = field(y, nullptr, w);
    w->target->tooltip("instead of the boost: the boost each rpm needs for this power "
                       "(needs AFR and BSFC)");
    y += rowStep;
    w->temperatureUnit = choice(fieldX - 60, y, 56, "Air temp.", temperatureChoices, w);
    w->temperature = field(y, nullptr, w);
    y += rowStep;
    w->ambientUnit = choice(fieldX - 60, y, 56, "Ambient", ambientChoices, w);
    w->ambient = field(y, nullptr, w);
    w->ambient->copy_tooltip(
        ("barometric pressure or altitude; empty: " + formatNumber(standardPsia) + " psia")
            .c_str());
    y += rowStep;
    w->inletLossUnit = choice(fieldX - 60, y, 56, "Inlet loss", inletLossChoices, w);
    w->inletLoss = field(y, nullptr, w);
    y += rowStep;
    w->turboEff = field(y, "Compressor eff. %", w);
    w->turboEffFromMap = new Fl_Check_Button(fieldX + 95, y, 100, 24, "from map");
    w->turboEffFromMap->callback(changed, w);
    y += rowStep;
    w->interEff = field(y, "Intercooler eff. %", w);
    y += rowStep;
    w->dropUnit = choice(fieldX - 60, y, 56, "IC loss", dropChoices, w);
    w->drop = field(y, nullptr, w);
    w->drop->tooltip("pressure lost across the intercooler");
    y += rowStep;
    w->turbos = field(y, "Turbos", w);
    y += rowStep;
    w->afr = field(y, "AFR, BSFC", w, fieldX, 56);
    w->bsfc = field(y, nullptr, w, fieldX + 60, 56);
    y += rowStep + 8;
    w->units = wordChoice(fieldX - 60, y, 86, "Units", unitWords, w);
    w->units->tooltip("us: psi, F, lb/min, hp; metric: bar (100 kPa), C, kg/min, kg/s, kW");
    w->overlay = new Fl_Check_Button(fieldX + 40, y, 140, 24, "overlay maps");
    w->overlay->tooltip("several maps on one chart instead of side by side");
    w->overlay->callback(changed, w);
    y += rowStep;
    w->boostAt = wordChoice(fieldX - 60, y, 86, "Boost at", boostAtWords, w);
    w->boostAt->tooltip("outlet: the boost is the compressor's; manifold: after the "
                        "intercooler, as logged (the compressor adds the IC loss)");
    w->engineTab->end();
    buildTurbineTab(w, tabsHeight);
    w->spool = makeSpoolTab(0, 29 + tabBar, leftWidth, tabsHeight - tabBar, changed, w);
    w->tabs->end();
    y = 29 + tabsHeight + 4;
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
