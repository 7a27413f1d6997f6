// brenvik-sweep's own texts: its usage line, what it does, examples and version.
#ifndef BRENVIK_SWEEP_USAGE_H
#define BRENVIK_SWEEP_USAGE_H

#include <string>
#include <vector>

extern const char* const sweepProgram;
// The programs whose name may lead a saved match's words: ours, and brenvik-match's,
// which takes the same options.
extern const std::vector<std::string> savedMatchPrograms;

std::string sweepUsageText();
std::string sweepShortUsageText();
std::string sweepVersionText();

#endif
