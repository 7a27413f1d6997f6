// The one reader of option words, driven by the option table: brenvik-sweep's and
// brenvik-match's command lines, saved matches and tests all read options through it.
#ifndef BRENVIK_CALC_OPTION_WORDS_H
#define BRENVIK_CALC_OPTION_WORDS_H

#include "request/request.h"

#include <string>
#include <vector>

struct OptionWords {
    // In the order given, each occurrence kept; a word that is no option of ours is kept
    // as a name without a text, for the request to refuse by name.
    std::vector<GivenOption> given;
    // What the words themselves get wrong (an option without its value, a flag given a
    // value), escaped; empty when they read.
    std::string fault;
};

// The words without the program's name: "--name value" and "--name=value" alike; -h is
// --help. A flag takes no value: "--csv=false" is refused, not read as --csv.
OptionWords readOptionWords(const std::vector<std::string>& words);

#endif
