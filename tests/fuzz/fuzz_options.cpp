// Fuzz target: brenvik-sweep's options as a command line gives them (arguments split
// at NUL bytes), read by the option reader and the request; a good request is computed
// and written in every format. Nothing may crash, and a fault is one safe message.
#include "output/output.h"
#include "request/option_words.h"
#include "request/options_file.h"
#include "request/request.h"
#include "rows/sweep.h"

#include "fuzz_args.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The same bytes as a saved match's text: words or one safe message.
    const OptionsFile saved =
        parseOptionsText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.brenvik",
                         {"brenvik-sweep", "brenvik-match"});
    if (!freeOfControls(saved.fault))
        std::abort();
    const OptionWords line = readOptionWords(splitAtNul(data, size));
    if (!line.fault.empty()) {
        if (!freeOfControls(line.fault))
            std::abort();
        return 0;
    }
    RequestRead read = readRequest(line.given);
    if (isFault(read.fault)) {
        if (!freeOfControls(describe(read.fault)))
            std::abort();
        return 0;
    }
    // Maps are not read from disk here: the map reader has a fuzzer of its own.
    if (!read.request.mapPaths.empty() || read.request.speeds.size() > 50)
        return 0;
    const SweepTable table = computeSweep(read.request, LoadedMaps());
    renderTable(table, true);
    renderCsv(table);
    renderJson(table);
    return 0;
}
