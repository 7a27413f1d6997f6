#include "selection_reader.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <X11/Xatom.h>
#include <algorithm>
#include <chrono>
#include <climits>
#include <poll.h>

namespace {

const size_t keptBytes = 4u << 20;
const auto answerTime = std::chrono::seconds(3);

using Clock = std::chrono::steady_clock;

// A window of our own that receives the text, unseen and unknown to the toolkit.
Window receiver() {
    static Window window = 0;
    if (!window) {
        window =
            XCreateSimpleWindow(fl_display, RootWindow(fl_display, fl_screen), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(fl_display, window, PropertyChangeMask);
    }
    return window;
}

// Waits for the next event of the type on our window, taking it out of the queue
// before the toolkit sees it.
bool waitFor(Window window, int type, Clock::time_point deadline, XEvent& event) {
    for (;;) {
        if (XCheckTypedWindowEvent(fl_display, window, type, &event))
            return true;
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return false;
        XFlush(fl_display);
        pollfd connection = {ConnectionNumber(fl_display), POLLIN, 0};
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
        poll(&connection, 1, static_cast<int>(ms) + 1);
        XEventsQueued(fl_display, QueuedAfterReading);
    }
}

// Reads and deletes the property; returns its type and appends its bytes.
Atom takeProperty(Window window, Atom property, std::string& bytes) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(fl_display, window, property, 0, LONG_MAX / 4, True, AnyPropertyType,
                           &type, &format, &items, &after, &data) != Success)
        return None;
    const size_t length = items * static_cast<size_t>(format / 8);
    if (data && bytes.size() < keptBytes)
        bytes.append(reinterpret_cast<const char*>(data),
                     std::min(length, keptBytes - bytes.size()));
    if (data)
        XFree(data);
    return type;
}

} // namespace

SelectionRead readSelection(bool clipboard, std::string& bytes) {
    bytes.clear();
    const Atom selection = clipboard ? XInternAtom(fl_display, "CLIPBOARD", False) : XA_PRIMARY;
    const Window owner = XGetSelectionOwner(fl_display, selection);
    if (owner == None)
        return SelectionRead::unavailable;
    if (fl_find(owner))
        return SelectionRead::ownedHere;
    const Window window = receiver();
    const Atom property = XInternAtom(fl_display, "BRENVIK_PASTE", False);
    const Atom utf8 = XInternAtom(fl_display, "UTF8_STRING", False);
    const Atom incremental = XInternAtom(fl_display, "INCR", False);
    XDeleteProperty(fl_display, window, property);
    XConvertSelection(fl_display, selection, utf8, property, window, fl_event_time);

    XEvent event;
    Clock::time_point deadline = Clock::now() + answerTime;
    if (!waitFor(window, SelectionNotify, deadline, event) || event.xselection.property == None)
        return SelectionRead::unavailable;
    // The owner stored the property before it answered: forget the notice of that, so
    // that only pieces stored from now on count.
    while (XCheckTypedWindowEvent(fl_display, window, PropertyNotify, &event)) {
    }
    std::string first;
    if (takeProperty(window, property, first) != incremental) {
        bytes = first;
        return SelectionRead::received;
    }
    // Incremental: deleting the property asked for the first piece; each new value is
    // the next one, until an empty piece ends the text.
    for (;;) {
        deadline = Clock::now() + answerTime;
        do {
            if (!waitFor(window, PropertyNotify, deadline, event))
                return SelectionRead::unavailable;
        } while (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue);
        const size_t before = bytes.size();
        std::string piece;
        takeProperty(window, property, piece);
        if (piece.empty())
            return SelectionRead::received;
        if (before < keptBytes)
            bytes.append(piece, 0, std::min(piece.size(), keptBytes - before));
    }
}
