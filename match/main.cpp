// brenvik-match: the engine's operating line on a compressor map, in a window.
// Takes brenvik-sweep's options; a faulty option or map opens the window all the same,
// with the fault shown in it. --help (or -h) and --version print without a window. A
// saved match (FILE.brenvik) given alone opens as it was saved.
#include "form.h"
#include "match_files.h"
#include "output/help.h"
#include "request/option_words.h"
#include "request/options_file.h"

#include <FL/Fl.H>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const program = "brenvik-match";

// Without options the window starts from an engine a tuner can change at once.
std::vector<std::string> startingInputs() {
    const std::vector<std::pair<Option, const char*>> inputs = {
        {Option::cc, "2000"},
        {Option::rpm, "2000:7000:250"},
        {Option::ve, "2000:85,4500:98,7000:92"},
        {Option::psi, "2500:5,4000:18,7000:16"},
        {Option::tempC, "25"},
        {Option::turboEff, "72"},
        {Option::interEff, "70"},
        {Option::dropPsi, "1.5"},
        {Option::afr, "12.5"},
        {Option::bsfc, "0.55"}};
    std::vector<std::string> args;
    for (const auto& [option, text] : inputs) {
        args.push_back(optionName(option));
        args.push_back(text);
    }
    return args;
}

std::string usageText() {
    return "Usage: " + std::string(program) + R"( [FILE.brenvik | OPTIONS]

Opens a window that matches a turbo: the engine's operating line over a range of
engine speeds on compressor (and turbine) maps, the rows as a table, an engine
log's measured pull beside them. It takes brenvik-sweep's options, and a saved
match (FILE.brenvik, brenvik-sweep's own options) given alone opens as saved;
without options it starts from an example engine.

)" + optionsHelpText() +
           "\n" + outputHelpText();
}

std::string versionText() {
    return std::string(program) + " " + BRENVIK_VERSION + "\n";
}

// Prints to standard output, checked to the end; the exit status.
int print(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::perror(program);
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const GivenOption& g : readOptionWords(args).given) {
        if (g.name == optionName(Option::help))
            return print(usageText());
        if (g.name == optionName(Option::version))
            return print(versionText());
    }
    // A saved match given alone opens as it was saved; options files are read in place.
    std::string fileFault;
    if (args.size() == 1 && args[0].rfind("-", 0) != 0)
        args = {optionName(Option::options), args[0]};
    args = expandOptionsFiles(args, savedMatchPrograms, fileFault);
    // Words that do not read (an option without its value, a flag given one) open the
    // window all the same, with the fault shown.
    if (fileFault.empty())
        fileFault = readOptionWords(args).fault;
    if (args.empty())
        args = startingInputs();
    // The toolkit's own file chooser, the same on every desktop.
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    MatchWindow* w = makeMatchWindow(args);
    addFileMenu(*w);
    if (!fileFault.empty())
        showFault(*w, fileFault);
    w->window->xclass(program);
    static char name[] = "brenvik-match";
    static char* noArguments[] = {name, nullptr};
    w->window->show(1, noArguments);
    return Fl::run();
}
