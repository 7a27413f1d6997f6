/*
 * Asks the user for one path in a modal window and returns it, or an empty string on cancel.
 * askPath builds the dialog and runs the FLTK event loop until a callback sets finished or the
 * window is gone. Typing, clicking and OK all work on the same folder field, which must end in "/"
 * because names are appended to it directly. OK and a double click both go through acceptPath, the
 * one place that fills chosen.
 */
#include "path_dialog.h"

#include "literal_label.h"

#include "text_and_files/text.h"

#include <FL/Fl.H>
#include <FL/filename.H>
#include <FL/fl_ask.H>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

const int dialogWidth = 560, dialogHeight = 420;

// An empty folder becomes "/", "/maps" becomes "/maps/", and "/maps/" stays as it is.
std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string currentFolder() {
    char buffer[4096];
    return withSlash(getcwd(buffer, sizeof buffer) ? buffer : "/");
}

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be examined
// does not.
bool isFolder(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// The path typed, read from the listed folder when it is not absolute.
std::string fullPath(const PathDialog& d, const std::string& typed) {
    return !typed.empty() && typed[0] == '/' ? typed : d.folder + typed;
}

void list(PathDialog& d, const std::string& folder) {
    d.folder = withSlash(folder);
    d.files->load(d.folder.c_str());
}

void say(PathDialog& d, const std::string& text) {
    showLiterally(d.message, text);
}

// Typing follows the folder the path names, without touching the text typed.
void onTyped(Fl_Widget*, void* data) {
    PathDialog& d = *static_cast<PathDialog*>(data);
    const std::string typed = d.path->value();
    // Only the text up to the last slash names a folder: "/data/maps/gt" gives "/data/maps/".
    const size_t slash = typed.rfind('/');
    if (slash == std::string::npos)
        return;
    const std::string folder = withSlash(fullPath(d, typed.substr(0, slash + 1)));
    // A half-typed folder name keeps the last listing, and further letters of a file name do not
    // read the same folder again.
    if (folder != d.folder && isFolder(folder)) {
        d.folder = folder;
        d.files->load(folder.c_str());
    }
    say(d, "");
}

void onFile(Fl_Widget*, void* data) {
    PathDialog& d = *static_cast<PathDialog*>(data);
    // Browser lines count from 1; 0 means that no line is selected.
    const int line = d.files->value();
    if (line <= 0)
        return;
    const std::string name = d.files->text(line);
    d.path->value((d.folder + name).c_str());
    if (Fl::event_clicks()) { // a double click: into a folder, or take the file
        // The count is reset because acceptPath may list another folder under the pointer, where
        // the next click must not pass for a double one.
        Fl::event_clicks(0);
        acceptPath(d);
    }
}

void onOk(Fl_Widget*, void* data) {
    acceptPath(*static_cast<PathDialog*>(data));
}

void onCancel(Fl_Widget*, void* data) {
    PathDialog& d = *static_cast<PathDialog*>(data);
    // An empty choice is how askPath's caller learns of a cancel.
    d.chosen.clear();
    d.finished = true;
    d.window->hide();
}

} // namespace

PathDialog* makePathDialog(const std::string& title, bool saving, const std::string& folder,
                           const std::string& filter) {
    PathDialog* d = new PathDialog();
    d->saving = saving;
    d->filter = filter;
    // Widgets made from here until end() become the window's children, so deleting the window
    // deletes them too.
    d->window = new Fl_Double_Window(dialogWidth, dialogHeight);
    d->window->copy_label(title.c_str());
    d->path = new Fl_Input(60, 10, dialogWidth - 70, 26, "Path");
    d->path->when(FL_WHEN_CHANGED);
    d->path->callback(onTyped, d);
    d->files = new Fl_File_Browser(10, 46, dialogWidth - 20, dialogHeight - 126);
    d->files->type(FL_HOLD_BROWSER);
    d->files->callback(onFile, d);
    // The browser keeps the pattern's pointer: the dialog's own copy outlives it.
    d->files->filter(d->filter.empty() ? "*" : d->filter.c_str());
    d->message = new Fl_Box(10, dialogHeight - 74, dialogWidth - 20, 24);
    d->message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    d->message->labelcolor(FL_DARK_RED);
    d->ok = new Fl_Return_Button(dialogWidth - 200, dialogHeight - 40, 90, 28,
                                 saving ? "Save" : "Open");
    d->ok->callback(onOk, d);
    d->cancel = new Fl_Button(dialogWidth - 100, dialogHeight - 40, 90, 28, "Cancel");
    d->cancel->shortcut(FL_Escape);
    d->cancel->callback(onCancel, d);
    d->window->end();
    d->window->resizable(d->files);
    d->window->callback(onCancel, d); // the window's close box cancels
    d->window->set_modal();
    // Listing comes first, since it sets d->folder, which the path field then shows.
    list(*d, folder.empty() ? currentFolder() : folder);
    d->path->value(d->folder.c_str());
    return d;
}

void deletePathDialog(PathDialog* d) {
    d->window->hide();
    delete d->window;
    delete d;
}

bool acceptPath(PathDialog& d) {
    const std::string typed = d.path->value();
    if (typed.empty())
        return false;
    const std::string path = fullPath(d, typed);
    if (isFolder(path)) {
        list(d, path);
        d.path->value(d.folder.c_str());
        say(d, "");
        return false;
    }
    struct stat s;
    // A failed stat counts as a missing file: opening reports the reason, saving takes the path
    // without asking.
    const bool exists = stat(path.c_str(), &s) == 0;
    if (!d.saving && !exists) {
        say(d, quotedName(path) + ": " + systemReason(errno));
        return false;
    }
    // fl_choice returns 1 for its second button, "Save over it"; any other answer leaves the
    // dialog open.
    if (d.saving && exists &&
        fl_choice("%s exists. Save over it?", "Cancel", "Save over it", nullptr,
                  quotedName(path).c_str()) != 1)
        return false;
    d.chosen = path;
    d.finished = true;
    d.window->hide();
    return true;
}

std::string askPath(const std::string& title, bool saving, const std::string& filter) {
    static std::string lastFolder; // the next dialog opens where the last one ended
    PathDialog* d = makePathDialog(title, saving, lastFolder, filter);
    d->window->show();
    Fl::focus(d->path);
    d->path->position(d->path->size());
    // The shown() test ends the loop even if the window was hidden without finished being set.
    while (!d->finished && d->window->shown())
        Fl::wait();
    // Both strings are copied out before the dialog that owns them is deleted; the folder is
    // remembered after a cancel too.
    const std::string chosen = d->chosen;
    lastFolder = d->folder;
    deletePathDialog(d);
    return chosen;
}
