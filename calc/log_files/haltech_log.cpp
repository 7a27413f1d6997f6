/*
 * Reads a Haltech export in two steps. parseHaltech walks the header once, gathering the channels
 * until the first line that starts with a clock time, and haltechRows then splits the lines from
 * there on and scales their integers. readHaltechText hands on the channels found in their base
 * units, while readHaltechTable keeps every channel in its type's unit. The parse result points
 * into the text, so the text must outlive both steps. Column 0 is the clock throughout.
 */
#include "log_files/haltech_log.h"

#include "text_and_files/line_splitter.h"
#include "text_and_files/text.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

namespace {

const double secondsPerDay = 86400;

// "Key : value" on a line of the header: the key and the value, trimmed; false for a
// line of another form.
bool keyValue(const std::string& line, std::string& key, std::string& value) {
    // The blanks around the colon matter: a row's "12:30:05.250" has none, so it is not taken for
    // a key and reaches the clock test.
    const size_t colon = line.find(" : ");
    if (colon == std::string::npos)
        return false;
    key = trimmed(line.substr(0, colon));
    value = trimmed(line.substr(colon + 3));
    return !key.empty();
}

// "HH:MM:SS.mmm" in seconds from midnight; NaN for another form.
double clockSeconds(const std::string& cell) {
    int h = 0, m = 0;
    double s = NAN;
    char c1 = 0, c2 = 0;
    std::istringstream in(cell);
    // Seconds run to just below 61, which leaves room for a leap second. "01:02:03.5" gives 3600 +
    // 120 + 3.5 = 3723.5.
    if (!(in >> h >> c1 >> m >> c2 >> s) || c1 != ':' || c2 != ':' || h < 0 || h > 23 || m < 0 ||
        m > 59 || !(s >= 0 && s < 61))
        return NAN;
    return h * 3600.0 + m * 60.0 + s;
}

} // namespace

const std::vector<HaltechType>& haltechTypes() {
    // Built once and not changed after, since parseHaltech keeps pointers to its entries. A raw
    // Pressure of 1013 reads 101.3 - 101.3 = 0 kPa gauge.
    static const std::vector<HaltechType> types = {
        {"Pressure", 0.1, -101.3, "kPa gauge"},
        {"AbsPressure", 0.1, 0, "kPa"},
        {"Temperature", 0.1, 0, "K"},
        {"AFR", 0.001, 0, "lambda"},
        {"BatteryVoltage", 0.001, 0, "V"},
        {"Percentage", 0.1, 0, "%"},
        {"Angle", 0.1, 0, "deg"},
        {"Speed", 0.1, 0, ""},
        {"Time_us", 0.001, 0, "ms"},
        {"EngineSpeed", 1, 0, "rpm"},
    };
    return types;
}

bool isHaltechLog(std::string_view text) {
    // Only the first 256 bytes are copied, so that telling the format costs little on a long log.
    std::istringstream in{std::string(text.substr(0, std::min<size_t>(text.size(), 256)))};
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(withoutByteOrderMark(line));
        if (!line.empty())
            return line == "%DataLog%";
    }
    return false;
}

namespace {

// The export's channels (the clock time first, as "Time" in s) and their types, and where
// its rows begin.
struct HaltechParse {
    // The three vectors grow together and start with the clock's entry, so a size of 1 means that
    // no channel was found.
    std::vector<std::string> names = {"Time"}, units = {"s"};
    std::vector<const HaltechType*> typeOf = {nullptr};
    size_t firstRow = 0, lastLine = 0; // lastLine: the header's last, where no row is
    const char* rowsAt = nullptr;      // the first row's line
};

HaltechParse parseHaltech(std::string_view text) {
    HaltechParse p;
    LineSplitter lines(text);
    LineView at;
    while (lines.next(at)) {
        p.lastLine = at.number;
        const std::string raw(at.text());
        const std::string line = trimmed(at.number == 1 ? withoutByteOrderMark(raw) : raw);
        if (line.empty())
            continue;
        std::string key, value;
        if (keyValue(line, key, value)) {
            if (key == "Channel") {
                // The "Channel" line opens a new entry; a "Type" line after it belongs to the
                // newest one.
                p.names.push_back(value), p.units.push_back(""), p.typeOf.push_back(nullptr);
            } else if (key == "Type" && p.names.size() > 1) {
                // A type not in the table leaves the null pointer and the empty unit, and the
                // channel's integers then pass unscaled. The size test above keeps a stray "Type"
                // off the clock's entry.
                for (const HaltechType& t : haltechTypes())
                    if (value == t.name)
                        p.typeOf.back() = &t, p.units.back() = t.unit;
            }
            continue;
        }
        if (std::isnan(clockSeconds(line.substr(0, line.find(',')))))
            continue; // "%DataLog%" and the lines of another form
        p.firstRow = at.number;
        p.rowsAt = at.begin;
        break;
    }
    return p;
}

// The rows' values of the columns asked, each in its type's unit (the time in seconds
// from the first row's clock, across midnight), handed on row by row with the row's
// line; a missing cell or the logger's "no value" holds the column's last value, text no
// number. `row` false stops.
void haltechRows(std::string_view text, const HaltechParse& p, const std::vector<size_t>& columns,
                 const std::function<bool(const double* values, size_t line)>& row,
                 const std::function<void(const char* at)>& readUpTo) {
    if (!p.rowsAt)
        return;
    std::vector<double> values(columns.size());
    // NaN until a column's first number, so cells empty from the start give NaN and not 0.
    std::vector<double> last(columns.size(), NAN);
    double firstClock = NAN, lastClock = NAN, days = 0;
    std::vector<std::string> cells;
    LineSplitter lines(text.substr(size_t(p.rowsAt - text.data())));
    LineView at;
    const char* toldAt = p.rowsAt;
    while (lines.next(at)) {
        // Everything before this line is done with by now: what later rows need is held in `last`
        // and the clocks, not in the text.
        if (readUpTo && size_t(at.begin - toldAt) >= logReadUpToStep)
            readUpTo(toldAt = at.begin);
        const std::string line = trimmed(std::string(at.text()));
        if (line.empty())
            continue;
        cells.clear();
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, ',');)
            cells.push_back(trimmed(cell));
        for (size_t k = 0; k < columns.size(); ++k) {
            const size_t column = columns[k];
            double v = last[k];
            if (column < cells.size() && !cells[column].empty()) {
                const std::string& cell = cells[column];
                if (column == 0) {
                    const double clock = clockSeconds(cell);
                    if (std::isfinite(clock)) {
                        if (std::isnan(firstClock))
                            firstClock = clock;
                        // From 23:59:59 to 00:00:01 the time goes on as 1 + 86400 - 86399 = 2 s.
                        // On the first clock lastClock is NaN, the comparison is false and no day
                        // is added.
                        if (clock < lastClock) // past midnight
                            days += 1;
                        lastClock = clock;
                        v = clock + days * secondsPerDay - firstClock;
                    } else {
                        v = NAN;
                    }
                } else {
                    long long n = 0;
                    const auto [end, error] =
                        std::from_chars(cell.data(), cell.data() + cell.size(), n);
                    // The whole cell must be an integer: "12.5" leaves ".5" unread and gives NaN,
                    // as does a number too large for long long. A raw Temperature of 2931 gives
                    // 293.1 K.
                    const HaltechType* t = p.typeOf[column];
                    if (error != std::errc() || end != cell.data() + cell.size())
                        v = NAN;                  // text where a number belongs
                    else if (n != haltechNoValue) // the logger's "no value": the last stands
                        v = t ? double(n) * t->scale + t->offset : double(n);
                }
                // Text spoils its own row only; a later empty cell goes back to the last number.
                if (std::isfinite(v))
                    last[k] = v;
            }
            values[k] = v;
        }
        if (!row(values.data(), p.firstRow + at.number - 1))
            return;
    }
}

} // namespace

LogRead readHaltechText(std::string_view text, const std::string& path,
                        const std::vector<LogColumnPick>& picks, const LogRows& rows) {
    LogRead read;
    read.data.path = path;
    const std::string shown = printableText(path);
    const HaltechParse p = parseHaltech(text);
    if (p.names.size() == 1) {
        read.fault = shown + ":" + std::to_string(p.lastLine) + ": a Haltech log without channels";
        return read;
    }
    read.data.headerLine = p.firstRow;
    read.fault = findChannels(p.names, p.units, picks,
                              shown + ":" + std::to_string(p.firstRow) + ": ", read.data.channels);
    if (!read.fault.empty())
        return read;
    std::vector<size_t> columns;
    // In the channels' order, so that values[k] below belongs to channels[k].
    for (const LogChannel& c : read.data.channels)
        columns.push_back(c.column);
    std::vector<double> row(columns.size());
    haltechRows(
        text, p, columns,
        [&](const double* values, size_t line) {
            for (size_t k = 0; k < columns.size(); ++k) {
                // The second scaling, from the type's unit to the base unit: 293.1 K becomes 67.91
                // F. NaN stays NaN.
                const LogUnitEntry& unit = *read.data.channels[k].unit;
                row[k] = values[k] * unit.scale + unit.offset;
            }
            return rows.row(read.data, row.data(), line);
        },
        rows.readUpTo);
    return read;
}

LogTable readHaltechTable(std::string_view text, const std::string& path) {
    LogTable table;
    const HaltechParse p = parseHaltech(text);
    if (p.names.size() == 1) {
        table.fault = printableText(path) + ":" + std::to_string(p.lastLine) +
                      ": a Haltech log without channels";
        return table;
    }
    std::vector<size_t> columns;
    for (size_t c = 1; c < p.names.size(); ++c) {
        columns.push_back(c);
        table.names.push_back(p.names[c]);
        table.units.push_back(p.units[c]);
    }
    // The clock goes last, so that column k of the table is channel k + 1 of the parse: three
    // channels ask for columns 1, 2, 3, 0, and the fourth value goes to timeS.
    columns.push_back(0);
    table.columns.resize(columns.size() - 1);
    haltechRows(
        text, p, columns,
        [&](const double* values, size_t) {
            for (size_t k = 0; k + 1 < columns.size(); ++k)
                table.columns[k].push_back(values[k]);
            table.timeS.push_back(values[columns.size() - 1]);
            return true;
        },
        nullptr);
    return table;
}
