#include "match_window.h"

#include "files.h"
#include "output.h"
#include "picture.h"
#include "svg_render.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Native_File_Chooser.H>

#include <algorithm>
#include <cstdlib>

namespace {

const int windowWidth = 1020, windowHeight = 740;
const int leftWidth = 360;
const int rowStep = 28;
const int fieldX = 170;
const Fl_Color faultColor = fl_rgb_color(255, 200, 200);

const char* const displacementOptions[] = {"--cc", "--ci", "--cf"};
const char* const boostOptions[] = {"--psi", "--bar", "--ratio"};
const char* const temperatureOptions[] = {"--temp-c", "--temp-f"};
const char* const ambientOptions[] = {"--altitude-ft", "--altitude-m", "--baro-psi", "--baro-inhg",
                                      "--baro-kpa"};

template <size_t N> int indexOf(const char* const (&options)[N], const std::string& option) {
    for (size_t i = 0; i < N; ++i)
        if (option == options[i])
            return int(i);
    return 0;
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

Fl_Choice* choice(int x, int y, int width, const char* label, const char* items, MatchWindow* w) {
    Fl_Choice* c = new Fl_Choice(x, y, width, 24, label);
    c->add(items);
    c->value(0);
    c->callback(changed, w);
    return c;
}

std::string chooseFile(const char* title, int type, const char* filter) {
    Fl_Native_File_Chooser chooser;
    chooser.title(title);
    chooser.type(type);
    chooser.filter(filter);
    if (type == Fl_Native_File_Chooser::BROWSE_SAVE_FILE)
        chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM);
    return chooser.show() == 0 && chooser.filename() ? chooser.filename() : "";
}

void onOpenMap(Fl_Widget*, void* data) {
    const std::string path = chooseFile("Open compressor map", Fl_Native_File_Chooser::BROWSE_FILE,
                                        "Compressor maps\t*.csv\nAll files\t*");
    if (!path.empty())
        openMap(*static_cast<MatchWindow*>(data), path, 0);
}

void onOpenSecondMap(Fl_Widget*, void* data) {
    const std::string path =
        chooseFile("Open a second map to compare", Fl_Native_File_Chooser::BROWSE_FILE,
                   "Compressor maps\t*.csv\nAll files\t*");
    if (!path.empty())
        openMap(*static_cast<MatchWindow*>(data), path, 1);
}

void onCloseSecondMap(Fl_Widget*, void* data) {
    MatchWindow& w = *static_cast<MatchWindow*>(data);
    if (w.maps.size() > 1) {
        w.maps.resize(1);
        recompute(w);
    }
}

void onSave(Fl_Widget*, void* data) {
    const std::string path =
        chooseFile("Save rows (.csv) or picture (.svg, .png)",
                   Fl_Native_File_Chooser::BROWSE_SAVE_FILE, "Rows\t*.csv\nSVG\t*.svg\nPNG\t*.png");
    if (!path.empty())
        saveTo(*static_cast<MatchWindow*>(data), path);
}

void onQuit(Fl_Widget*, void* data) {
    static_cast<MatchWindow*>(data)->window->hide();
}

// Each one-line input with the options whose faults it shows: one table for marking
// and for clearing.
struct FaultField {
    Fl_Input* input;
    std::vector<std::string> options;
};

std::vector<FaultField> faultFields(const MatchWindow& w) {
    return {
        {w.displacement, {"--cc", "--ci", "--cf"}},
        {w.rpmFrom, {"--rpm"}},
        {w.rpmTo, {"--rpm"}},
        {w.rpmStep, {"--rpm"}},
        {w.targetHp, {"--target-hp"}},
        {w.temperature, {"--temp-c", "--temp-f"}},
        {w.ambient, {"--altitude-ft", "--altitude-m", "--baro-psi", "--baro-inhg", "--baro-kpa"}},
        {w.inletLoss, {"--inlet-loss-psi"}},
        {w.turboEff, {"--turbo-eff"}},
        {w.interEff, {"--inter-eff"}},
        {w.drop, {"--drop-psi"}},
        {w.turbos, {"--turbos"}},
        {w.afr, {"--afr"}},
        {w.bsfc, {"--bsfc"}}};
}

bool names(const std::vector<std::string>& options, const std::string& option) {
    return std::find(options.begin(), options.end(), option) != options.end();
}

// Marks the fields of the option a sweep message names first, or clears every mark
// when the message is empty.
void markFault(MatchWindow& w, const std::string& message) {
    const std::string option = message.substr(0, message.find_first_of(" :"));
    for (const FaultField& f : faultFields(w)) {
        f.input->color(!option.empty() && names(f.options, option) ? faultColor
                                                                   : FL_BACKGROUND2_COLOR);
        f.input->redraw();
    }
    w.ve->mark(option == "--ve");
    w.boost->mark(names({"--psi", "--bar", "--ratio"}, option));
}

void showFault(MatchWindow& w, const std::string& text) {
    w.fault = text;
    w.message->copy_label(text.c_str());
    w.message->redraw();
}

} // namespace

MatchForm readForm(const MatchWindow& w) {
    MatchForm f;
    f.displacementOption = displacementOptions[w.displacementUnit->value()];
    f.displacement = w.displacement->value();
    f.rpmFrom = w.rpmFrom->value();
    f.rpmTo = w.rpmTo->value();
    f.rpmStep = w.rpmStep->value();
    f.ve = w.ve->points();
    f.boostOption = boostOptions[w.boostUnit->value()];
    f.boost = w.boost->points();
    f.targetHp = w.targetHp->value();
    f.temperatureOption = temperatureOptions[w.temperatureUnit->value()];
    f.temperature = w.temperature->value();
    f.ambientOption = ambientOptions[w.ambientUnit->value()];
    f.ambient = w.ambient->value();
    f.inletLossPsi = w.inletLoss->value();
    f.turboEffFromMap = w.turboEffFromMap->value() != 0;
    f.turboEff = w.turboEff->value();
    f.interEff = w.interEff->value();
    f.dropPsi = w.drop->value();
    f.turbos = w.turbos->value();
    f.afr = w.afr->value();
    f.bsfc = w.bsfc->value();
    f.maps = w.maps;
    f.extra = w.extra;
    return f;
}

void fillForm(MatchWindow& w, const MatchForm& f) {
    w.displacementUnit->value(indexOf(displacementOptions, f.displacementOption));
    w.displacement->value(f.displacement.c_str());
    w.rpmFrom->value(f.rpmFrom.c_str());
    w.rpmTo->value(f.rpmTo.c_str());
    w.rpmStep->value(f.rpmStep.c_str());
    w.ve->setPoints(f.ve);
    w.boostUnit->value(indexOf(boostOptions, f.boostOption));
    w.boost->setPoints(f.boost);
    w.targetHp->value(f.targetHp.c_str());
    w.temperatureUnit->value(indexOf(temperatureOptions, f.temperatureOption));
    w.temperature->value(f.temperature.c_str());
    w.ambientUnit->value(indexOf(ambientOptions, f.ambientOption));
    w.ambient->value(f.ambient.c_str());
    w.inletLoss->value(f.inletLossPsi.c_str());
    w.turboEffFromMap->value(f.turboEffFromMap ? 1 : 0);
    w.turboEff->value(f.turboEff.c_str());
    w.interEff->value(f.interEff.c_str());
    w.drop->value(f.dropPsi.c_str());
    w.turbos->value(f.turbos.c_str());
    w.afr->value(f.afr.c_str());
    w.bsfc->value(f.bsfc.c_str());
    w.maps = f.maps;
    w.extra = f.extra;
}

std::vector<std::string> currentArguments(const MatchWindow& w) {
    return sweepArguments(readForm(w));
}

void recompute(MatchWindow& w) {
    const std::vector<std::string> args = currentArguments(w);
    const std::string line = "brenvik-sweep " + commandLine(args);
    w.command->value(line.c_str());
    const ParseResult parsed = parseArguments(args);
    markFault(w, parsed.error);
    if (!parsed.error.empty()) {
        showFault(w, parsed.error);
        return; // the last good picture and rows stay
    }
    showFault(w, "");
    w.good = parsed.request;
    w.goodTable = computeSweep(w.good);
    w.goodSvg = sweepPicture(w.good, w.goodTable);
    w.haveGood = true;
    w.view->setPicture(w.good, w.goodTable, w.goodSvg);
    w.rowsText->text(renderTable(w.goodTable, false).c_str());
}

bool openMap(MatchWindow& w, const std::string& path, size_t slot) {
    const std::vector<std::string> previous = w.maps;
    if (slot >= w.maps.size())
        w.maps.push_back(path);
    else
        w.maps[slot] = path;
    const ParseResult parsed = parseArguments(currentArguments(w));
    if (parsed.error.rfind("--map", 0) == 0) {
        w.maps = previous;
        recompute(w);
        showFault(w, parsed.error);
        return false;
    }
    recompute(w);
    return true;
}

bool saveTo(MatchWindow& w, const std::string& path) {
    if (!w.haveGood) {
        showFault(w, "nothing to save: the inputs have a fault");
        return false;
    }
    auto endsWith = [&](const char* ending) {
        const std::string e = ending;
        return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
    };
    std::string content;
    if (endsWith(".svg")) {
        content = w.goodSvg;
    } else if (endsWith(".png")) {
        std::string why;
        if (!svgToPng(w.goodSvg, content, why)) {
            showFault(w, path + ": " + why);
            return false;
        }
    } else {
        content = renderCsv(w.goodTable);
    }
    if (!writeWhole(path, content)) {
        showFault(w, path + ": cannot be written");
        return false;
    }
    return true;
}

MatchWindow* makeMatchWindow(const std::vector<std::string>& args) {
    MatchWindow* w = new MatchWindow();
    w->window = new Fl_Double_Window(windowWidth, windowHeight, "Brenvik Match");
    w->window->size_range(900, 640);

    w->menu = new Fl_Menu_Bar(0, 0, windowWidth, 25);
    w->menu->add("&File/&Open map...", FL_CTRL + 'o', onOpenMap, w);
    w->menu->add("&File/Open a &second map to compare...", 0, onOpenSecondMap, w);
    w->menu->add("&File/&Close the second map", 0, onCloseSecondMap, w, FL_MENU_DIVIDER);
    w->menu->add("&File/&Save rows or picture...", FL_CTRL + 's', onSave, w, FL_MENU_DIVIDER);
    w->menu->add("&File/&Quit", FL_CTRL + 'q', onQuit, w);

    // The inputs keep their size and place when the window grows.
    Fl_Group* inputs = new Fl_Group(0, 25, leftWidth, windowHeight - 25);
    int y = 35;
    w->displacementUnit = choice(fieldX - 60, y, 56, "Displacement", "cc|ci|cf", w);
    w->displacement = field(y, nullptr, w);
    y += rowStep;
    w->rpmFrom = field(y, "RPM", w, fieldX - 60, 56);
    w->rpmFrom->tooltip("engine speeds: from, to, step (one speed: only from)");
    w->rpmTo = field(y, nullptr, w, fieldX, 56);
    w->rpmStep = field(y, nullptr, w, fieldX + 60, 56);
    y += rowStep + 18;
    // Created in reading order, which is also the order Tab follows.
    w->ve = new CurveEditor(10, y, 172, "VE % (rpm, value)", changed, w);
    w->boostUnit = choice(240, y - 22, 70, nullptr, "psi|bar|ratio", w);
    w->boost = new CurveEditor(185, y, 172, "Boost", changed, w);
    y += CurveEditor::rowHeight * CurveEditor::mostRows + 8;
    w->targetHp = field(y, "Power target hp", w);
    w->targetHp->tooltip("instead of the boost: the boost each rpm needs for this power "
                         "(needs AFR and BSFC)");
    y += rowStep;
    w->temperatureUnit = choice(fieldX - 60, y, 56, "Air temp.", "C|F", w);
    w->temperature = field(y, nullptr, w);
    y += rowStep;
    w->ambientUnit = choice(fieldX - 60, y, 56, "Ambient", "ft|m|psi|inHg|kPa", w);
    w->ambient = field(y, nullptr, w);
    w->ambient->tooltip("altitude or barometric pressure; empty: 14.7 psi");
    y += rowStep;
    w->inletLoss = field(y, "Inlet loss psi", w);
    y += rowStep;
    w->turboEff = field(y, "Compressor eff. %", w);
    w->turboEffFromMap = new Fl_Check_Button(fieldX + 95, y, 100, 24, "from map");
    w->turboEffFromMap->callback(changed, w);
    y += rowStep;
    w->interEff = field(y, "Intercooler eff. %", w);
    y += rowStep;
    w->drop = field(y, "Intercooler loss psi", w);
    y += rowStep;
    w->turbos = field(y, "Turbos", w);
    y += rowStep;
    w->afr = field(y, "AFR, BSFC", w, fieldX, 56);
    w->bsfc = field(y, nullptr, w, fieldX + 60, 56);
    y += rowStep + 4;
    w->message = new Fl_Box(10, y, leftWidth - 20, windowHeight - y - 10);
    w->message->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    w->message->labelcolor(FL_DARK_RED);
    w->message->labelsize(13);
    inputs->end();
    inputs->resizable(nullptr);

    const int rightWidth = windowWidth - leftWidth - 20;
    w->view = new MapView(leftWidth + 10, 30, rightWidth, 440);
    w->pointer = new Fl_Box(leftWidth + 10, 472, rightWidth, 22);
    w->pointer->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    w->pointer->labelsize(13);
    w->rowsText = new Fl_Text_Buffer();
    w->rows = new Fl_Text_Display(leftWidth + 10, 496, rightWidth, 204);
    w->rows->buffer(w->rowsText);
    w->rows->textfont(FL_COURIER);
    w->rows->textsize(12);
    w->command = new Fl_Output(leftWidth + 10, 704, rightWidth, 26);
    w->command->textfont(FL_COURIER);
    w->command->textsize(12);
    w->command->tooltip("the same rows from the command line: select and copy");
    w->window->end();
    w->window->resizable(w->view);

    w->view->hovered = [w](const std::string& row) {
        w->pointer->copy_label(row.c_str());
        w->pointer->redraw();
    };
    fillForm(*w, formFromArguments(args));
    recompute(*w);
    return w;
}
