// What a sweep is asked to do, read from option texts: brenvik-sweep gives them from
// its command line, brenvik-match from its form. The calculation's inputs at each
// speed follow from it.
#ifndef BRENVIK_CALC_REQUEST_H
#define BRENVIK_CALC_REQUEST_H

#include "charge_air.h"
#include "compressor_map.h"
#include "curve.h"
#include "log_request.h"
#include "map_file.h"
#include "options.h"
#include "turbine_file.h"

#include <functional>
#include <string>
#include <vector>

enum class OutputFormat { table, csv, json };

const double defaultTurbineInletF = 1600;

// The turbine, when one is asked for: curves over rpm, temperatures in F.
struct TurbineRequest {
    bool given = false;
    Curve efficiency;               // percent
    bool efficiencyFromMap = false; // the turbine maps'
    std::vector<std::string> mapPaths;
    TurbineFileDefaults defaults;
    std::vector<TurbineMap> maps; // the files of mapPaths, once loaded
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
    std::vector<CompressorMap> maps; // the files of mapPaths, once loaded
    OutputFormat format = OutputFormat::table;
    bool allColumns = false;
    Units units = Units::us;
    bool overlay = false; // several maps on one chart
    std::string svgPath, pngPath, rankCsvPath;
    LogRequest log;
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

struct RequestRead {
    SweepRequest request;
    OptionFault fault; // empty reason when the options are good
};

// Reads and checks the options, in the order given; maps are named, not yet loaded.
RequestRead readRequest(const std::vector<GivenOption>& given);

// Reads a map file: loadMapFile, or a caller's cache of it.
using MapLoader = std::function<MapLoad(const std::string& path, const MapFileDefaults&)>;

// A map named by its file without folder and ".csv", shown escaped; maps of the same
// name are told apart by their folder, then by a number.
std::vector<std::string> mapNames(const std::vector<std::string>& paths);

// Loads the request's maps, names them apart and checks what needs them.
OptionFault loadMaps(SweepRequest& request, const MapLoader& load);

// Reads a turbine map file: loadTurbineFile, or a caller's cache of it.
using TurbineLoader =
    std::function<TurbineMapLoad(const std::string& path, const TurbineFileDefaults&)>;

// Loads the request's turbine maps and checks them against the compressor maps and the
// turbine's efficiency.
OptionFault loadTurbines(SweepRequest& request, const TurbineLoader& load);

// The turbine map of a map's rows (or the one block), or nullptr without one.
const TurbineMap* turbineMapFor(const SweepRequest& request, size_t pass);

// The calculation's inputs at one speed, the curves read there.
ChargeAirInputs inputsAt(const SweepRequest& request, double rpm);

#endif
