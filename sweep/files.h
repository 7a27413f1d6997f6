// Writing an output file whole or not at all.
#ifndef BRENVIK_SWEEP_FILES_H
#define BRENVIK_SWEEP_FILES_H

#include <string>

// Writes next to the target and renames, so a failed write leaves nothing behind.
bool writeWhole(const std::string& path, const std::string& content);

#endif
