// brenvik-sweep's command line as the options it gives, in the order given.
#ifndef BRENVIK_SWEEP_COMMAND_LINE_H
#define BRENVIK_SWEEP_COMMAND_LINE_H

#include "request.h"

#include <string>
#include <vector>

struct CommandLine {
    std::vector<GivenOption> given;
    std::string error; // what the command line itself gets wrong: an unknown option, ...
};

// The arguments without the program name; each option of the table once or more.
CommandLine readCommandLine(const std::vector<std::string>& args);

#endif
