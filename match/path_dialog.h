// A file dialog whose path is a plain text field: a path typed key by key, "/"
// included, stays as typed. The folder's files are listed below it; a click takes a
// name, a double click opens a folder or takes a file.
#ifndef BRENVIK_MATCH_PATH_DIALOG_H
#define BRENVIK_MATCH_PATH_DIALOG_H

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>

#include <string>

struct PathDialog {
    Fl_Double_Window* window;
    Fl_Input* path;
    Fl_File_Browser* files;
    Fl_Box* message; // why the path was not taken
    Fl_Return_Button* ok;
    Fl_Button* cancel;
    bool saving = false;
    std::string folder;    // the folder listed, ending in "/"
    std::string filter;    // such as "*.{csv,CSV}"; empty: every file
    std::string chosen;    // the path taken, empty until OK takes one
    bool finished = false; // OK took a path, or the dialog was cancelled
};

// Builds the dialog (hidden), listing the folder.
PathDialog* makePathDialog(const std::string& title, bool saving, const std::string& folder,
                           const std::string& filter);
void deletePathDialog(PathDialog* d);

// What OK does: a folder is listed; a file to open must exist; a file to save over
// is asked about. True when the path is taken.
bool acceptPath(PathDialog& d);

// Shows the dialog until a path is taken or it is cancelled; the path, or empty.
std::string askPath(const std::string& title, bool saving, const std::string& filter);

#endif
