// A request read from an argument list as both programs read theirs: each option,
// then its text unless it is a flag; the maps loaded from their files.
#ifndef BRENVIK_TESTS_REQUEST_ARGS_H
#define BRENVIK_TESTS_REQUEST_ARGS_H

#include "request.h"

#include <string>
#include <vector>

inline RequestRead requestFromArgs(const std::vector<std::string>& args) {
    std::vector<GivenOption> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const OptionEntry* s = findOption(args[i]);
        const bool takesText = !s || s->kind != ValueKind::none;
        given.push_back({args[i], takesText && i + 1 < args.size() ? args[++i] : ""});
    }
    RequestRead read = readRequest(given);
    if (!isFault(read.fault))
        read.fault = loadMaps(read.request, loadMapFile);
    return read;
}

#endif
