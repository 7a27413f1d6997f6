// The help texts drawn from the option table and the column table; each program puts
// its own usage line, examples and version around them.
#ifndef BRENVIK_CALC_HELP_H
#define BRENVIK_CALC_HELP_H

#include <string>
#include <vector>

// "(--cc|--ci|--cf|--litres) X" and the like, one for each quantity a request needs.
std::vector<std::string> requiredOptionsUsage();
// What a curve and a bar are, then every option by group with its help and range.
std::string optionsHelpText();
// The table's decimals, the columns of CSV and JSON, and the ranking.
std::string outputHelpText();

#endif
