// The example turbo on a 3.0 litre engine asking 15 psi: the example bench compressor,
// whose table states its rotor's inertia, and the example turbine, with the air-fuel
// ratio a run in time needs. The engine's speeds are the caller's.
#ifndef BRENVIK_TESTS_EXAMPLE_TURBO_ARGS_H
#define BRENVIK_TESTS_EXAMPLE_TURBO_ARGS_H

#include <string>
#include <vector>

inline std::vector<std::string> exampleTurboArgs(const std::string& examples,
                                                 const std::string& rpm) {
    return {"--cc",          "3000",
            "--rpm",         rpm,
            "--ve",          "95",
            "--psi",         "15",
            "--temp-c",      "25",
            "--turbo-eff",   "map",
            "--inter-eff",   "70",
            "--drop-psi",    "1.5",
            "--afr",         "12.5",
            "--bsfc",        "0.5",
            "--map",         examples + "/bench-compressor.txt",
            "--turbine",     examples + "/turbine.csv",
            "--turbine-eff", "map"};
}

#endif
