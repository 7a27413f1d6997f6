// brenvik-match's file actions: opening maps, logs and matches, saving rows, pictures
// and matches, each saying in the window what it did or why not; the File menu.
#include "match_files.h"

#include "path_dialog.h"

#include "output/output.h"
#include "pictures/svg_render.h"
#include "text_and_files/files.h"
#include "text_and_files/text.h"

const std::vector<std::string> savedMatchPrograms = {"brenvik-sweep", "brenvik-match"};

namespace {

bool endsWithAnyCase(const std::string& path, const std::string& ending) {
    return path.size() >= ending.size() &&
           lowerCase(path.substr(path.size() - ending.size())) == ending;
}

// Puts the files into the window's field and computes; when the option they are given
// to is at fault, the field keeps what it held and the window says why.
template <class Files>
bool takeFiles(MatchWindow& w, Files& field, const Files& files, Option option) {
    const Files previous = field;
    field = files;
    SweepRequest request;
    MeasuredLog log;
    const OptionFault fault = requestFor(w, request, log);
    const bool refused = isFault(fault) && fault.option == optionName(option);
    if (refused)
        field = previous;
    recompute(w);
    if (refused)
        showFault(w, describe(fault));
    return !refused;
}

// File name patterns, in any letter case.
// Our CSV and digitizers' exports, and test benches' tables as they save them.
const char* const mapFiles = "*.{[Cc][Ss][Vv],[Tt][Xx][Tt],[Dd][Aa][Tt]}";
const char* const matchFiles = "*.[Bb][Rr][Ee][Nn][Vv][Ii][Kk]";
const char* const everyFile = "";

void onOpenMap(Fl_Widget*, void* data) {
    const std::string path = askPath("Open compressor map", false, mapFiles);
    if (!path.empty())
        openMap(*static_cast<MatchWindow*>(data), path, 0);
}

void onOpenSecondMap(Fl_Widget*, void* data) {
    const std::string path = askPath("Open a second map to compare", false, mapFiles);
    if (!path.empty())
        openMap(*static_cast<MatchWindow*>(data), path, 1);
}

void onOpenLog(Fl_Widget*, void* data) {
    const std::string path = askPath("Open engine log", false, everyFile);
    if (!path.empty())
        openLog(*static_cast<MatchWindow*>(data), path);
}

void onOpenTurbine(Fl_Widget*, void* data) {
    const std::string path = askPath("Open turbine map", false, mapFiles);
    if (!path.empty())
        openTurbine(*static_cast<MatchWindow*>(data), path);
}

void onCloseTurbine(Fl_Widget*, void* data) {
    openTurbine(*static_cast<MatchWindow*>(data), "");
}

void onCloseLog(Fl_Widget*, void* data) {
    openLog(*static_cast<MatchWindow*>(data), "");
}

void onCloseSecondMap(Fl_Widget*, void* data) {
    MatchWindow& w = *static_cast<MatchWindow*>(data);
    if (w.maps.size() > 1) {
        w.maps.resize(1);
        recompute(w);
    }
}

void onSave(Fl_Widget*, void* data) {
    const std::string path = askPath("Save rows (.csv) or picture (.svg, .png)", true, everyFile);
    if (!path.empty())
        saveTo(*static_cast<MatchWindow*>(data), path);
}

void onQuit(Fl_Widget*, void* data) {
    static_cast<MatchWindow*>(data)->window->hide();
}

void onSaveMatch(Fl_Widget*, void* data) {
    const std::string path = askPath("Save match", true, matchFiles);
    if (!path.empty())
        saveMatch(*static_cast<MatchWindow*>(data), path);
}

void onOpenMatch(Fl_Widget*, void* data) {
    const std::string path = askPath("Open match", false, matchFiles);
    if (!path.empty())
        openMatch(*static_cast<MatchWindow*>(data), path);
}

} // namespace

void addFileMenu(MatchWindow& w) {
    MatchWindow* const data = &w;
    w.menu->add("&File/&Open map...", FL_CTRL + 'o', onOpenMap, data);
    w.menu->add("&File/Open a &second map to compare...", 0, onOpenSecondMap, data);
    w.menu->add("&File/&Close the second map", 0, onCloseSecondMap, data, FL_MENU_DIVIDER);
    w.menu->add("&File/Open t&urbine map...", FL_CTRL + 'u', onOpenTurbine, data);
    w.menu->add("&File/Close the turbine map", 0, onCloseTurbine, data, FL_MENU_DIVIDER);
    w.menu->add("&File/Open &log...", FL_CTRL + 'l', onOpenLog, data);
    w.menu->add("&File/Close the lo&g", 0, onCloseLog, data, FL_MENU_DIVIDER);
    w.menu->add("&File/&Save rows or picture...", FL_CTRL + 's', onSave, data);
    w.menu->add("&File/Open ma&tch...", FL_CTRL + FL_SHIFT + 'o', onOpenMatch, data);
    w.menu->add("&File/Save matc&h...", FL_CTRL + FL_SHIFT + 's', onSaveMatch, data,
                FL_MENU_DIVIDER);
    w.menu->add("&File/&Quit", FL_CTRL + 'q', onQuit, data);
}

bool openMap(MatchWindow& w, const std::string& path, size_t slot) {
    std::vector<std::string> maps = w.maps;
    if (slot >= maps.size())
        maps.push_back(path);
    else
        maps[slot] = path;
    return takeFiles(w, w.maps, maps, Option::map);
}

bool openTurbine(MatchWindow& w, const std::string& path) {
    return takeFiles(w, w.turbines,
                     path.empty() ? std::vector<std::string>() : std::vector<std::string>{path},
                     Option::turbine);
}

bool openLog(MatchWindow& w, const std::string& path) {
    return takeFiles(w, w.log, path, Option::log);
}

bool saveMatch(MatchWindow& w, const std::string& path) {
    const std::string shown = quotedName(path);
    std::string why;
    if (!writeWhole(path, optionsFileText(savedMatchPrograms.front(), currentArguments(w)), why)) {
        showFault(w, shown + ": not saved: " + why);
        showStatus(w, "");
        return false;
    }
    showStatus(w, "saved match " + shown);
    return true;
}

bool openMatch(MatchWindow& w, const std::string& path) {
    const OptionsFile file = readOptionsFile(path, savedMatchPrograms);
    if (!file.error.empty()) {
        showFault(w, file.error);
        return false;
    }
    fillForm(w, formFromArguments(file.words));
    recompute(w);
    showStatus(w, "opened match " + quotedName(path));
    return true;
}

bool saveTo(MatchWindow& w, const std::string& path) {
    if (!w.haveGood) {
        showFault(w, "nothing to save: the inputs have a fault");
        return false;
    }
    const std::string shown = quotedName(path);
    std::string content;
    if (endsWithAnyCase(path, ".svg")) {
        content = goodPicture(w);
    } else if (endsWithAnyCase(path, ".png")) {
        std::string why;
        if (!svgToPng(goodPicture(w), content, why)) {
            showFault(w, shown + ": " + why);
            return false;
        }
    } else if (endsWithAnyCase(path, ".csv")) {
        content = renderCsv(w.goodTable);
    } else {
        showFault(w, shown + ": not saved; the name must end in .csv (rows), .svg or .png "
                             "(the picture)");
        return false;
    }
    std::string why;
    if (!writeWhole(path, content, why)) {
        showFault(w, shown + ": not saved: " + why);
        showStatus(w, "");
        return false;
    }
    showStatus(w, "saved " + shown);
    return true;
}
