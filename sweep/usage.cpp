/*
 * Builds the texts brenvik-sweep prints about itself: a short usage line wrapped to the terminal,
 * a version line and the full help. The option lists come from requiredOptionsUsage,
 * optionsHelpText and outputHelpText, so only the prose and the examples are written here.
 */
#include "usage.h"

#include "output/help.h"
#include "request/options.h"

const char* const sweepProgram = "brenvik-sweep";
// Built at start-up from sweepProgram, a constant that is ready before it; another source's static
// initialiser must not count on this vector being filled.
const std::vector<std::string> savedMatchPrograms = {sweepProgram, "brenvik-match"};

namespace {

const size_t usageWidth = 80, usageIndent = 8;

} // namespace

std::string sweepShortUsageText() {
    std::string out = "Usage: " + std::string(sweepProgram);
    size_t column = out.size();
    for (const std::string& part : requiredOptionsUsage()) {
        // The 1 is the space before the part. "Usage: brenvik-sweep" takes 20 columns, so a part
        // of 59 characters still fits in 80 and one of 60 moves to a new line, where that same
        // space puts it after 9 blanks.
        if (column + 1 + part.size() > usageWidth) {
            out += "\n" + std::string(usageIndent, ' ');
            column = usageIndent;
        }
        out += " " + part;
        column += 1 + part.size();
    }
    return out + " [options]\nTry '" + sweepProgram + " " + optionName(Option::help) +
           "' for every option and examples.\n";
}

std::string sweepVersionText() {
    return std::string(sweepProgram) + " " + BRENVIK_VERSION + "\n";
}

std::string sweepUsageText() {
    // Raw strings print line breaks and backslashes as they stand, so the examples can be pasted
    // into a shell; nothing wraps these lines.
    return "Usage: " + std::string(sweepProgram) + R"( OPTIONS

Runs Brenvik's charge-air calculation over a range of engine speeds and prints
one row per speed: boost, pressure ratio, compressor and intercooler outlet
temperatures, the air mass flow and the compressor's corrected flow for a
compressor map, and the power the air supports.

)" + optionsHelpText() +
           "\n" + outputHelpText() + R"(
Examples:
  brenvik-sweep --cc 2000 --rpm 2000:7000:500 --ve 2000:85,4500:98,7000:92 \
      --psi 2500:5,4000:18,7000:16 --temp-c 25 --turbo-eff 72 --inter-eff 70 \
      --drop-psi 1.5 --afr 12.5 --bsfc 0.55 --svg line.svg
  brenvik-sweep --cc 2000 --rpm 3000:7000:1000 --ve 95 --target-hp 300 \
      --afr 12.5 --bsfc 0.55 --temp-c 30 --turbo-eff 72 --inter-eff 75 \
      --altitude-ft 5000 --inlet-loss-psi 0.5
  brenvik-sweep --ci 350 --rpm 2000:6000:500 --ve 90 --bar 0.8 --temp-f 86 \
      --turbo-eff 70 --turbos 2 --csv
  brenvik-sweep --cc 2000 --rpm 2000:7000:500 --ve 2000:85,4500:98,7000:92 \
      --psi 2500:5,4000:18,7000:16 --temp-c 25 --inter-eff 70 --drop-psi 1.5 \
      --turbo-eff map --map examples/small-compressor.csv \
      --map examples/large-compressor.csv --svg maps.svg

Bad input gives one line on standard error naming the option and its text, exit
status 2 and no output; so does a file that cannot be written, which is removed.
)";
}
