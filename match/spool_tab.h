// The Spool tab: the turbo in time, a full-throttle step at one engine speed or a pull
// through the revs, and the rotor and volumes it runs with; one field an option.
#ifndef BRENVIK_MATCH_SPOOL_TAB_H
#define BRENVIK_MATCH_SPOOL_TAB_H

#include "form.h"

#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>

#include <array>

struct SpoolTab {
    Fl_Group* group;
    std::array<Fl_Input*, spoolFieldCount> inputs; // as spoolFields lists them
};

// The tab in the tabs being built, its fields telling `changed` (with `data`) at every key.
SpoolTab makeSpoolTab(int x, int y, int width, int height, Fl_Callback* changed, void* data);

#endif
