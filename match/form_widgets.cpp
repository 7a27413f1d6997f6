/*
 * Builds FLTK widgets from the table that formFields() returns and carries values between them and
 * a MatchForm. An index stands for the same field in the table, in the widget list and in the
 * form's values, so a value finds its widget by position alone. drawFields comes first, once for
 * each tab wanted. Reading, filling and marking then go by which pointers of a slot are set, not
 * by the field's kind; only the speeds, with their three inputs, are told apart by kind.
 */
#include "form_widgets.h"

#include "colour.h"
#include "on_screen_choice.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace {

const int lineHeight = 24;
// A number's unit choice stands left of it; a number's word check right of it.
const int unitGap = 60, unitWidth = 56, wordGap = 95, wordWidth = 100;
// The speeds' three lines stand this far apart.
const int speedsGap = 60;

// FLTK keeps the label's pointer, not a copy, so the text must outlive the input. FL_WHEN_CHANGED
// runs the callback at each edit; by default an input would wait until it loses the focus.
Fl_Input* lineInput(int x, int y, int width, const char* label, Fl_Callback* changed, void* data) {
    Fl_Input* in = new Fl_Input(x, y, width, lineHeight, label);
    in->when(FL_WHEN_CHANGED);
    in->callback(changed, data);
    return in;
}

// "Inertia (kg m2)", "or ramp (FROM:TO:RATE)": a spool field's label names its option's
// unit, else its value's name.
std::string spoolLabel(const FormField& field) {
    // front() needs a field with at least one option, here and in the functions below.
    const OptionEntry& entry = optionEntry(fieldOptions(field).front());
    return std::string(field.label) + " (" + (*entry.unit ? entry.unit : entry.valueName) + ")";
}

// Fills one field's slot. Widgets made with new join the FLTK group open at that moment, and that
// group deletes them; the slot only borrows the pointers.
void drawField(FieldWidgets& w, const FormField& field, Fl_Callback* changed, void* data) {
    const FieldPlace& at = field.place;
    const std::vector<Option> options = fieldOptions(field);
    // Stored by FLTK as a bare pointer, so it has to point into lasting text, not into a string
    // made here.
    const char* tooltip = field.tooltip ? field.tooltip : optionEntry(options.front()).help;
    // Where several options give the field, the unit choice names it; else the input does.
    const bool withUnit = options.size() > 1 && field.kind != FieldKind::words;
    const char* label = field.label;
    if (withUnit) {
        // A place without a unit width of its own gets the standard spot: for an input at x 200
        // the choice runs from 140 to 196, leaving 4 pixels between them.
        const int x = at.unitWidth ? at.unitX : at.x - unitGap;
        const int y = at.unitWidth ? at.unitY : at.y;
        w.unit = new OnScreenChoice(x, y, at.unitWidth ? at.unitWidth : unitWidth, lineHeight,
                                    field.kind == FieldKind::curve ? nullptr : label);
        // readFields takes the chosen entry's index as an index into the field's options, so the
        // labels must come in the options' order.
        w.unit->add(choiceLabels(options).c_str());
        w.unit->value(0);
        w.unit->callback(changed, data);
        // The label now stands at the unit choice; cleared, it is not shown a second time at the
        // input. A curve keeps it for its editor, and its choice got none.
        if (field.kind != FieldKind::curve)
            label = nullptr;
    }
    switch (field.kind) {
    case FieldKind::number:
        w.inputs = {lineInput(at.x, at.y, at.width, label, changed, data)};
        // copy_label, because the string made here is gone when the statement ends.
        if (field.tab == FormTab::spool && !withUnit) // else the unit choice says it
            w.inputs[0]->copy_label(spoolLabel(field).c_str());
        w.inputs[0]->tooltip(tooltip);
        if (field.word) {
            w.word =
                new Fl_Check_Button(at.x + wordGap, at.y, wordWidth, lineHeight, field.wordLabel);
            w.word->callback(changed, data);
        }
        break;
    case FieldKind::speeds:
        // All three inputs are made together, since reading and filling index them without asking.
        // From x 100 they stand at 100, 160 and 220.
        for (int part = 0; part < 3; ++part)
            w.inputs.push_back(lineInput(at.x + part * speedsGap, at.y, at.width,
                                         part == 0 ? label : nullptr, changed, data));
        w.inputs[0]->tooltip(tooltip);
        break;
    case FieldKind::curve:
        w.curve = new CurveEditor(at.x, at.y, at.width, label, changed, data);
        w.curve->tooltip(tooltip);
        break;
    case FieldKind::words:
        w.words = new OnScreenChoice(at.x, at.y, at.width, lineHeight, label);
        for (const std::string& word : wordsOf(options.front()))
            w.words->add(word.c_str());
        w.words->value(0);
        w.words->tooltip(tooltip);
        w.words->callback(changed, data);
        break;
    case FieldKind::flag:
        w.flag = new Fl_Check_Button(at.x, at.y, at.width, lineHeight, label);
        w.flag->tooltip(tooltip);
        w.flag->callback(changed, data);
        break;
    case FieldKind::position:
        w.position = new Fl_Input_Choice(at.x, at.y, at.width, lineHeight, label);
        w.position->when(FL_WHEN_CHANGED);
        w.position->callback(changed, data);
        w.position->tooltip(tooltip);
        break;
    case FieldKind::files:
        break;
    }
}

int indexOf(const std::vector<Option>& choices, Option option) {
    // An option not among the choices gives 0, the first entry, as readFields falls back to the
    // first option.
    const auto at = std::find(choices.begin(), choices.end(), option);
    return at == choices.end() ? 0 : int(at - choices.begin());
}

// The input widgets a fault tints.
std::vector<Fl_Input*> tinted(const FieldWidgets& w) {
    std::vector<Fl_Input*> out = w.inputs;
    // Fl_Input_Choice is a group of a text input and a menu; the tint goes on the input inside it.
    if (w.position)
        out.push_back(w.position->input());
    return out;
}

} // namespace

void drawFields(FormWidgets& widgets, FormTab tab, Fl_Callback* changed, void* data) {
    const std::vector<FormField>& fields = formFields();
    // Sized for the fields of every tab, though one call fills only its own tab's slots. A later
    // call for another tab finds the size right and leaves the slots already filled as they are.
    widgets.resize(fields.size());
    // Created in reading order, which is also the order Tab follows.
    std::vector<size_t> order(fields.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, not fields, so that widgets[i] still belongs to fields[i]. Upper rows come
    // first, then left to right: a field at x 300, y 40 is made before one at x 20, y 70.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const FieldPlace &pa = fields[a].place, &pb = fields[b].place;
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
    for (size_t i : order)
        if (fields[i].tab == tab)
            drawField(widgets[i], fields[i], changed, data);
}

MatchForm readFields(const FormWidgets& widgets) {
    MatchForm f;
    const std::vector<FormField>& fields = formFields();
    // Bounded by both lists: with no widgets drawn yet, the form comes back with its default
    // values.
    for (size_t i = 0; i < fields.size() && i < widgets.size(); ++i) {
        const FieldWidgets& w = widgets[i];
        FieldValue& v = f.fields[i];
        const std::vector<Option> options = fieldOptions(fields[i]);
        if (w.unit) {
            const int chosen = w.unit->value();
            v.option = chosen >= 0 && size_t(chosen) < options.size() ? options[size_t(chosen)]
                                                                      : options.front();
        }
        // The three inputs exist only once the tab of the speeds has been drawn, so that has to
        // happen before reading or filling.
        if (fields[i].kind == FieldKind::speeds)
            for (size_t part = 0; part < 3; ++part)
                v.speeds[part] = w.inputs[part]->value();
        else if (!w.inputs.empty())
            v.text = w.inputs[0]->value();
        if (w.word)
            v.on = w.word->value() != 0;
        if (w.curve)
            v.points = w.curve->points();
        if (w.words) {
            const std::vector<std::string> words = wordsOf(options.front());
            // This i is the menu's index and hides the field's index until the block ends.
            const int i = w.words->value();
            v.text = i > 0 && size_t(i) < words.size() ? words[size_t(i)] : ""; // "": the default
        }
        if (w.flag)
            v.on = w.flag->value() != 0;
        if (w.position)
            v.text = w.position->value();
    }
    return f;
}

// The reverse of readFields. Setting a value on an FLTK widget does not run its callback, so
// filling these does not report each one as a change by the user.
void fillFields(FormWidgets& widgets, const MatchForm& f) {
    const std::vector<FormField>& fields = formFields();
    for (size_t i = 0; i < fields.size() && i < widgets.size(); ++i) {
        FieldWidgets& w = widgets[i];
        const FieldValue& v = f.fields[i];
        const std::vector<Option> options = fieldOptions(fields[i]);
        if (w.unit)
            w.unit->value(indexOf(options, v.option));
        if (fields[i].kind == FieldKind::speeds)
            for (size_t part = 0; part < 3; ++part)
                w.inputs[part]->value(v.speeds[part].c_str());
        else if (!w.inputs.empty())
            w.inputs[0]->value(v.text.c_str());
        if (w.word)
            w.word->value(v.on ? 1 : 0);
        if (w.curve)
            w.curve->setPoints(v.points);
        if (w.words) {
            const std::vector<std::string> words = wordsOf(options.front());
            // readFields stores entry 0 as an empty text. A text not found among the words selects
            // entry 0 again, so the default survives the round trip.
            const auto at = std::find(words.begin(), words.end(), v.text);
            w.words->value(at == words.end() ? 0 : int(at - words.begin()));
        }
        if (w.flag)
            w.flag->value(v.on ? 1 : 0);
        if (w.position)
            w.position->value(v.text.c_str());
    }
}

void markFields(FormWidgets& widgets, const OptionFault& fault) {
    const OptionEntry* s = isFault(fault) ? findOption(fault.option) : nullptr;
    const std::vector<FormField>& fields = formFields();
    for (size_t i = 0; i < fields.size() && i < widgets.size(); ++i) {
        // Compared by quantity and kind of value, not by the option itself, so a fault in one
        // option marks the field that gives the same quantity through another. Without a fault s
        // is null, bad is false everywhere and the tints go.
        const bool bad = s && s->quantity == fields[i].quantity && s->kind == fields[i].valueKind;
        for (Fl_Input* in : tinted(widgets[i]))
            markField(in, bad);
        if (widgets[i].curve)
            widgets[i].curve->mark(bad);
    }
}
