// Fuzz target: turbine map files, ours and test benches' tables, as digitizers,
// spreadsheets and hostile senders save them. Whatever the bytes, the reader ends with a map or one
// message, and the message holds no raw control character and no invalid UTF-8; a map read has
// curves of two points or more, ratios above 1 in order, and its balance against a compressor gives
// an answer or says short, and whether it drives, asked alone, is that answer.
#include "map_files/turbine_file.h"
#include "model/turbine_balance.h"
#include "text_and_files/text.h"

#include "fuzz_args.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TurbineFileDefaults defaults;
    defaults.hasReference = size % 2 == 1;
    defaults.referenceRankine = 518.67;
    defaults.referencePsia = 14.5;
    defaults.hasVane = size % 3 == 0;
    defaults.vane = 0.2;
    const TurbineMapLoad load = parseTurbineMapText(text, "fuzz.csv", defaults);
    if (!load.fault.empty()) {
        if (!safeToShow(load.fault))
            std::abort();
        return 0;
    }
    for (const TurbineLine& line : load.map.lines) {
        if (line.points.size() < 2)
            std::abort();
        for (size_t i = 0; i < line.points.size(); ++i)
            if (!(line.points[i].ratio > 1) ||
                (i > 0 && line.points[i].ratio < line.points[i - 1].ratio))
                std::abort();
    }
    const TurbineInputs in = {20, 12.5, 77, 300, 30, 1600, 14.7, 1, 65};
    const MappedTurbineBalance b = balanceWithMap(in, oneMap(load.map), 150000);
    if (b.balance.zone != TurbineZone::shortOfPower && !(b.balance.expansionRatio >= 1))
        std::abort();
    // Whether it drives, asked alone, is the balance's answer.
    if (turbineDrives(in, oneMap(load.map), 150000) !=
        (b.balance.zone != TurbineZone::shortOfPower))
        std::abort();
    return 0;
}
