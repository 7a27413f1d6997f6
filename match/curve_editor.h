// A small editable table of rpm/value points, with buttons to add and remove rows.
#ifndef BRENVIK_MATCH_CURVE_EDITOR_H
#define BRENVIK_MATCH_CURVE_EDITOR_H

#include "form.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>

#include <vector>

class CurveEditor : public Fl_Group {
  public:
    static constexpr int mostRows = 8;
    static constexpr int rowHeight = 24;

    // Tells `changed` (with `data`) after every edit.
    CurveEditor(int x, int y, int w, const char* label, Fl_Callback* changed, void* data);

    std::vector<CurvePoint> points() const;
    void setPoints(const std::vector<CurvePoint>& points);
    int rowsShown() const { return shown_; }
    Fl_Input* rpmInput(int row) const { return rpm_[row]; }
    Fl_Input* valueInput(int row) const { return value_[row]; }
    void addRow();
    void removeRow();
    void mark(bool bad); // colours the fields as faulty or not

  private:
    void showRows(int count);
    static void onAdd(Fl_Widget*, void* editor);
    static void onRemove(Fl_Widget*, void* editor);

    Fl_Input* rpm_[mostRows];
    Fl_Input* value_[mostRows];
    Fl_Button* add_;
    Fl_Button* remove_;
    int shown_ = 1;
    Fl_Callback* changed_;
    void* data_;
};

#endif
