// brenvik-match's file actions and the File menu that offers them: opening maps,
// turbine maps, logs and matches, saving rows, pictures and matches.
#ifndef BRENVIK_MATCH_MATCH_FILES_H
#define BRENVIK_MATCH_MATCH_FILES_H

#include "match_window.h"

#include <string>
#include <vector>

// The File menu in the window's menu bar.
void addFileMenu(MatchWindow& w);

// Replaces (slot 0) or adds the compared (slot 1) map; a faulty map keeps the
// previous ones and says why.
bool openMap(MatchWindow& w, const std::string& path, size_t slot);

// Saves the last good rows as CSV, or the picture as SVG or PNG, by the file's ending
// in any letter case, byte for byte what brenvik-sweep writes; another ending is
// refused. False with the fault shown; on success the status line says so.
bool saveTo(MatchWindow& w, const std::string& path);

// A saved match is brenvik-sweep's command line, led by its name; a hand-written one
// may start with ours.
extern const std::vector<std::string> savedMatchPrograms;

// Saves the inputs as a match: the sweep's own command line in a text file, which
// `brenvik-sweep --options FILE` reads. False with the fault shown.
bool saveMatch(MatchWindow& w, const std::string& path);

// Balances the turbos with this turbine map (an empty path: none); a faulty map keeps
// the previous one and says why.
bool openTurbine(MatchWindow& w, const std::string& path);

// Shows an engine log's measured points (an empty path: none); a faulty log keeps the
// previous one and says why.
bool openLog(MatchWindow& w, const std::string& path);
// Saves the open log as read, every channel of it, as brenvik-sweep --log-table writes it.
bool saveLogAsRead(MatchWindow& w, const std::string& path);

// Opens a saved match into the inputs; a faulty file keeps the inputs and says why.
bool openMatch(MatchWindow& w, const std::string& path);

#endif
