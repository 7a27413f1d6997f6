// What a sweep is asked to do, as a record the option table fills; and what is wrong
// with one option.
#ifndef BRENVIK_CALC_SWEEP_REQUEST_H
#define BRENVIK_CALC_SWEEP_REQUEST_H

#include "map_files/map_load.h"
#include "model/charge_air.h"
#include "request/curve.h"
#include "request/log_request.h"
#include "request/spool_request.h"

#include <cmath>
#include <string>
#include <vector>

enum class OutputFormat { table, csv, json };

const double defaultTurbineInletF = 1600;

// The turbine, when one is asked for: curves over rpm, temperatures in F.
struct TurbineRequest {
    bool given = false;
    Curve efficiency;               // percent
    bool efficiencyFromMap = false; // the turbine maps'
    // The turbine maps' efficiency times this, for the pulse and heat losses a gas stand
    // does not see; with fromLog, fitted to the log's exhaust manifold pressure.
    double efficiencyFactor = 1;
    bool efficiencyFactorFromLog = false;
    std::vector<std::string> mapPaths;
    TurbineFileDefaults defaults;
    // A variable-vane table's position over rpm (--vane), or solved at each speed.
    Curve vane;
    bool vaneSolved = false;
    Curve inletF = {{{0, defaultTurbineInletF}}};
    double backPsi = 0;
};
// The units of the table and the pictures; CSV and JSON keep their named columns.
enum class Units { us, metric };

const size_t mostMaps = 8;
const size_t mostRows = 10000;
// A pressure ratio above this is no engine's: the boost is refused.
const double highestPressureRatio = 10;

struct SweepRequest {
    DisplacementUnit displacementUnit = DisplacementUnit::cc;
    double displacement = 0;
    std::vector<double> speeds;
    Curve volEff;
    BoostUnit boostUnit = BoostUnit::psi;
    Curve boost;                  // empty with a power target
    bool boostAtManifold = false; // the boost is the manifold's: the compressor adds the loss
    TemperatureUnit airTempUnit = TemperatureUnit::c;
    double airTemp = 0;
    Curve turboEff;
    bool turboEffFromMap = false; // read from the map at each point
    Curve interEff;               // 0: no intercooler
    double dropPsi = 0;
    double ambientPsia = standardPsia;
    double inletLossPsi = 0;
    int turbos = 1;
    bool power = false; // air-fuel ratio and BSFC given
    double afr = 0, bsfc = 0;
    TurbineRequest turbine;
    bool target = false; // a power target given
    double targetHp = 0;
    std::vector<std::string> mapPaths; // up to 8
    MapFileDefaults mapDefaults;
    OutputFormat format = OutputFormat::table;
    bool allColumns = false;
    Units units = Units::us;
    bool overlay = false;        // several maps on one chart
    double surgeMarginPct = NAN; // a line drawn on each map at this surge margin; NaN: none
    std::string svgPath, pngPath, rankCsvPath;
    double pictureWidth = 0, pictureHeight = 0; // --size in pixels; 0: each chart 800 by 600
    double speedLineRpm = NAN;                  // --speed-line: a map's speed line alone
    LogRequest log;
    SpoolRequest spool;
    bool help = false, version = false;
};

// One option as given: its name and its text ("" for a flag).
struct GivenOption {
    std::string name;
    std::string text;
};

// What is wrong with one option; `option` is empty when none is to blame.
struct OptionFault {
    std::string option; // as given, or the names of a missing quantity's options
    std::string text;
    std::string reason;
    bool quoteText = true; // false for a flag or a missing option
};

bool isFault(const OptionFault& fault);
// "--cc "0": must be ..." as brenvik-sweep prints it.
std::string describe(const OptionFault& fault);

#endif
