// Fuzz target: map files of both layouts, as digitizers, spreadsheets and hostile
// senders save them. Whatever the bytes, the reader ends with a map or one message,
// and the message holds no raw control character and no invalid UTF-8.
#include "map_files/map_file.h"
#include "text_and_files/text.h"

#include "fuzz_args.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    MapFileDefaults defaults;
    defaults.flowInKgPerS = size % 2 == 1;
    const MapLoad load = parseMapText(text, "fuzz.csv", defaults);
    if (!load.error.empty() && !safeToShow(load.error))
        std::abort();
    if (load.error.empty() && load.map.surge.size() < 2)
        std::abort(); // a map always has its surge line
    if (load.error.empty()) {
        for (const SpeedLine& line : load.map.speedLines)
            if (!line.efficiencyPct.empty() && line.efficiencyPct.size() != line.points.size())
                std::abort(); // a measured point has its efficiency
        // Reading the map anywhere, inside and out, ends with a reading.
        const MapPoint first = load.map.surge.front(), last = load.map.surge.back();
        for (const MapPoint p :
             {first, last, MapPoint{(first.flow + last.flow) / 2, (first.ratio + last.ratio) / 2},
              MapPoint{0, 0}, MapPoint{1e300, 1e300}})
            readMap(load.map, p);
    }
    return 0;
}
