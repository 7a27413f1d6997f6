/*
 * Edits a curve as rows of two text fields, an rpm and a value. All mostRows rows are made once
 * and merely shown or hidden; shown_ says how many count, and showRows is where it changes,
 * together with the buttons. Typing and removing a row call the owner's changed_ callback, while
 * setPoints and addRow do not.
 */
#include "curve_editor.h"

#include "colour.h"

#include <FL/Fl_Box.H>

namespace {
const int rpmWidth = 68, valueWidth = 68, gap = 4;
const int inset = 2; // the list's frame
} // namespace

// Widgets made between the Fl_Group constructor and end() become the group's children, which it
// deletes with itself.
CurveEditor::CurveEditor(int x, int y, int w, const char* label, Fl_Callback* changed, void* data)
    : Fl_Group(x, y, w, rowHeight * (mostRows + 1) + 2, label), changed_(changed), data_(data) {
    align(FL_ALIGN_TOP_LEFT);
    // The rows lie in a sunken list, so the room for more points reads as a list's.
    Fl_Box* list = new Fl_Box(FL_DOWN_BOX, x, y, rpmWidth + valueWidth + gap + 2 * inset,
                              rowHeight * mostRows + 2 * inset, nullptr);
    list->color(FL_LIGHT2);
    // Moves the origin inside the frame; the rows and buttons below are placed from there.
    x += inset, y += inset;
    for (int i = 0; i < mostRows; ++i) {
        rpm_[i] = new Fl_Input(x, y + i * rowHeight, rpmWidth, rowHeight - 2);
        value_[i] = new Fl_Input(x + rpmWidth + gap, y + i * rowHeight, valueWidth, rowHeight - 2);
        for (Fl_Input* in : {rpm_[i], value_[i]}) {
            // Calls back at each edit, not only on Enter or on leaving the field. The widget
            // passed is then the input, but removeRow passes the editor.
            in->when(FL_WHEN_CHANGED);
            in->callback(changed_, data_);
        }
        rpm_[i]->tooltip("engine speed, rpm (empty with one row: the same at every speed)");
    }
    add_ = new Fl_Button(x + rpmWidth + valueWidth + 2 * gap + inset, y, 24, rowHeight - 2, "+");
    add_->tooltip("add a row");
    add_->callback(onAdd, this);
    remove_ = new Fl_Button(x + rpmWidth + valueWidth + 2 * gap + inset, y + rowHeight, 24,
                            rowHeight - 2, "-");
    remove_->tooltip("remove the last row");
    remove_->callback(onRemove, this);
    end();
    // The children keep their sizes when the group is resized.
    resizable(nullptr);
    showRows(1);
}

// The text as typed, unchecked, with empty fields kept; hidden rows are left out.
std::vector<CurvePoint> CurveEditor::points() const {
    std::vector<CurvePoint> out;
    for (int i = 0; i < shown_; ++i)
        out.push_back({rpm_[i]->value(), value_[i]->value()});
    return out;
}

// Points beyond mostRows are dropped, and an empty list still shows one blank row. Rows without a
// point are cleared, hidden or not.
void CurveEditor::setPoints(const std::vector<CurvePoint>& points) {
    const int count = std::max(1, std::min<int>(mostRows, int(points.size())));
    for (int i = 0; i < mostRows; ++i) {
        rpm_[i]->value(i < int(points.size()) ? points[i].rpm.c_str() : "");
        value_[i]->value(i < int(points.size()) ? points[i].value.c_str() : "");
    }
    showRows(count);
}

// Expects a count from 1 to mostRows. Hiding a row leaves its text in place.
void CurveEditor::showRows(int count) {
    shown_ = count;
    for (int i = 0; i < mostRows; ++i)
        for (Fl_Input* in : {rpm_[i], value_[i]}) {
            if (i < count)
                in->show();
            else
                in->hide();
        }
    if (count < mostRows)
        add_->activate();
    else
        add_->deactivate();
    if (count > 1)
        remove_->activate();
    else
        remove_->deactivate();
    redraw();
}

void CurveEditor::addRow() {
    if (shown_ < mostRows) {
        // The row may still hold text from before it was removed.
        rpm_[shown_]->value("");
        value_[shown_]->value("");
        showRows(shown_ + 1);
        // Only a visible field can take the focus, so this follows showRows, which has already
        // raised shown_.
        rpm_[shown_ - 1]->take_focus();
    }
}

void CurveEditor::removeRow() {
    if (shown_ > 1) {
        showRows(shown_ - 1);
        // points() is now one shorter, which no field's own callback would report.
        changed_(this, data_);
    }
}

// Hidden rows are tinted too, so a row added later matches the others.
void CurveEditor::mark(bool bad) {
    for (int i = 0; i < mostRows; ++i)
        for (Fl_Input* in : {rpm_[i], value_[i]})
            markField(in, bad);
}

// FLTK calls back through a plain function, so the editor travels as the data pointer.
void CurveEditor::onAdd(Fl_Widget*, void* editor) {
    static_cast<CurveEditor*>(editor)->addRow();
}

void CurveEditor::onRemove(Fl_Widget*, void* editor) {
    static_cast<CurveEditor*>(editor)->removeRow();
}
