// A request read from an argument list, the maps loaded from their files.
#ifndef BRENVIK_TESTS_REQUEST_ARGS_H
#define BRENVIK_TESTS_REQUEST_ARGS_H

#include "request/option_words.h"
#include "request/options_file.h"
#include "request/request.h"

#include <string>
#include <vector>

inline RequestRead requestFromArgs(const std::vector<std::string>& args) {
    RequestRead read = readRequest(readOptionWords(args).given);
    if (!isFault(read.fault))
        read.fault = loadMaps(read.request, loadMapFile);
    return read;
}

#endif
