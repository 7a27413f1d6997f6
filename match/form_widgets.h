// The form's widgets, drawn from its table of fields: each field as its kind draws it,
// read into the form, filled from it, and marked where a fault names its option.
#ifndef BRENVIK_MATCH_FORM_WIDGETS_H
#define BRENVIK_MATCH_FORM_WIDGETS_H

#include "curve_editor.h"
#include "form.h"
#include "request/sweep_request.h"

#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>

#include <vector>

// A field's widgets; those its kind does not draw stay null.
struct FieldWidgets {
    Fl_Choice* unit = nullptr;       // where several options give the field
    std::vector<Fl_Input*> inputs;   // a number's one, the speeds' three
    Fl_Check_Button* word = nullptr; // a number's word ("from map")
    CurveEditor* curve = nullptr;
    Fl_Choice* words = nullptr;
    Fl_Check_Button* flag = nullptr;
    Fl_Input_Choice* position = nullptr;
};

// One a field of formFields(), in its order.
using FormWidgets = std::vector<FieldWidgets>;

// Draws one tab's fields into the group being built, in reading order (which Tab
// follows); every change tells `changed` with `data`.
void drawFields(FormWidgets& widgets, FormTab tab, Fl_Callback* changed, void* data);

// The form as the widgets hold it; the files and the options no field shows are the
// caller's.
MatchForm readFields(const FormWidgets& widgets);
// Shows the form's fields in the widgets.
void fillFields(FormWidgets& widgets, const MatchForm& form);

// Tints the fields of the option at fault, or clears every tint when there is none; only
// a field whose tint comes or goes is drawn again.
void markFields(FormWidgets& widgets, const OptionFault& fault);

#endif
