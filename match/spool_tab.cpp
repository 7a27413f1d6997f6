/*
 * Builds the tab as an FLTK group that collects its explanatory text and the form's spool fields
 * as children.
 */
#include "spool_tab.h"

#include <FL/Fl_Box.H>

Fl_Group* makeSpoolTab(int x, int y, int width, int height, FormWidgets& widgets,
                       Fl_Callback* changed, void* data) {
    Fl_Group* tab = new Fl_Group(x, y, width, height, "Spool");
    Fl_Box* about = new Fl_Box(x + 10, y + 6, width - 20, 44,
                               "Boost in time from full throttle: a step at one speed or a ramp "
                               "through the revs. Needs a turbine map and AFR.");
    about->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    about->labelsize(13);
    // Comes before end(): until then the group is FLTK's current one, which takes in widgets as
    // they are created.
    drawFields(widgets, FormTab::spool, changed, data);
    tab->end();
    return tab;
}
