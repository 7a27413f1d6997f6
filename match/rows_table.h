// The rows as a table: a header with units, one row per engine speed (and map), the
// speed frozen at the left while the columns scroll, the zone cell in its map colour.
#ifndef BRENVIK_MATCH_ROWS_TABLE_H
#define BRENVIK_MATCH_ROWS_TABLE_H

#include "output/output.h"
#include "rows/sweep.h"

#include <FL/Fl_Table_Row.H>

#include <functional>
#include <string>
#include <vector>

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

    int handle(int event) override;

  protected:
    void draw_cell(TableContext context, int row, int column, int x, int y, int w, int h) override;

  private:
    void fitWidths();

    std::vector<ShownColumn> columns_;
    std::vector<std::vector<std::string>> texts_;
    std::vector<std::string> rowHeadings_; // the speed
    std::vector<std::string> rowMaps_;     // the map's name, with several maps
    std::vector<Fl_Color> zoneColours_;    // one for each row
    int zoneColumn_ = -1;
    std::string notes_; // what the marks mean, shown as the table's tooltip
    int lastSelected_ = -1;
};

#endif
