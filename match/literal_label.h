// Outside text (a map's or a log's name, a path, a fault quoting a file) as a widget's
// label: the toolkit reads "@" in a label as the start of a symbol, and "@@" as "@".
#ifndef BRENVIK_MATCH_LITERAL_LABEL_H
#define BRENVIK_MATCH_LITERAL_LABEL_H

#include <string>

inline std::string literalLabel(const std::string& text) {
    std::string label;
    for (char c : text)
        label += c == '@' ? std::string("@@") : std::string(1, c);
    return label;
}

#endif
