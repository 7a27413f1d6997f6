// The Spool tab: the turbo in time, a full-throttle step at one engine speed or a pull
// through the revs, and the rotor and volumes it runs with; its fields are the form's.
#ifndef BRENVIK_MATCH_SPOOL_TAB_H
#define BRENVIK_MATCH_SPOOL_TAB_H

#include "form_widgets.h"

#include <FL/Fl_Group.H>

// The tab in the tabs being built, its fields telling `changed` (with `data`) at every key.
Fl_Group* makeSpoolTab(int x, int y, int width, int height, FormWidgets& widgets,
                       Fl_Callback* changed, void* data);

#endif
