/*
 * Turns a sweep's rows into cell texts, headings and colours, and draws, sorts, selects and copies
 * them. setRows() does the conversion once and keeps the results in vectors indexed by the sweep's
 * row. Sorting leaves those vectors alone and rebuilds order_ and its inverse place_. FLTK numbers
 * rows by their place in the table, so rowAt() or place_ must stand between its numbers and the
 * sweep rows that `chosen` and the text methods use. handle() notices a new selection by comparing
 * it with lastSelected_, which selectOnly() also sets so that its own changes stay silent.
 */
#include "rows_table.h"

#include "colour.h"
#include "lead_columns.h"
#include "rows/zones.h"
#include "text_and_files/text.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

const int textSize = 12;
const int padding = 12; // pixels beside a cell's text
// Room for two lines, a column's name and its unit below: 38 pixels.
const int headerHeight = 2 * textSize + 14;
const int rowHeight = textSize + 8;
const int widestRowHeading = 150; // a longer map name is cut, the speed stays whole

int textWidth(const std::string& text) {
    int width = 0, height = 0;
    fl_measure(text.c_str(), width, height, 0);
    return width;
}

// The widest of the texts `textOf(0)` to `textOf(count - 1)`. The font's digits are all
// as wide as each other, so texts that differ only in their digits are measured once: a
// column of figures takes a few measures, not one a row.
template <typename TextOf> int widestText(size_t count, const TextOf& textOf) {
    std::vector<std::string> shapes; // few: a column's figures take one or two
    int widest = 0;
    std::string shape;
    for (size_t i = 0; i < count; ++i) {
        const std::string text = textOf(i);
        // "1.85" and "2.47" both become "0.00", so only the first is measured; "10.2" becomes
        // "00.0" and is measured as well.
        shape = text;
        for (char& c : shape)
            if (c >= '1' && c <= '9')
                c = '0';
        if (std::find(shapes.begin(), shapes.end(), shape) == shapes.end()) {
            shapes.push_back(shape);
            widest = std::max(widest, textWidth(text));
        }
    }
    return widest;
}

} // namespace

std::string fittedText(const std::string& text, int width) {
    return shortenedWithEllipsis(
        text, [width](const std::string& t) { return fl_width(t.c_str()) <= width; });
}

RowsTable::RowsTable(int x, int y, int w, int h) : Fl_Table_Row(x, y, w, h) {
    type(SELECT_SINGLE);
    col_header(1);
    row_header(1);
    col_header_height(headerHeight);
    row_height_all(rowHeight);
    row_resize(0);
    col_resize(1);
    // A table is a group and collects the widgets made after it until it is ended; without this,
    // the window's next widgets would land inside the table.
    end();
}

void RowsTable::setRows(const SweepTable& table, Units units) {
    const bool severalMaps = table.ranking.size() > 1;
    columns_.clear();
    // Stands in when no speed column is among those shown, so that the row headings below still
    // have a valid column to read.
    ShownColumn rpmColumn{&rowColumns().front(), "", "", "", 1, 0};
    for (const ShownColumn& c : shownColumns(table, false, units)) {
        if (c.column->role == ColumnRole::speed)
            rpmColumn = c; // the row's heading, frozen at the left
        else
            columns_.push_back(c);
    }
    // The figures a turbo is matched by first, in view at the window's least width.
    std::stable_sort(columns_.begin(), columns_.end(),
                     [](const ShownColumn& a, const ShownColumn& b) {
                         return leadPlace(a.name) < leadPlace(b.name);
                     });
    // Looked up only after the sort above, since it is an index into the sorted columns_. It stays
    // -1 when no zone column is shown, and then no cell is coloured.
    zoneColumn_ = -1;
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].column->role == ColumnRole::mapZone)
            zoneColumn_ = int(c);
    texts_.clear();
    rowHeadings_.clear();
    rowMaps_.clear();
    zoneColours_.clear();
    texts_.reserve(table.rows.size());
    for (const auto& row : table.rows) {
        std::vector<std::string> cells;
        cells.reserve(columns_.size());
        for (const ShownColumn& c : columns_)
            cells.push_back(shownText(row, c));
        texts_.push_back(std::move(cells));
        rowHeadings_.push_back(shownText(row, rpmColumn));
        rowMaps_.push_back(severalMaps ? row.mapName : "");
        // An unreachable row gets the table's own background, which draw_cell() takes as the sign
        // to draw the cell plainly.
        zoneColours_.push_back(zoneColumn_ >= 0 && !row.unreachable()
                                   ? colourOf(zoneColour(row.match.reading.zone))
                                   : FL_BACKGROUND2_COLOR);
    }
    notes_ = marksExplained(table);
    if (!notes_.empty())
        notes_.pop_back(); // the last line's end
    // FLTK keeps the pointer and not a copy, so the text has to live in a member as long as the
    // tooltip is set.
    tooltip(notes_.empty() ? nullptr : notes_.c_str());
    // Read before the row count changes. The same row number is selected again below if the new
    // table has it, otherwise none, and `chosen` is not called for it.
    const int keep = lastSelected_;
    rows(int(texts_.size()));
    cols(int(columns_.size()));
    // sortRows() indexes every row's cells with this column, so it must not outlast a table that
    // had more columns.
    if (sortColumn_ >= int(columns_.size()))
        sortColumn_ = -1;
    fitWidths();
    // Has to come before selectOnly(), which finds the row's place through place_; until here that
    // still describes the previous rows.
    sortRows();
    lastSelected_ = -1;
    selectOnly(keep < rows() ? keep : -1);
    lastSelected_ = selectedRow();
    redraw();
}

namespace {

// A cell's figure for sorting: its number (a mark after it aside), or none.
bool sortNumber(const std::string& text, double& value) {
    // strtod stops at the first character that is not part of a number, so "1.85*" gives 1.85.
    // When nothing was read, end equals begin, as for "-"; the finite test also turns away text
    // such as "nan", which would break the ordering.
    const char* begin = text.c_str();
    char* end = nullptr;
    value = std::strtod(begin, &end);
    return end != begin && std::isfinite(value);
}

} // namespace

void RowsTable::sortRows() {
    const int count = int(texts_.size());
    order_.resize(size_t(count));
    for (int r = 0; r < count; ++r)
        order_[size_t(r)] = r;
    if (sortColumn_ >= 0) {
        const size_t c = size_t(sortColumn_);
        // Figures by value, then words by their text; empty cells last either way.
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            const std::string &ta = texts_[size_t(a)][c], &tb = texts_[size_t(b)][c];
            double va, vb;
            const bool na = sortNumber(ta, va), nb = sortNumber(tb, vb);
            const bool ea = ta.empty() || ta == "-", eb = tb.empty() || tb == "-";
            // When just one of the two is empty, the other goes first. This is settled before the
            // direction is looked at, so descending order does not bring the empty cells to the
            // top.
            if (ea != eb)
                return eb;
            if (ea)
                return false;
            if (na != nb)
                return na;
            const bool less = na ? va < vb : ta < tb, more = na ? vb < va : tb < ta;
            // Descending swaps the comparison instead of reversing the finished list, so equal
            // cells stay in the sweep's order in both directions.
            return descending_ ? more : less;
        });
    }
    // The inverse of order_: with order_ 2, 0, 1 the sweep's row 2 is at place 0, and place_
    // becomes 1, 2, 0.
    place_.assign(size_t(count), 0);
    for (int p = 0; p < count; ++p)
        place_[size_t(order_[size_t(p)])] = p;
}

void RowsTable::sortBy(int column, bool descending) {
    // FLTK holds the selection by place, so the sweep's row is noted before the order changes and
    // selected again at its new place.
    const int keep = selectedRow();
    sortColumn_ = column >= 0 && column < int(columns_.size()) ? column : -1;
    descending_ = descending && sortColumn_ >= 0;
    sortRows();
    selectOnly(keep);
    lastSelected_ = keep;
}

int RowsTable::rowAt(int place) const {
    return place >= 0 && place < int(order_.size()) ? order_[size_t(place)] : -1;
}

void RowsTable::fitWidths() {
    // fl_measure() uses the current font, so this must be the font the cells are drawn in, set
    // before the first measure.
    fl_font(FL_HELVETICA, textSize);
    const int headingWidth =
        std::max(textWidth("rpm"), widestText(rowHeadings_.size(), [&](size_t r) {
                     return rowMaps_[r] + "  " + rowHeadings_[r];
                 }));
    row_header_width(std::min(widestRowHeading, headingWidth + padding));
    for (size_t c = 0; c < columns_.size(); ++c) {
        const int width =
            std::max({textWidth(columns_[c].name), textWidth(columns_[c].unit),
                      widestText(texts_.size(), [&](size_t r) { return texts_[r][c]; })});
        col_width(int(c), width + padding);
    }
}

std::string RowsTable::text(int row, int column) const {
    return row >= 0 && row < int(texts_.size()) && column >= 0 && column < int(columns_.size())
               ? texts_[size_t(row)][size_t(column)]
               : "";
}

std::string RowsTable::heading(int column) const {
    if (column < 0 || column >= int(columns_.size()))
        return "";
    const ShownColumn& c = columns_[size_t(column)];
    return c.unit.empty() ? c.name : c.name + "\n" + c.unit;
}

std::string RowsTable::rowHeading(int row) const {
    if (row < 0 || row >= int(rowHeadings_.size()))
        return "";
    const std::string& map = rowMaps_[size_t(row)];
    return map.empty() ? rowHeadings_[size_t(row)] : map + "  " + rowHeadings_[size_t(row)];
}

Fl_Color RowsTable::cellColour(int row, int column) const {
    return column == zoneColumn_ && row >= 0 && row < int(zoneColours_.size())
               ? zoneColours_[size_t(row)]
               : FL_BACKGROUND2_COLOR;
}

int RowsTable::selectedRow() {
    for (int r = 0; r < rows(); ++r)
        if (row_selected(r))
            return rowAt(r);
    return -1;
}

void RowsTable::selectOnly(int row) {
    select_all_rows(0);
    if (row >= 0 && row < rows() && size_t(row) < place_.size()) {
        const int place = place_[size_t(row)];
        select_row(place, 1);
        int top, bottom, left, right;
        visible_cells(top, bottom, left, right);
        // The first and last rows in view may be partly hidden, so they count as out of view too.
        // The row is then put two below the top: place 10 scrolls to 8, place 1 to 0.
        if (place <= top || place >= bottom)
            row_position(std::max(0, place - 2));
    }
    // Recorded here so that the comparison at the end of handle() finds no change and does not
    // call `chosen`.
    lastSelected_ = row;
    redraw();
}

std::string RowsTable::copyText() const {
    if (texts_.empty())
        return "";
    std::string text = "rpm";
    for (const ShownColumn& c : columns_)
        text += "\t" + c.name + (c.unit.empty() ? "" : " " + c.unit);
    // The map's name and the speed share the first field, parted by a space, so each line has as
    // many tabs as the heading line.
    for (const int shown : order_) { // as sorted
        const size_t r = size_t(shown);
        text += "\n" + (rowMaps_[r].empty() ? "" : rowMaps_[r] + " ") + rowHeadings_[r];
        for (const std::string& cell : texts_[r])
            text += "\t" + cell;
    }
    return text + "\n";
}

bool RowsTable::cellBox(int row, int column, int& x, int& y, int& w, int& h) {
    const TableContext context = column < 0 ? CONTEXT_ROW_HEADER : CONTEXT_CELL;
    if (row < 0 || size_t(row) >= place_.size())
        return false;
    // A row heading has no column of its own, so -1 is passed on as 0. find_cell() returns 0 when
    // it has found the cell.
    return find_cell(context, place_[size_t(row)], std::max(column, 0), x, y, w, h) == 0;
}

bool RowsTable::headingBox(int column, int& hx, int& hy, int& hw, int& hh) {
    if (column < 0) {
        // The corner above the row headings belongs to no column, so its box is worked out from
        // the table's frame and the two header sizes.
        hx = x() + Fl::box_dx(box()), hy = y() + Fl::box_dy(box());
        hw = row_header_width(), hh = col_header_height();
        return true;
    }
    return find_cell(CONTEXT_COL_HEADER, 0, column, hx, hy, hw, hh) == 0;
}

int RowsTable::handle(int event) {
    if (event == FL_KEYBOARD && Fl::event_state(FL_CTRL) && Fl::event_key() == 'c') {
        const std::string text = copyText();
        Fl::copy(text.c_str(), int(text.size()), 1);
        return 1;
    }
    if (event == FL_KEYBOARD && rows() > 0 && !Fl::event_state(FL_CTRL | FL_ALT)) {
        // The arrows and page keys move the selected row.
        const int selected = selectedRow(), page = std::max(1, h() / rowHeight - 3);
        // With nothing selected this is -1, so Down goes to the first place, and Up is clamped to
        // it as well.
        const int now = selected >= 0 ? place_[size_t(selected)] : -1; // places, as sorted
        int next;
        switch (Fl::event_key()) {
        case FL_Up:
            next = now - 1;
            break;
        case FL_Down:
            next = now + 1;
            break;
        case FL_Page_Up:
            next = now - page;
            break;
        case FL_Page_Down:
            next = now + page;
            break;
        case FL_Home:
            next = 0;
            break;
        case FL_End:
            next = rows() - 1;
            break;
        default:
            return Fl_Table_Row::handle(event);
        }
        // The clamp needs at least one row, which the rows() > 0 test above ensures. The place is
        // turned into a sweep row, as selectOnly() expects.
        selectOnly(rowAt(std::clamp(next, 0, rows() - 1)));
        // selectOnly() is silent, so a move by key is reported here. This happens even at either
        // end, where the row stays the same.
        if (chosen)
            chosen(lastSelected_);
        return 1;
    }
    if (event == FL_PUSH)
        Fl::focus(this); // for the keys: arrows and Ctrl+C
    if (event == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE) {
        // A heading clicked, not its edge: sorted by it, then the other way.
        int row, column;
        ResizeFlag edge;
        const TableContext context = cursor2rowcol(row, column, edge);
        if (edge == RESIZE_NONE && context == CONTEXT_COL_HEADER) {
            // The first click on a column sorts ascending, the second descending, the third
            // ascending again. A press on a heading's edge does not come here but goes on to the
            // base class, which resizes the column.
            sortBy(column, column == sortColumn_ && !descending_);
            return 1;
        }
        int hx, hy, hw, hh;
        headingBox(-1, hx, hy, hw, hh);
        if (Fl::event_inside(hx, hy, hw, hh)) {
            sortBy(-1, false); // the speed's heading: the sweep's order
            return 1;
        }
    }
    // Answering 1 to FL_FOCUS accepts the keyboard focus; without it the keys handled above would
    // not arrive.
    if (event == FL_FOCUS || event == FL_UNFOCUS)
        return 1;
    // The base class changes the selection itself on a click, so the selection is compared after
    // it has run, and `chosen` is called only if it differs.
    const int used = Fl_Table_Row::handle(event);
    const int now = selectedRow();
    if (now != lastSelected_) {
        lastSelected_ = now;
        if (chosen)
            chosen(now);
    }
    return used;
}

void RowsTable::draw_cell(TableContext context, int row, int column, int x, int y, int w, int h) {
    switch (context) {
    case CONTEXT_STARTPAGE:
        fl_font(FL_HELVETICA, textSize);
        return;
    case CONTEXT_COL_HEADER: {
        fl_push_clip(x, y, w, h);
        fl_draw_box(FL_THIN_UP_BOX, x, y, w, h, FL_BACKGROUND_COLOR);
        fl_color(FL_FOREGROUND_COLOR);
        std::string shown = heading(column);
        if (column == sortColumn_) { // its arrow after its name
            // Without a unit there is no line break, find() gives npos and the minimum is the
            // text's end. With one, the arrow goes before the break and stays on the name's line.
            const size_t end = std::min(shown.find('\n'), shown.size());
            shown.insert(end, descending_ ? " \xe2\x96\xbc" : " \xe2\x96\xb2");
        }
        fl_draw(shown.c_str(), x, y, w, h, FL_ALIGN_CENTER, nullptr, 0);
        fl_pop_clip();
        return;
    }
    case CONTEXT_ROW_HEADER: {
        // Has to be read before the next line, as row_selected() takes a place and the headings
        // take a sweep row.
        const bool selected = row_selected(row);
        row = rowAt(row);
        fl_push_clip(x, y, w, h);
        fl_draw_box(FL_THIN_UP_BOX, x, y, w, h,
                    selected ? FL_SELECTION_COLOR : FL_BACKGROUND_COLOR);
        fl_color(selected ? FL_WHITE : FL_FOREGROUND_COLOR);
        fl_draw(rowHeadings_[size_t(row)].c_str(), x, y, w - padding / 2, h, FL_ALIGN_RIGHT,
                nullptr, 0);
        if (!rowMaps_[size_t(row)].empty()) { // the map's name, shortened before the speed
            // The speed keeps its full width and the name gets the rest: in a heading 150 wide
            // with a speed of 28, 150 - 40 - 6 = 104 pixels.
            const int speedWidth = textWidth(rowHeadings_[size_t(row)]) + padding;
            const std::string name =
                fittedText(rowMaps_[size_t(row)], w - speedWidth - padding / 2);
            fl_draw(name.c_str(), x + padding / 2, y, w, h, FL_ALIGN_LEFT, nullptr, 0);
        }
        fl_pop_clip();
        return;
    }
    case CONTEXT_CELL: {
        const bool selected = row_selected(row);
        row = rowAt(row);
        fl_push_clip(x, y, w, h);
        // A coloured zone wins over the selection's tint, so a selected zone cell is marked by the
        // frame drawn further down instead.
        const bool zone = column == zoneColumn_ && cellColour(row, column) != FL_BACKGROUND2_COLOR;
        const Fl_Color background = zone ? cellColour(row, column)
                                    : selected
                                        ? fl_color_average(FL_SELECTION_COLOR, FL_WHITE, 0.3f)
                                        : FL_BACKGROUND2_COLOR;
        fl_color(background);
        fl_rectf(x, y, w, h);
        fl_color(zone ? FL_WHITE : FL_FOREGROUND_COLOR);
        fl_draw(text(row, column).c_str(), x, y, w - padding / 2, h, FL_ALIGN_RIGHT, nullptr, 0);
        if (zone && selected) { // the selection still shows across the zone
            fl_color(FL_SELECTION_COLOR);
            fl_rect(x, y, w, h);
        }
        fl_color(FL_LIGHT2);
        fl_line(x, y + h - 1, x + w - 1, y + h - 1);
        fl_pop_clip();
        return;
    }
    default:
        return;
    }
}
