// brenvik-match's file actions: opening maps, logs and matches, saving rows, pictures
// and matches, each saying in the window what it did or why not.
#include "match_window.h"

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

} // namespace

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
