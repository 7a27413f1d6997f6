// A saved match: the sweep's own command line in a text file, as brenvik-match saves
// it and `brenvik-sweep --options FILE` reads it. Words are split as a shell splits
// them: blanks between, 'single' and "double" quotes, backslash escapes, a backslash
// at a line's end going on with the next line, # starting a comment.
#ifndef BRENVIK_CALC_OPTIONS_FILE_H
#define BRENVIK_CALC_OPTIONS_FILE_H

#include "request/request.h"

#include <string>
#include <vector>

// The file's words after the program's name, which may lead them.
struct OptionsFile {
    std::vector<std::string> words;
    std::string fault; // "FILE:LINE: why", or "FILE: why"; empty when the file is good
};

const long long largestOptionsFile = 1024 * 1024; // bytes

// `programs` names the programs whose name may lead the words.
OptionsFile readOptionsFile(const std::string& path, const std::vector<std::string>& programs);
OptionsFile parseOptionsText(const std::string& text, const std::string& name,
                             const std::vector<std::string>& programs);

// The arguments with each "--options FILE" replaced by the file's words; a fault (a
// file that cannot be read, or one that names another) in `error`.
std::vector<std::string> expandOptionsFiles(const std::vector<std::string>& args,
                                            const std::vector<std::string>& programs,
                                            std::string& error);

// The text a saved match holds for these arguments: one line a shell takes back, as
// the program's command line.
std::string optionsFileText(const std::string& program, const std::vector<std::string>& args);

// The arguments as one line a shell takes back, without the program's name.
std::string commandLine(const std::vector<std::string>& args);

#endif
