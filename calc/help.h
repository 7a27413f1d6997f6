// The sweep's help texts, the options' part drawn from the option table. Both
// brenvik-sweep and brenvik-match print them.
#ifndef BRENVIK_CALC_HELP_H
#define BRENVIK_CALC_HELP_H

#include <string>

std::string usageText(const std::string& program);
std::string versionText(const std::string& program);
std::string shortUsageText();

#endif
