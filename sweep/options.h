// brenvik-sweep's command line: what the user asked for, read and checked.
#ifndef BRENVIK_SWEEP_OPTIONS_H
#define BRENVIK_SWEEP_OPTIONS_H

#include "charge_air.h"
#include "compressor_map.h"
#include "curve.h"

#include <string>
#include <vector>

enum class OutputFormat { table, csv, json };

const double kwPerHp = 0.745699872;

struct SweepRequest {
    DisplacementUnit displacementUnit = DisplacementUnit::cc;
    double displacement = 0;
    std::vector<double> speeds;
    Curve volEff;
    BoostUnit boostUnit = BoostUnit::bar;
    Curve boost; // empty with a power target
    TemperatureUnit airTempUnit = TemperatureUnit::c;
    double airTemp = 0;
    Curve turboEff;
    Curve interEff; // 0: no intercooler
    PressureUnit dropUnit = PressureUnit::bar;
    double drop = 0;
    double ambientPsia = standardPsia;
    double inletLossPsi = 0;
    int turbos = 1;
    bool power = false; // --afr and --bsfc given
    double afr = 0, bsfc = 0;
    bool target = false; // --target-hp or --target-kw given
    double targetHp = 0;
    std::vector<CompressorMap> maps; // --map, up to 8, read and checked
    bool turboEffFromMap = false;    // --turbo-eff map
    OutputFormat format = OutputFormat::table;
    bool allColumns = false;
    std::string svgPath, pngPath, rankCsvPath;
    bool help = false, version = false;
};

struct ParseResult {
    SweepRequest request;
    std::string error; // empty when the arguments are good
};

const size_t mostMaps = 8;

// Reads and checks the arguments (without the program name), and the map files.
ParseResult parseArguments(const std::vector<std::string>& args);

// The calculation's inputs at one speed, the curves read there.
ChargeAirInputs inputsAt(const SweepRequest& request, double rpm);

const char* usageText();
const char* shortUsageText();

#endif
