/*
 * Reads a map file into memory and breaks its text into numbered lines, cells and datasets.
 * readMapFile checks the path before opening it and returns the raw bytes; splitMapText then sets
 * references apart from data and drops other comments and blank lines. readDatasets walks the
 * remaining lines of a digitizer's export and leaves the meaning of names and numbers to its two
 * callbacks. Failures come back as text, with an empty string for success.
 */
#include "map_files/map_text.h"

#include "text_and_files/text.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

const long long largestFile = 10LL * 1024 * 1024;

// A cell without the blanks and quotes around it.
std::string cellText(const std::string& raw) {
    std::string s = trimmed(raw);
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return s;
}

bool isComment(const std::string& text) {
    return trimmed(text).rfind("#", 0) == 0;
}

bool isBlank(const std::string& text) {
    // A row of nothing but commas, as ",,,", is blank too.
    for (const std::string& c : csvCells(text))
        if (!c.empty())
            return false;
    return true;
}

// "# reference: 298 K, 1 bar"
bool referenceLine(const std::string& text, std::string& rest) {
    std::string t = trimmed(text);
    if (t.rfind("#", 0) != 0)
        return false;
    t = trimmed(t.substr(1));
    if (lowerCase(t).rfind("reference:", 0) != 0)
        return false;
    // Skips the 10 characters of "reference:".
    rest = trimmed(t.substr(10));
    return true;
}

} // namespace

std::vector<std::string> csvCells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ','))
        out.push_back(cellText(cell));
    // getline yields no cell after a final comma, so "a,b," would lose its empty third cell.
    if (!line.empty() && line.back() == ',')
        out.push_back("");
    return out;
}

MapText splitMapText(const std::string& text) {
    MapText split;
    // A spreadsheet's "CSV UTF-8" starts with a byte-order mark.
    std::istringstream in(withoutByteOrderMark(text));
    std::string raw;
    while (std::getline(in, raw)) {
        // Counts dropped lines as well, so that the numbers in messages match the file.
        ++split.lastLine;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        std::string reference;
        // Tested before isComment, since a reference line is also a comment and would be dropped.
        if (referenceLine(raw, reference))
            split.references.push_back({split.lastLine, reference});
        else if (!isComment(raw) && !isBlank(raw))
            split.lines.push_back({split.lastLine, raw});
    }
    return split;
}

std::string readMapFile(const std::string& path, std::string& text) {
    const std::string shown = escapedText(path, 200);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return shown + ": " + systemReason(errno);
    if (S_ISDIR(info.st_mode))
        return shown + ": " + systemReason(EISDIR);
    // Refuses pipes and devices, whose reported size says nothing about how much they would
    // deliver.
    if (!S_ISREG(info.st_mode))
        return shown + ": not a regular file";
    if (info.st_size > largestFile)
        return shown + ": larger than 10 MB";
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return shown + ": " + systemReason(errno ? errno : EACCES);
    std::ostringstream read;
    // Streaming an empty buffer sets the fail bit, so an empty file skips the read and gives empty
    // text.
    if (info.st_size > 0 && !(read << in.rdbuf()))
        return shown + ": " + systemReason(errno ? errno : EIO);
    text = read.str();
    return "";
}

std::string readDatasets(const std::vector<TextLine>& lines, size_t first, const std::string& name,
                         const DatasetCheck& known, const DatasetPoint& point) {
    auto at = [&](const TextLine& line) { return atLine(name, line.number); };
    const std::vector<std::string> names = csvCells(lines[first].text);
    if (first + 1 >= lines.size())
        return at(lines[first]) + "no X,Y row under the dataset names";
    const TextLine& axesLine = lines[first + 1];
    const std::vector<std::string> axes = csvCells(axesLine.text);
    // Even cells must be x and odd ones y, in either case of letter.
    for (size_t i = 0; i < axes.size(); ++i)
        if (lowerCase(axes[i]) != (i % 2 ? "y" : "x"))
            return at(axesLine) + "expected X,Y pairs, found " + quotedForMessage(axes[i]);
    std::vector<std::string> datasets;
    // Each name stands over its X column, so every second cell is taken: "surge,,choke," gives two
    // datasets and needs four axis cells.
    for (size_t i = 0; i < names.size(); i += 2) {
        const std::string why = known(names[i]);
        if (!why.empty())
            return at(lines[first]) + why;
        datasets.push_back(names[i]);
    }
    if (axes.size() != 2 * datasets.size())
        return at(axesLine) + "the X,Y row has " + std::to_string(axes.size()) + " cells for " +
               std::to_string(datasets.size()) + " datasets";
    for (size_t i = first + 2; i < lines.size(); ++i) {
        const std::vector<std::string> row = csvCells(lines[i].text);
        if (row.size() > 2 * datasets.size())
            return at(lines[i]) + "more cells than datasets";
        for (size_t d = 0; d < datasets.size(); ++d) {
            // A short row counts as having empty cells at its end, so datasets of different
            // lengths can share the table.
            const std::string x = 2 * d < row.size() ? row[2 * d] : "";
            const std::string y = 2 * d + 1 < row.size() ? row[2 * d + 1] : "";
            if (x.empty() && y.empty())
                continue; // this dataset has ended
            if (x.empty() || y.empty())
                return at(lines[i]) + "the dataset " + quotedForMessage(datasets[d]) +
                       " has half a point";
            const std::string why = point(lines[i], datasets[d], x, y);
            // The callback's fault is returned unchanged, because it already carries the file and
            // line.
            if (!why.empty())
                return why;
        }
    }
    return "";
}
