// brenvik-match's file actions: opening maps, logs and matches, saving rows, pictures
// and matches, each saying in the window what it did or why not; the File menu.
#include "match_files.h"

#include "path_dialog.h"

#include "output/log_output.h"
#include "output/output.h"
#include "pictures/svg_render.h"
#include "request/options_file.h"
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
    const OptionFault fault = prepareForm(w).fault;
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

// What a File menu entry does with the path asked for (none where `ask` is null).
using FileAction = bool (*)(MatchWindow&, const std::string&);

bool openFirstMap(MatchWindow& w, const std::string& path) {
    return openMap(w, path, 0);
}

bool openSecondMap(MatchWindow& w, const std::string& path) {
    return openMap(w, path, 1);
}

bool closeSecondMap(MatchWindow& w, const std::string&) {
    if (w.maps.size() > 1) {
        w.maps.resize(1);
        recompute(w);
    }
    return true;
}

bool quit(MatchWindow& w, const std::string&) {
    w.window->hide();
    return true;
}

// The File menu, one entry a line: its label, key, the title of the path it asks for and
// whether it saves, the files it offers, what it does.
struct FileMenuEntry {
    const char* label;
    int key;
    const char* ask;
    bool saving;
    const char* files;
    FileAction action;
    int flags;
};

const FileMenuEntry fileMenu[] = {
    {"&File/&Open map...", FL_CTRL + 'o', "Open compressor map", false, mapFiles, openFirstMap, 0},
    {"&File/Open a &second map to compare...", 0, "Open a second map to compare", false, mapFiles,
     openSecondMap, 0},
    {"&File/&Close the second map", 0, nullptr, false, "", closeSecondMap, FL_MENU_DIVIDER},
    {"&File/Open t&urbine map...", FL_CTRL + 'u', "Open turbine map", false, mapFiles, openTurbine,
     0},
    {"&File/Close the turbine map", 0, nullptr, false, "", openTurbine, FL_MENU_DIVIDER},
    {"&File/Open &log...", FL_CTRL + 'l', "Open engine log", false, everyFile, openLog, 0},
    {"&File/Close the lo&g", 0, nullptr, false, "", openLog, 0},
    {"&File/Save the log as &read...", 0, "Save the log as read (.csv)", true, everyFile,
     saveLogAsRead, FL_MENU_DIVIDER},
    {"&File/&Save rows or picture...", FL_CTRL + 's', "Save rows (.csv) or picture (.svg, .png)",
     true, everyFile, saveTo, 0},
    {"&File/Open ma&tch...", FL_CTRL + FL_SHIFT + 'o', "Open match", false, matchFiles, openMatch,
     0},
    {"&File/Save matc&h...", FL_CTRL + FL_SHIFT + 's', "Save match", true, matchFiles, saveMatch,
     FL_MENU_DIVIDER},
    {"&File/&Quit", FL_CTRL + 'q', nullptr, false, "", quit, 0},
};

// An entry chosen: the window is the menu bar's; an entry that asks for a path does
// nothing when none is given.
void onFileMenu(Fl_Widget* menu, void* data) {
    const FileMenuEntry& entry = *static_cast<const FileMenuEntry*>(data);
    MatchWindow& w = *static_cast<MatchWindow*>(menu->user_data());
    const std::string path = entry.ask ? askPath(entry.ask, entry.saving, entry.files) : "";
    if (!entry.ask || !path.empty())
        entry.action(w, path);
}

} // namespace

void addFileMenu(MatchWindow& w) {
    w.menu->user_data(&w);
    for (const FileMenuEntry& entry : fileMenu)
        w.menu->add(entry.label, entry.key, onFileMenu, const_cast<FileMenuEntry*>(&entry),
                    entry.flags);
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
    const std::string why =
        writeWhole(path, optionsFileText(savedMatchPrograms.front(), currentArguments(w)));
    if (!why.empty()) {
        showFault(w, shown + ": not saved: " + why);
        showStatus(w, "");
        return false;
    }
    showStatus(w, "saved match " + shown);
    return true;
}

bool openMatch(MatchWindow& w, const std::string& path) {
    const OptionsFile file = readOptionsFile(path, savedMatchPrograms);
    if (!file.fault.empty()) {
        showFault(w, file.fault);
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
        const std::string why = svgToPng(goodPicture(w), content);
        if (!why.empty()) {
            showFault(w, shown + ": " + why);
            return false;
        }
    } else if (endsWithAnyCase(path, ".csv")) {
        content = renderCsv(w.answers.table);
    } else {
        showFault(w, shown + ": not saved; the name must end in .csv (rows), .svg or .png "
                             "(the picture)");
        return false;
    }
    const std::string why = writeWhole(path, content);
    if (!why.empty()) {
        showFault(w, shown + ": not saved: " + why);
        showStatus(w, "");
        return false;
    }
    showStatus(w, "saved " + shown);
    return true;
}

bool saveLogAsRead(MatchWindow& w, const std::string& path) {
    const std::string log = w.haveGood ? w.good.asked.log.path : "";
    if (log.empty()) {
        showFault(w, "no log to save: open one first (File, Open log)");
        return false;
    }
    const LogTable table = logAsRead(log);
    if (!table.fault.empty()) {
        showFault(w, std::string(optionName(Option::log)) + ": " + table.fault);
        return false;
    }
    const std::string shown = quotedName(path);
    const std::string why = writeWhole(path, logAsReadCsv(table));
    if (!why.empty()) {
        showFault(w, shown + ": not saved: " + why);
        return false;
    }
    showStatus(w, "saved the log as read " + shown);
    return true;
}
