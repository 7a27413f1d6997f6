// A match prepared from an argument list, its files read from disk.
#ifndef BRENVIK_TESTS_REQUEST_ARGS_H
#define BRENVIK_TESTS_REQUEST_ARGS_H

#include "pipeline/pipeline.h"
#include "request/option_words.h"

#include <string>
#include <vector>

inline PreparedMatch matchFromArgs(const std::vector<std::string>& args) {
    return prepareMatch(readOptionWords(args).given, diskFiles());
}

#endif
