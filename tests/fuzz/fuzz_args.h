// What the fuzz targets of the parsers share: arguments from the fuzzer's bytes, and
// the check that a message is safe to show.
#ifndef BRENVIK_TESTS_FUZZ_ARGS_H
#define BRENVIK_TESTS_FUZZ_ARGS_H

#include "text_and_files/text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The bytes as a command line: arguments split at NUL bytes.
inline std::vector<std::string> splitAtNul(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += char(data[i]);
    }
    return args;
}

// No control character that could drive a terminal.
inline bool freeOfControls(const std::string& message) {
    for (unsigned char c : message)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

// No control character, and every byte outside ASCII part of well-formed UTF-8:
// escaping leaves the message as it is.
inline bool safeToShow(const std::string& message) {
    return freeOfControls(message) && printableText(message) == message;
}

#endif
