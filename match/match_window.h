// brenvik-match's window: the engine's inputs, the compressor map with the operating
// points, the rows as a table, the maps' ranking and the equivalent brenvik-sweep
// command line. The map and the table share what the window gains when it grows.
#ifndef BRENVIK_MATCH_MATCH_WINDOW_H
#define BRENVIK_MATCH_MATCH_WINDOW_H

#include "chart_pane.h"
#include "file_cache.h"
#include "form.h"
#include "form_widgets.h"
#include "logged_points/log_points.h"
#include "map_view.h"
#include "pictures/extrapolated_shade.h"
#include "pipeline/pipeline.h"
#include "rows_table.h"
#include "spool_tab.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Tile.H>

#include <string>
#include <vector>

// The least size the window takes, at which every input stays in view.
const int leastWindowWidth = 900, leastWindowHeight = 660;

struct MatchWindow {
    Fl_Double_Window* window;
    Fl_Menu_Bar* menu;
    Fl_Tabs* tabs; // the engine's inputs, the turbine's, the turbo in time's
    Fl_Group *engineTab, *turbineTab, *spoolTab;
    FormWidgets fields;  // the form's, one a field of its table
    Fl_Box* turbineMaps; // the turbine maps open
    Fl_Box* message;     // the fault in the inputs, if any
    Fl_Box* status;      // what the last file action did
    Fl_Tile* results;    // the map over the table
    ChartPane charts;    // the view of the maps, and which of them it shows
    RowsTable* table;
    Fl_Box* ranking; // how well each map fits, best first
    Fl_Output* command;

    std::vector<std::string> maps;     // the maps shown: one, or two compared
    std::string log;                   // an engine log whose points are shown, or empty
    std::vector<std::string> turbines; // turbine maps: none, or one for every map
    std::vector<GivenOption> extra;    // options the inputs do not show, kept as given
    FileCache files = diskCache();
    bool haveGood = false; // the last good inputs' results
    PreparedMatch good;    // what they asked and loaded
    MatchAnswers answers;  // their rows, ranking and spool runs
    TracedMemo traced;     // the maps' lines the runs traced, for the next key press
    std::string fault;     // the sweep's message for the inputs, empty when they are good
    std::string note;      // what the window did for the inputs (a vane taken, a map left out)
    std::string vaneNote;  // the note while the vane the window took stands
    ShadeMemo shades;      // the maps' extrapolated shades, worked out once for each frame
};

// Builds the window (hidden) with the inputs a sweep command line gives, and computes.
MatchWindow* makeMatchWindow(const std::vector<std::string>& args);

// Takes the window down with everything it owns.
void deleteMatchWindow(MatchWindow* w);

// The widgets of the field that shows the option (any of its units').
FieldWidgets& fieldWidgets(MatchWindow& w, Option option);
const FieldWidgets& fieldWidgets(const MatchWindow& w, Option option);

// Reads the inputs, computes through the sweep and shows the results; a fault is
// marked at its field and the last good results stay.
void recompute(MatchWindow& w);

MatchForm readForm(const MatchWindow& w);
void fillForm(MatchWindow& w, const MatchForm& form);

// The last good rows' whole picture, as brenvik-sweep's --svg writes it: made when it is
// saved, not at every change (the window draws its maps and lines in parts).
std::string goodPicture(const MatchWindow& w);

// Shows a fault of the inputs' or files' under the inputs.
void showFault(MatchWindow& w, const std::string& text);
// Says what the last file action did, in the status line.
void showStatus(MatchWindow& w, const std::string& text);

// The match the inputs stand for, its files read through the window's cache; its fault
// when there is one.
PreparedMatch prepareForm(MatchWindow& w);

// The equivalent brenvik-sweep arguments for the inputs as they stand.
std::vector<std::string> currentArguments(const MatchWindow& w);

#endif
