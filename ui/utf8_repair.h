// Makes any bytes valid UTF-8, for text that arrives from other programs.
#ifndef BRENVIK_UI_UTF8_REPAIR_H
#define BRENVIK_UI_UTF8_REPAIR_H

#include <cstddef>
#include <string>

// Keeps every well-formed character as it is (NUL included) and replaces each
// ill-formed part (a stray or invalid byte, a truncated sequence, an overlong form,
// a surrogate, a code point above U+10FFFF) by U+FFFD, one for each maximal
// ill-formed subpart as Unicode recommends. A null pointer reads as no text.
std::string repairUtf8(const char* bytes, size_t length);

#endif
