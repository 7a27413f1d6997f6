// brenvik-sweep: the window's calculation over a range of engine speeds, with the
// air mass flow and the compressor's corrected flow for compressor maps.
#ifndef BRENVIK_SWEEP_SWEEP_H
#define BRENVIK_SWEEP_SWEEP_H

#include "turbo.h"

#include <string>
#include <vector>

enum class OutputFormat { table, csv, json };

// One quantity as given on the command line: the option that gave it and its value.
struct GivenValue {
    std::string option; // empty when not given
    double value = 0;
};

struct SweepRequest {
    GivenValue displacement; // --cc, --ci or --cf
    std::vector<double> speeds;
    GivenValue volEff;
    GivenValue boost;   // --psi, --bar or --ratio
    GivenValue airTemp; // --temp-f or --temp-c
    GivenValue turboEff;
    GivenValue interEff;
    GivenValue drop; // --drop-psi or --drop-bar; none means no loss
    OutputFormat format = OutputFormat::table;
    std::string svgPath;
    bool help = false;
};

struct ParseResult {
    SweepRequest request;
    std::string error; // empty when the arguments are good
};

// Reads and checks the arguments (without the program name).
ParseResult parseArguments(const std::vector<std::string>& args);

// The model with the request's inputs stored as the window's handlers store them.
brenvik modelFor(const SweepRequest& request, double rpm);

// The columns of a row: the speed, the window's eighteen values in the order
// Compute writes them, the air mass flow and the corrected flow.
const std::vector<std::string>& columnNames();

// One row for one speed, in the order of columnNames().
std::vector<double> computeRow(const SweepRequest& request, double rpm);

// Six significant digits, as the window shows numbers.
std::string formatNumber(double x);

std::string renderTable(const std::vector<std::vector<double>>& rows);
std::string renderCsv(const std::vector<std::vector<double>>& rows);
std::string renderJson(const std::vector<std::vector<double>>& rows);

const char* usageText();

#endif
