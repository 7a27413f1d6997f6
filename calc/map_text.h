// The text of a map file, as compressor and turbine maps share it: CSV lines under a
// byte-order mark perhaps, comments, blank lines and "# reference: T UNIT, P UNIT".
#ifndef BRENVIK_CALC_MAP_TEXT_H
#define BRENVIK_CALC_MAP_TEXT_H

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

// The whole file, at most 10 MB; "" when read, else why not (after the name shown).
std::string readMapFile(const std::string& path, std::string& text);

#endif
