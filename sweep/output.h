// brenvik-sweep's rows as a table for the terminal, CSV and JSON.
#ifndef BRENVIK_SWEEP_OUTPUT_H
#define BRENVIK_SWEEP_OUTPUT_H

#include "sweep.h"

#include <string>

// Right-aligned columns under a header; the tuner's columns, or all of them.
std::string renderTable(const SweepTable& table, bool allColumns);
// Every column, named with its unit.
std::string renderCsv(const SweepTable& table);
std::string renderJson(const SweepTable& table);

#endif
