// The text of a map file, as compressor and turbine maps share it: CSV lines under a
// byte-order mark perhaps, comments, blank lines and "# reference: T UNIT, P UNIT".
#ifndef BRENVIK_CALC_MAP_TEXT_H
#define BRENVIK_CALC_MAP_TEXT_H

#include <functional>
#include <string>
#include <vector>

struct TextLine {
    int number; // from 1
    std::string text;
};

struct MapText {
    std::vector<TextLine> lines;      // neither comments nor blank
    std::vector<TextLine> references; // what follows "# reference:", in order
    int lastLine = 0;
};

MapText splitMapText(const std::string& text);

// A CSV line's cells, without the blanks and quotes around each.
std::vector<std::string> csvCells(const std::string& line);

// A plot digitizer's "export all datasets" from `lines[first]` on: a row of dataset
// names, each over its X and Y columns, a row X,Y,X,Y,..., then the points, a dataset
// ended by empty cells. `known` says "" for a dataset's name or why not (said at the
// names' line); `point` takes each point and says "" or its fault in full. Returns ""
// when every point is taken, else "NAME:LINE: why".
using DatasetCheck = std::function<std::string(const std::string& dataset)>;
using DatasetPoint = std::function<std::string(const TextLine& line, const std::string& dataset,
                                               const std::string& x, const std::string& y)>;
std::string readDatasets(const std::vector<TextLine>& lines, size_t first, const std::string& name,
                         const DatasetCheck& known, const DatasetPoint& point);

// The whole file, at most 10 MB; "" when read, else why not (after the name shown).
std::string readMapFile(const std::string& path, std::string& text);

#endif
