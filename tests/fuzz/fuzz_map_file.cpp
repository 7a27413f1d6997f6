// Fuzz target: map files of both layouts, as digitizers, spreadsheets and hostile
// senders save them. Whatever the bytes, the reader ends with a map or one message,
// and the message holds no raw control character and no invalid UTF-8.
#include "map_file.h"
#include "text.h"

#include "fuzz_args.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// No control character, and every byte outside ASCII part of well-formed UTF-8:
// escaping leaves the message as it is.
bool safeToShow(const std::string& message) {
    return freeOfControls(message) && printableText(message) == message;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    MapFileDefaults defaults;
    defaults.flowInKgPerS = size % 2 == 1;
    const MapLoad load = parseMapText(text, "fuzz.csv", defaults);
    if (!load.error.empty() && !safeToShow(load.error))
        std::abort();
    if (load.error.empty() && load.map.surge.size() < 2)
        std::abort(); // a map always has its surge line
    return 0;
}
