/*
 * Turns the form's field values into sweep options and back. formFromArguments splits the words
 * into options and lets intoForm put each into the field that fieldOf finds; what a field cannot
 * take goes to `extra` as it came. formOptions walks the table the other way, gives one option for
 * each quantity with a value or required, one for each opened file, and then the extras;
 * sweepArguments flattens that list into words. Values and table rows are matched by index, so
 * `fields` must keep the length and order of formFields().
 */
#include "form.h"

#include "request/option_words.h"

#include <algorithm>

namespace {

// "85" gives one point without an rpm; "2000:80,4000:90" gives two points. A part without a colon
// among others keeps its whole text as the value, with an empty rpm.
std::vector<CurvePoint> pointsOf(const std::string& text) {
    std::vector<CurvePoint> points;
    if (text.find(':') == std::string::npos)
        return {{"", text}};
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // At the last part `comma` is npos; the count is then far too large and substr stops at
        // the end of the text.
        const std::string point = text.substr(start, comma - start);
        const size_t colon = point.find(':');
        points.push_back(colon == std::string::npos
                             ? CurvePoint{"", point}
                             : CurvePoint{point.substr(0, colon), point.substr(colon + 1)});
        if (comma == std::string::npos)
            return points;
        start = comma + 1;
    }
}

// Needs three strings. A half-filled range keeps its colons: "2000", "6000" and no step give
// "2000:6000:", so the gap reaches the request instead of turning into a single speed.
std::string speedsText(const std::vector<std::string>& s) {
    return s[1].empty() && s[2].empty() ? s[0] : s[0] + ":" + s[1] + ":" + s[2];
}

// FROM:TO:STEP into the three speed fields, or one speed into the first.
std::vector<std::string> splitSpeeds(const std::string& text) {
    // Without a colon `first + 1` wraps to 0, and the second search finds none either. A text with
    // one colon, "2000:6000", goes whole into the first field.
    const size_t first = text.find(':'), second = text.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return {text, "", ""};
    return {text.substr(0, first), text.substr(first + 1, second - first - 1),
            text.substr(second + 1)};
}

bool required(Quantity quantity) {
    for (const QuantityEntry& q : quantityTable())
        if (q.quantity == quantity)
            return q.required;
    return false;
}

// The option's text the field holds; empty for none.
std::string textOf(const FormField& field, const FieldValue& v) {
    // A checked word wins over the line's text, which stays in `v.text` unused. Flags and files
    // have no text here, so holdsValue asks their own members.
    switch (field.kind) {
    case FieldKind::number:
        return field.word && v.on ? field.word : v.text;
    case FieldKind::speeds:
        return speedsText(v.speeds);
    case FieldKind::curve:
        return curveText(v.points);
    case FieldKind::words:
    case FieldKind::position:
        return v.text;
    case FieldKind::flag:
    case FieldKind::files:
        return "";
    }
    return "";
}

bool holdsValue(const FormField& field, const FieldValue& v) {
    return field.kind == FieldKind::flag    ? v.on
           : field.kind == FieldKind::files ? !v.files.empty()
                                            : !textOf(field, v).empty();
}

// Takes the option into its field; false when no field shows it, or when the field
// already holds a value (a second one stays as given, so that the sweep names the clash),
// or when its text would not come back from the field unchanged.
bool intoForm(MatchForm& f, const OptionEntry& s, const std::string& text,
              std::vector<Quantity>& seen) {
    const size_t index = fieldOf(s.option);
    if (index == formFields().size())
        return false;
    const FormField& field = formFields()[index];
    FieldValue& v = f.fields[index];
    if (field.kind == FieldKind::files) {
        // A second log is refused and ends in `extra`; the other file fields collect as many as
        // are given.
        if (text.empty() || (s.quantity == Quantity::log && !v.files.empty()))
            return false;
        v.files.push_back(text);
        return true;
    }
    // A quantity is given once. A required one's last field, the one the form gives when
    // none holds a value, takes an empty text too.
    if (std::find(seen.begin(), seen.end(), s.quantity) != seen.end())
        return false;
    // True when no later row has this quantity. Of the two boost rows the curve is the last, so an
    // empty text can only be taken there, not by the power target.
    bool last = true;
    for (size_t j = index + 1; j < formFields().size(); ++j)
        last = last && formFields()[j].quantity != s.quantity;
    if (text.empty() && !(required(s.quantity) && last) && field.kind != FieldKind::flag)
        return false;
    switch (field.kind) {
    case FieldKind::number:
        // The word sets the check and leaves the line empty; any other text clears the check.
        v.on = field.word && text == field.word;
        v.text = v.on ? "" : text;
        break;
    case FieldKind::speeds:
        // "2000::" splits into "2000" and two empty parts, which join to "2000" only, so it is
        // refused and passed on as given.
        if (speedsText(splitSpeeds(text)) != text)
            return false; // kept as given, so that it comes back unchanged
        v.speeds = splitSpeeds(text);
        break;
    case FieldKind::curve:
        // "2000:80," would lose its last comma, since curveText drops empty points, and
        // "2000:80,90" would come back as "2000:80,:90". Both are refused.
        if (curveText(pointsOf(text)) != text)
            return false;
        v.points = pointsOf(text);
        break;
    case FieldKind::words:
    case FieldKind::position:
        v.text = text;
        break;
    case FieldKind::flag:
        v.on = true;
        break;
    case FieldKind::files:
        break;
    }
    // Reached only by an option that was taken: a refused one changes neither the field nor
    // `seen`, so it does not block a later option of the same quantity.
    v.option = s.option;
    seen.push_back(s.quantity);
    return true;
}

} // namespace

// Each row of the table needs at least one option, for front(), and `speeds` needs its three
// entries, because speedsText and the widgets index them unchecked.
MatchForm::MatchForm() {
    for (const FormField& field : formFields()) {
        FieldValue v;
        v.option = fieldOptions(field).front();
        v.speeds = {"", "", ""};
        fields.push_back(v);
    }
}

// Skips rows with both cells empty but keeps half-filled ones: an rpm of 2000 without a value
// gives "2000:". A lone value without an rpm comes out bare, without a colon.
std::string curveText(const std::vector<CurvePoint>& points) {
    std::vector<CurvePoint> given;
    for (const CurvePoint& p : points)
        if (!p.rpm.empty() || !p.value.empty())
            given.push_back(p);
    if (given.size() == 1 && given[0].rpm.empty())
        return given[0].value;
    std::string text;
    for (const CurvePoint& p : given)
        text += (text.empty() ? "" : ",") + p.rpm + ":" + p.value;
    return text;
}

std::vector<GivenOption> formOptions(const MatchForm& f) {
    std::vector<GivenOption> given;
    const std::vector<FormField>& fields = formFields();
    std::vector<Quantity> done;
    for (size_t i = 0; i < fields.size(); ++i) {
        const FormField& field = fields[i];
        if (std::find(done.begin(), done.end(), field.quantity) != done.end())
            continue;
        if (field.kind == FieldKind::files) {
            for (const std::string& file : f.fields[i].files)
                given.push_back({optionName(f.fields[i].option), file});
            continue;
        }
        // The quantity's fields give one option: the first with a value, else the last
        // (a required quantity is always given, so that an empty field says so).
        done.push_back(field.quantity);
        size_t chosen = i;
        // `chosen` moves to each row of the quantity until one holds a value. With rows 3 and 4
        // for the boost, a filled row 3 stops the search and row 4 is ignored; with both empty it
        // ends at 4.
        for (size_t j = i; j < fields.size(); ++j)
            if (fields[j].quantity == field.quantity) {
                chosen = j;
                if (holdsValue(fields[j], f.fields[j]))
                    break;
            }
        const FieldValue& v = f.fields[chosen];
        if (holdsValue(fields[chosen], v) || required(field.quantity))
            given.push_back({optionName(v.option), textOf(fields[chosen], v)});
    }
    given.insert(given.end(), f.extra.begin(), f.extra.end());
    return given;
}

std::vector<std::string> sweepArguments(const MatchForm& form) {
    std::vector<std::string> args;
    for (const GivenOption& g : formOptions(form)) {
        args.push_back(g.name);
        const OptionEntry* s = findOption(g.name);
        // An option of kind none, such as the overlay's, is its name alone; an extra word after it
        // would be read as something else. A name not in the option table keeps its text.
        if (!s || s->kind != ValueKind::none)
            args.push_back(g.text);
    }
    return args;
}

MatchForm formFromArguments(const std::vector<std::string>& args) {
    MatchForm f;
    std::vector<Quantity> seen;
    for (const GivenOption& g : readOptionWords(args).given) {
        const OptionEntry* s = findOption(g.name);
        if (!s || !intoForm(f, *s, g.text, seen))
            f.extra.push_back(g);
    }
    return f;
}

std::string choiceLabels(const std::vector<Option>& choices) {
    std::string labels;
    for (Option o : choices) {
        const OptionEntry& s = optionEntry(o);
        // An option without a unit is labelled by its name less the first two characters.
        std::string label = *s.unit ? s.unit : s.name + 2;
        labels += (labels.empty() ? "" : "|") + label;
    }
    return labels;
}

// Gives at least one word, even for a name without a bar, so callers may take the first.
std::vector<std::string> wordsOf(Option option) {
    std::vector<std::string> words;
    const std::string names = optionEntry(option).valueName;
    for (size_t start = 0;;) {
        const size_t bar = names.find('|', start);
        words.push_back(names.substr(start, bar - start));
        if (bar == std::string::npos)
            return words;
        start = bar + 1;
    }
}
