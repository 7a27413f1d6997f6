// Reading what a sweep is asked to do from option texts: brenvik-sweep gives them from
// its command line, brenvik-match from its form; its maps loaded and checked, and the
// calculation's inputs at each speed.
#ifndef BRENVIK_CALC_REQUEST_H
#define BRENVIK_CALC_REQUEST_H

#include "map_files/loaded_maps.h"
#include "map_files/map_file.h"
#include "map_files/turbine_file.h"
#include "model/charge_air.h"
#include "request/options.h"
#include "request/sweep_request.h"

#include <functional>
#include <string>
#include <vector>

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

// Loads the request's maps into `maps`, names them apart and checks what needs them.
OptionFault loadMaps(const SweepRequest& request, const MapLoader& load, LoadedMaps& maps);

// Reads a turbine map file: loadTurbineFile, or a caller's cache of it.
using TurbineLoader =
    std::function<TurbineMapLoad(const std::string& path, const TurbineFileDefaults&)>;

// Loads the request's turbine maps into `maps` and checks them against the compressor
// maps and the turbine's efficiency.
OptionFault loadTurbines(const SweepRequest& request, const TurbineLoader& load, LoadedMaps& maps);

// The calculation's inputs at one speed, the curves read there.
ChargeAirInputs inputsAt(const SweepRequest& request, double rpm);

#endif
