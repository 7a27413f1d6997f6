// The rows as a table: a header with units, one row per engine speed (and map), the
// speed frozen at the left while the columns scroll, the zone cell in its map colour. A
// click on a column's heading sorts the rows by it, again the other way; on the speed's,
// back to the sweep's order. Rows are named by their place in the sweep, however sorted.
#ifndef BRENVIK_MATCH_ROWS_TABLE_H
#define BRENVIK_MATCH_ROWS_TABLE_H

#include "output/output.h"
#include "rows/sweep.h"

#include <FL/Fl_Table_Row.H>

#include <functional>
#include <string>
#include <vector>

// The text, or as much of it as fits the width in the current font, ended by an ellipsis.
std::string fittedText(const std::string& text, int width);

class RowsTable : public Fl_Table_Row {
  public:
    RowsTable(int x, int y, int w, int h);

    void setRows(const SweepTable& table, Units units);
    // Called with the row the user selects (by pointer or keys), or -1 when none is.
    std::function<void(int)> chosen;
    // Selects the row and scrolls it into view, without telling `chosen`; -1: none.
    void selectOnly(int row);
    int selectedRow(); // -1 when none is

    // What a cell shows: its text and, for the zone, its colour (else the table's).
    std::string text(int row, int column) const;
    std::string heading(int column) const;
    std::string rowHeading(int row) const;
    Fl_Color cellColour(int row, int column) const;
    // The table as tab-separated text, which Ctrl+C copies for a spreadsheet.
    std::string copyText() const;
    // Where a cell is drawn (column -1: the row's heading); false when out of view.
    bool cellBox(int row, int column, int& x, int& y, int& w, int& h);
    // Where a column's heading is drawn (-1: the speed's); false when out of view.
    bool headingBox(int column, int& x, int& y, int& w, int& h);

    // Sorts by the column (-1: the sweep's order), descending or not.
    void sortBy(int column, bool descending);
    int sortColumn() const { return sortColumn_; }
    // The sweep's row shown at a place of the table, from the top.
    int rowAt(int place) const;

    int handle(int event) override;

  protected:
    void draw_cell(TableContext context, int row, int column, int x, int y, int w, int h) override;

  private:
    void fitWidths();
    void sortRows(); // the order by the sort column; the selection kept
    std::vector<ShownColumn> columns_;
    std::vector<std::vector<std::string>> texts_;
    std::vector<std::string> rowHeadings_; // the speed
    std::vector<std::string> rowMaps_;     // the map's name, with several maps
    std::vector<Fl_Color> zoneColours_;    // one for each row
    int zoneColumn_ = -1;
    std::string notes_; // what the marks mean, shown as the table's tooltip
    int lastSelected_ = -1;
    int sortColumn_ = -1;
    bool descending_ = false;
    std::vector<int> order_; // for each place of the table, the sweep's row there
    std::vector<int> place_; // for each of the sweep's rows, its place
};

#endif
