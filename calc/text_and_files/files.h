// Writing an output file whole or not at all, and saying why not.
#ifndef BRENVIK_CALC_FILES_H
#define BRENVIK_CALC_FILES_H

#include <cstdio>
#include <string>

// A regular file is written beside the target and renamed over it, so a failed
// write leaves the target as it was and nothing else behind; a device or pipe is
// written in place. Every byte, the flush and the close are checked. The fault, the
// system's reason, or "" when the file is written.
std::string writeWhole(const std::string& path, const std::string& content);

// Takes back a file writeWhole wrote: a regular file is removed, a device left alone.
void removeWritten(const std::string& path);

// Writes to an open stream and flushes it, checked to the end: the fault, or "".
std::string writeStream(std::FILE* stream, const std::string& content);

#endif
