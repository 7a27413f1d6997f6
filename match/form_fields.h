// brenvik-match's form as one table of fields: which options each gives, how it is
// drawn (a number with its unit choice, the engine's speeds, a curve editor, a choice of
// words, a check, a position typed or picked among a table's), its label, tooltip, tab
// and place. Reading and filling the form, the sweep's arguments, the fault marks and the
// widgets all read this table; the files opened are rows of it without a widget.
#ifndef BRENVIK_MATCH_FORM_FIELDS_H
#define BRENVIK_MATCH_FORM_FIELDS_H

#include "request/options.h"

#include <cstddef>
#include <vector>

enum class FieldKind {
    number,   // one line; a unit choice where several options give its quantity
    speeds,   // FROM, TO and STEP in three lines
    curve,    // a curve editor; a unit choice above it where several options give it
    words,    // a choice of the option's words, its default first
    flag,     // a check button, for an option without a value
    position, // typed, or one of a variable-vane table's positions
    files,    // files opened from the menu: no widget
};

enum class FormTab { engine, turbine, spool, none };

// Where a field stands in the window, in its pixels: its input, and a unit choice
// (unitWidth 0: left of the input, 56 wide).
struct FieldPlace {
    int x = 0, y = 0, width = 0;
    int unitX = 0, unitY = 0, unitWidth = 0;
};

struct FormField {
    // The field's options: its quantity's of this kind of value (a boost curve apart from
    // a power target, a step apart from a ramp).
    Quantity quantity;
    ValueKind valueKind;
    FieldKind kind;
    FormTab tab;
    const char* label;   // nullptr: none
    const char* tooltip; // nullptr: the first option's help
    FieldPlace place;
    // A number field's check for the word that asks the value elsewhere ("map": the
    // compressor's efficiency read from the map), with its label; nullptr: none.
    const char* word = nullptr;
    const char* wordLabel = nullptr;
};

// In the order the sweep's arguments give them. Fields of one quantity give one option, at
// the first's place: the first with a value, else the last.
const std::vector<FormField>& formFields();

// The field that shows the option, or formFields().size() where none does.
size_t fieldOf(Option option);

// The field's options, in the table's order; a choice's entries.
std::vector<Option> fieldOptions(const FormField& field);

#endif
