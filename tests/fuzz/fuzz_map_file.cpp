// Fuzz target: map files of both layouts, as digitizers, spreadsheets and hostile
// senders save them. Whatever the bytes, the reader ends with a map or one message,
// and the message holds no raw control character and no invalid UTF-8. A map read is
// read at points inside and out, and a turbo on it is stepped through a short spool run.
#include "map_files/map_file.h"
#include "model/spool.h"
#include "text_and_files/text.h"

#include "fuzz_args.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// 50 ms of a 2 litre engine at full throttle with a made-up turbine: a fault or a run
// whose every step has its figures, never a crash or a hang.
void spoolOn(const CompressorMap& map) {
    static TurbineMap turbine = [] {
        TurbineMap t;
        t.name = "made-up";
        t.lines = {{NAN, {{1.2, 6, 60}, {2, 11, 66}, {3, 13, 62}}}};
        t.referenceRankine = 545, t.referencePsia = 14.7;
        t.hasEfficiency = true;
        sortTurbineMap(t);
        return t;
    }();
    SpoolSetup setup;
    setup.compressor = &map;
    setup.afr = 12.5;
    setup.inertiaKgM2 = 4e-5;
    setup.chargeVolumeL = 6, setup.exhaustVolumeL = 2;
    setup.durationS = 0.05;
    setup.fromRpm = setup.toRpm = 3500;
    setup.targetAt = [](double rpm) {
        SpoolTarget at;
        at.in.displacement = 2000;
        at.in.rpm = rpm;
        at.in.volEff = 90;
        at.in.airTemp = 25;
        at.in.turboEff = 70, at.in.interEff = 70;
        at.in.dropUnit = PressureUnit::psi, at.in.drop = 1.5;
        at.boostPsi = 15;
        at.turbineInletF = 1600;
        at.turbine = oneMap(turbine);
        return at;
    };
    const SpoolTrace trace = runSpool(setup);
    // At most its 51 steps of 1 ms; fewer where it settles to the last bit before.
    if (trace.fault.empty() && (trace.steps.empty() || trace.steps.size() > 51))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    MapFileDefaults defaults;
    defaults.flowInKgPerS = size % 2 == 1;
    const MapLoad load = parseMapText(text, "fuzz.csv", defaults);
    if (!load.fault.empty() && !safeToShow(load.fault))
        std::abort();
    if (load.fault.empty() && load.map.surge.size() < 2)
        std::abort(); // a map always has its surge line
    if (load.fault.empty()) {
        for (const SpeedLine& line : load.map.speedLines)
            if (!line.efficiencyPct.empty() && line.efficiencyPct.size() != line.points.size())
                std::abort(); // a measured point has its efficiency
        // Reading the map anywhere, inside and out, ends with a reading.
        const MapPoint first = load.map.surge.front(), last = load.map.surge.back();
        for (const MapPoint p :
             {first, last, MapPoint{(first.flow + last.flow) / 2, (first.ratio + last.ratio) / 2},
              MapPoint{0, 0}, MapPoint{1e300, 1e300}})
            readMap(load.map, p);
        spoolOn(load.map);
    }
    return 0;
}
