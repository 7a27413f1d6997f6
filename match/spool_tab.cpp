#include "spool_tab.h"

#include "request/options.h"

#include <FL/Fl_Box.H>

#include <string>

namespace {

const int labelWidth = 190, fieldWidth = 140, rowStep = 28, fieldHeight = 24;

// "Inertia (kg m2)", "or ramp (FROM:TO:RATE)": the option's unit, else its value's name.
std::string labelOf(const SpoolField& field) {
    const OptionEntry& entry = optionEntry(field.option);
    return std::string(field.label) + " (" + (*entry.unit ? entry.unit : entry.valueName) + ")";
}

} // namespace

SpoolTab makeSpoolTab(int x, int y, int width, int height, Fl_Callback* changed, void* data) {
    SpoolTab tab{};
    tab.group = new Fl_Group(x, y, width, height, "Spool");
    int at = y + 6;
    Fl_Box* about = new Fl_Box(x + 10, at, width - 20, 44,
                               "Boost in time from full throttle: a step at one speed or a ramp "
                               "through the revs. Needs a turbine map and AFR.");
    about->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    about->labelsize(13);
    at += 50;
    for (size_t i = 0; i < spoolFieldCount; ++i) {
        Fl_Input* in = new Fl_Input(x + 10 + labelWidth, at, fieldWidth, fieldHeight);
        in->copy_label(labelOf(spoolFields[i]).c_str());
        in->tooltip(optionEntry(spoolFields[i].option).help);
        in->when(FL_WHEN_CHANGED);
        in->callback(changed, data);
        tab.inputs[i] = in;
        at += rowStep;
    }
    tab.group->end();
    return tab;
}
