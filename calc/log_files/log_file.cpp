#include "log_files/log_file.h"

#include "log_files/haltech_log.h"
#include "log_files/mlg_log.h"
#include "text_and_files/line_splitter.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A units row's cells are this short at most.
const size_t longestUnitText = 12;
// The bytes looked at to tell a binary file.
const size_t sniffedBytes = 65536;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Blank lines, comments, and a section's name in brackets ("[Channel Data]", as HP
// Tuners heads its channels and its data).
bool skipped(const LineView& line) {
    const char* p = line.begin;
    const char* end = line.end;
    while (p < end && isBlank(*p))
        ++p;
    while (end > p && isBlank(end[-1]))
        --end;
    return p == end || *p == '#' || *p == '%' || (*p == '[' && end[-1] == ']');
}

// The cells of a line; a cell in double quotes may hold the delimiter and "" for ".
std::vector<std::string> cellsOf(const LineView& line, char delimiter) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (const char* p = line.begin; p < line.end; ++p) {
        const char c = *p;
        if (quoted) {
            if (c == '"' && p + 1 < line.end && p[1] == '"')
                cell += '"', ++p;
            else if (c == '"')
                quoted = false;
            else
                cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == delimiter) {
            cells.push_back(trimmed(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(trimmed(cell));
    return cells;
}

// A number as loggers write it: a decimal point, or a decimal comma where the
// delimiter is no comma; finite only.
bool cellNumber(const char* begin, const char* end, bool decimalComma, double& value) {
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    if (begin < end && *begin == '+')
        ++begin;
    if (begin == end || end - begin > 64)
        return false;
    char buffer[65];
    const char* from = begin;
    if (decimalComma && std::memchr(begin, ',', size_t(end - begin))) {
        size_t n = 0;
        for (const char* p = begin; p < end; ++p)
            buffer[n++] = *p == ',' ? '.' : *p;
        from = buffer;
        end = buffer + n;
    }
    const auto result = std::from_chars(from, end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool textNumber(const std::string& text, bool decimalComma) {
    double value;
    return cellNumber(text.data(), text.data() + text.size(), decimalComma, value);
}

char delimiterOf(const LineView& line) {
    size_t tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (const char* p = line.begin; p < line.end; ++p) {
        if (*p == '"')
            quoted = !quoted;
        else if (!quoted)
            tabs += *p == '\t', semicolons += *p == ';', commas += *p == ',';
    }
    if (tabs >= semicolons && tabs >= commas && tabs > 0)
        return '\t';
    if (semicolons >= commas && semicolons > 0)
        return ';';
    return ',';
}

struct Header {
    char delimiter = ',';
    bool decimalComma = false;
    size_t line = 0;
    std::vector<std::string> names, units; // units: from the units row or the names
    size_t unitsLine = 0;                  // 0: none
};

size_t countNumbers(const std::vector<std::string>& cells, bool decimalComma) {
    return size_t(std::count_if(cells.begin(), cells.end(),
                                [&](const std::string& c) { return textNumber(c, decimalComma); }));
}

size_t countWords(const std::vector<std::string>& cells, bool decimalComma) {
    return size_t(std::count_if(cells.begin(), cells.end(), [&](const std::string& c) {
        return !c.empty() && !textNumber(c, decimalComma);
    }));
}

bool isDataRow(const std::vector<std::string>& cells, bool decimalComma) {
    const size_t numbers = countNumbers(cells, decimalComma);
    return numbers >= 2 && numbers * 2 >= countWords(cells, decimalComma) + numbers;
}

bool isUnitsRow(const std::vector<std::string>& cells, bool decimalComma) {
    size_t words = 0;
    for (const std::string& c : cells) {
        if (c.empty())
            continue;
        if (textNumber(c, decimalComma) || c.size() > longestUnitText)
            return false;
        ++words;
    }
    return words > 0;
}

// "Name (unit)", "Name(unit)", "Name [unit]": the last bracketed part is the unit.
void splitUnit(const std::string& cell, std::string& name, std::string& unit) {
    name = cell;
    unit.clear();
    if (cell.empty() || (cell.back() != ')' && cell.back() != ']'))
        return;
    const char open = cell.back() == ')' ? '(' : '[';
    const size_t at = cell.rfind(open);
    if (at == std::string::npos || at == 0)
        return;
    unit = trimmed(cell.substr(at + 1, cell.size() - at - 2));
    name = trimmed(cell.substr(0, at));
}

// The header: the first row with three words or more that rows of numbers follow,
// perhaps after a units row.
bool findHeader(std::string_view text, Header& header) {
    LineSplitter lines(text);
    LineView line;
    std::vector<LineView> kept; // the lines that are not comments, in order
    while (lines.next(line)) {
        if (skipped(line))
            continue;
        kept.push_back(line);
        // A header needs the two lines after it: look back from the third.
        if (kept.size() < 2)
            continue;
        for (size_t back = std::min<size_t>(kept.size(), 3); back >= 2; --back) {
            const LineView& candidate = kept[kept.size() - back];
            const char delimiter = delimiterOf(candidate);
            const bool decimalComma = delimiter != ',';
            const std::vector<std::string> names = cellsOf(candidate, delimiter);
            if (countWords(names, decimalComma) < 3 || countNumbers(names, decimalComma) > 0)
                continue;
            const std::vector<std::string> next = cellsOf(kept[kept.size() - back + 1], delimiter);
            const bool units = back == 3 && isUnitsRow(next, decimalComma);
            const std::vector<std::string> data = cellsOf(kept.back(), delimiter);
            if ((back == 3 && !units) || !isDataRow(data, decimalComma))
                continue;
            header.delimiter = delimiter;
            header.decimalComma = decimalComma;
            header.line = candidate.number;
            header.unitsLine = units ? kept[kept.size() - 2].number : 0;
            header.names.clear();
            header.units.clear();
            for (size_t c = 0; c < names.size(); ++c) {
                std::string name, unit;
                splitUnit(names[c], name, unit);
                if (units && c < next.size() && !next[c].empty())
                    unit = next[c];
                header.names.push_back(name);
                header.units.push_back(unit);
            }
            return true;
        }
    }
    return false;
}

// The rows after the header, handed on one by one: each channel's value, in its family's
// base unit; an empty cell holds the last value seen.
void readRows(std::string_view text, const Header& header, const LogData& head,
              const LogRows& rows) {
    const size_t channels = head.channels.size();
    std::vector<int> channelOf; // for each column, its channel or -1
    for (size_t k = 0; k < channels; ++k) {
        const size_t column = head.channels[k].column;
        if (channelOf.size() <= column)
            channelOf.resize(column + 1, -1);
        channelOf[column] = int(k);
    }
    std::vector<double> last(channels, NAN);
    std::vector<double> row(channels);
    LineSplitter lines(text);
    LineView line;
    const char* toldAt = text.data();
    const size_t firstData = std::max(header.line, header.unitsLine) + 1;
    while (lines.next(line)) {
        if (rows.readUpTo && size_t(line.begin - toldAt) >= logReadUpToStep)
            rows.readUpTo(toldAt = line.begin);
        if (line.number < firstData || skipped(line))
            continue;
        row = last; // an empty cell keeps the last value
        const char* p = line.begin;
        for (size_t column = 0; column < channelOf.size() && p <= line.end; ++column) {
            // One cell: quoted to its closing quote, then up to the delimiter.
            const char* begin = p;
            bool quoted = false;
            while (p < line.end && *p != header.delimiter) {
                if (*p == '"')
                    quoted = !quoted;
                ++p;
                while (quoted && p < line.end && *p != '"')
                    ++p;
            }
            const char* end = p;
            ++p; // past the delimiter, or past the end: no cells follow
            if (channelOf[column] < 0)
                continue;
            const size_t k = size_t(channelOf[column]);
            while (begin < end && isBlank(*begin))
                ++begin;
            while (end > begin && isBlank(end[-1]))
                --end;
            if (end - begin >= 2 && *begin == '"' && end[-1] == '"')
                ++begin, --end;
            double value;
            if (begin == end)
                continue; // the last value stands
            if (cellNumber(begin, end, header.decimalComma, value)) {
                const LogUnitEntry& unit = *head.channels[k].unit;
                row[k] = value * unit.scale + unit.offset;
                last[k] = row[k];
            } else {
                row[k] = NAN; // text where a number belongs
            }
        }
        if (!rows.row(head, row.data(), line.number))
            return;
    }
}

// A text log's body (its byte-order mark, no part of the first name, taken off) and its
// header; "" where found, else why not, after `shown`.
std::string textHeader(std::string_view text, const std::string& shown, std::string_view& body,
                       Header& header) {
    if (std::memchr(text.data(), '\0', std::min(text.size(), sniffedBytes)))
        return shown + ": a binary file, not a log of text";
    const std::string_view bom = "\xef\xbb\xbf";
    body = text;
    if (body.substr(0, bom.size()) == bom)
        body.remove_prefix(bom.size());
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return shown + ": an empty file, not a log";
    if (!findHeader(body, header))
        return shown + ": no header row found: a row of three channel names or more, followed "
                       "by rows of numbers (comma, semicolon or tab between them)";
    return "";
}

// Every column of a text log after its header, each cell in the log's own unit (an
// empty cell holding the column's last value, text no number); the time column's in
// seconds beside.
LogTable textLogTable(std::string_view body, const Header& header) {
    LogTable table;
    table.names = header.names;
    table.units = header.units;
    const size_t columns = header.names.size();
    // A name the log gives twice (MoTeC's may) is kept, the second named apart: "RPM #2".
    for (size_t c = 0; c < columns; ++c) {
        size_t seen = 1;
        for (size_t before = 0; before < c; ++before)
            seen += lowerCase(header.names[before]) == lowerCase(header.names[c]);
        if (seen > 1)
            table.names[c] += " #" + std::to_string(seen);
    }
    table.columns.assign(columns, {});
    const size_t time = findTimeColumn(header.names, header.units);
    const LogUnitEntry* timeUnit =
        time < columns ? findLogUnit(header.units[time].empty() ? "s" : header.units[time])
                       : nullptr;
    std::vector<double> last(columns, NAN);
    LineSplitter lines(body);
    LineView line;
    const size_t firstData = std::max(header.line, header.unitsLine) + 1;
    while (lines.next(line)) {
        if (line.number < firstData || skipped(line))
            continue;
        const std::vector<std::string> cells = cellsOf(line, header.delimiter);
        for (size_t c = 0; c < columns; ++c) {
            double value = last[c];
            if (c < cells.size() && !trimmed(cells[c]).empty()) {
                const std::string cell = trimmed(cells[c]);
                if (!cellNumber(cell.data(), cell.data() + cell.size(), header.decimalComma, value))
                    value = NAN;
                else
                    last[c] = value;
            }
            table.columns[c].push_back(value);
        }
        if (timeUnit && timeUnit->family == UnitFamily::time)
            table.timeS.push_back(table.columns[time].back() * timeUnit->scale + timeUnit->offset);
    }
    return table;
}

} // namespace

LogRead readLogText(std::string_view text, const std::string& path,
                    const std::vector<LogColumnPick>& picks, const LogRows& rows) {
    LogRead read;
    read.data.path = path;
    const std::string shown = printableText(path);
    if (isMegaLogViewerLog(text))
        return readMegaLogViewerText(text, path, picks, rows);
    if (isHaltechLog(text))
        return readHaltechText(text, path, picks, rows);
    std::string_view body;
    Header header;
    read.fault = textHeader(text, shown, body, header);
    if (!read.fault.empty())
        return read;
    read.data.headerLine = header.line;
    read.fault = findChannels(header.names, header.units, picks,
                              shown + ":" + std::to_string(header.line) + ": ", read.data.channels);
    if (!read.fault.empty())
        return read;
    readRows(body, header, read.data, rows);
    return read;
}

LogRead readLogText(std::string_view text, const std::string& path,
                    const std::vector<LogColumnPick>& picks) {
    return withRowsKept([&](const LogRows& rows) { return readLogText(text, path, picks, rows); });
}

namespace {

const size_t bytesPerMegabyte = 1000 * 1000;

std::string mostLogText() {
    return "more than the " + std::to_string(largestLogBytes / bytesPerMegabyte) +
           " MB a log may be";
}

// Why the path can be no log to read (none, a folder, too large), after its quoted name;
// "" where it can, its status in `s`.
std::string whyNotALog(const std::string& path, struct stat& s) {
    const std::string shown = quotedName(path);
    if (stat(path.c_str(), &s) != 0)
        return shown + ": " + systemReason(errno);
    if (S_ISDIR(s.st_mode))
        return shown + ": " + systemReason(EISDIR);
    if (S_ISREG(s.st_mode) && size_t(s.st_size) > largestLogBytes)
        return shown + ": " + std::to_string(s.st_size / bytesPerMegabyte) + " MB, " +
               mostLogText();
    return "";
}

} // namespace

namespace {

using ReadUpTo = std::function<void(const char* at)>;

// The log's bytes handed to `use`, with what lets a mapped file's pages go behind the
// reader; "" when they were, else why not, after the file's quoted name.
std::string withLogBytes(const std::string& path,
                         const std::function<void(std::string_view, const ReadUpTo&)>& use) {
    const std::string shown = quotedName(path);
    struct stat s;
    const std::string why = whyNotALog(path, s);
    if (!why.empty())
        return why;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return shown + ": " + systemReason(errno);
    // A file is mapped whole, no copy, and its pages let go as the reader passes them:
    // however long the log, only what is being read stays resident.
    if (S_ISREG(s.st_mode) && s.st_size > 0) {
        const size_t bytes = size_t(s.st_size);
        void* mapped = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (mapped == MAP_FAILED)
            return shown + ": " + systemReason(errno);
        const char* base = static_cast<const char*>(mapped);
        const size_t page = size_t(::sysconf(_SC_PAGESIZE));
        use(std::string_view(base, bytes), [base, page](const char* at) {
            const size_t done = size_t(at - base) / page * page;
            if (done > 0)
                ::madvise(const_cast<char*>(base), done, MADV_DONTNEED);
        });
        ::munmap(mapped, bytes);
        return "";
    }
    // An empty file, a pipe or a device: read as it comes, up to the largest log.
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const std::string reason = systemReason(errno);
            ::close(fd);
            return shown + ": " + reason;
        }
        if (got == 0)
            break;
        text.append(buffer, size_t(got));
        if (text.size() > largestLogBytes) {
            ::close(fd);
            return shown + ": " + mostLogText();
        }
    }
    ::close(fd);
    use(text, nullptr);
    return "";
}

} // namespace

LogRead readLogFile(const std::string& path, const std::vector<LogColumnPick>& picks,
                    const LogRows& rows) {
    LogRead read;
    const std::string why = withLogBytes(path, [&](std::string_view text, const ReadUpTo& upTo) {
        LogRows passing = rows;
        passing.readUpTo = upTo;
        read = readLogText(text, path, picks, passing);
    });
    if (!why.empty())
        read.fault = why;
    return read;
}

LogRead readLogFile(const std::string& path, const std::vector<LogColumnPick>& picks) {
    return withRowsKept([&](const LogRows& rows) { return readLogFile(path, picks, rows); });
}

LogTable readLogTable(std::string_view text, const std::string& path) {
    const std::string shown = printableText(path);
    if (isMegaLogViewerLog(text))
        return readMegaLogViewerTable(text, path);
    if (isHaltechLog(text))
        return readHaltechTable(text, path);
    std::string_view body;
    Header header;
    const std::string why = textHeader(text, shown, body, header);
    if (!why.empty()) {
        LogTable table;
        table.fault = why;
        return table;
    }
    return textLogTable(body, header);
}

LogTable readLogTableFile(const std::string& path) {
    LogTable table;
    const std::string why = withLogBytes(
        path, [&](std::string_view text, const ReadUpTo&) { table = readLogTable(text, path); });
    if (!why.empty())
        table.fault = why;
    return table;
}
