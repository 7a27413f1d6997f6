// brenvik-match's inputs as the user types them, and the sweep options they stand
// for: the window computes through the library's request, so its numbers, its
// messages and its files are the sweep's. Every field is a row of the form's table
// (form_fields.h); options are named through the option table.
#ifndef BRENVIK_MATCH_FORM_H
#define BRENVIK_MATCH_FORM_H

#include "form_fields.h"
#include "request/options.h"
#include "request/sweep_request.h"

#include <string>
#include <vector>

struct CurvePoint {
    std::string rpm; // empty in a single point: the same value at every speed
    std::string value;
};

// One field's value as the form holds it; what a field's kind does not use stays empty.
struct FieldValue {
    Option option;                   // the unit chosen, or the field's only option
    std::string text;                // a line, a word chosen, a position
    std::vector<std::string> speeds; // FROM, TO and STEP
    std::vector<CurvePoint> points;  // a curve
    bool on = false;                 // a flag, or a number field's word
    std::vector<std::string> files;  // files opened
};

struct MatchForm {
    std::vector<FieldValue> fields; // as formFields() lists them
    std::vector<GivenOption> extra; // other options, passed on as they came

    MatchForm(); // every field empty, at its first option
    FieldValue& operator[](Option option) { return fields[fieldOf(option)]; }
    const FieldValue& operator[](Option option) const { return fields[fieldOf(option)]; }
};

// The options the form gives, in the order of the form's table.
std::vector<GivenOption> formOptions(const MatchForm& form);

// The same as command-line arguments, without the program name.
std::vector<std::string> sweepArguments(const MatchForm& form);

// The form a sweep command line fills; what it does not show goes to `extra`.
MatchForm formFromArguments(const std::vector<std::string>& args);

// The curve's text: "X" or "RPM:X,RPM:X".
std::string curveText(const std::vector<CurvePoint>& points);

// The choice's labels of a field's options, by unit: "cc|ci|cf", for a menu.
std::string choiceLabels(const std::vector<Option>& choices);

// The words a choice option takes, the default first: "us", "metric".
std::vector<std::string> wordsOf(Option option);

#endif
