// brenvik-match: the engine's operating line on a compressor map, in a window.
// Takes brenvik-sweep's options; a faulty option or map opens the window all the same,
// with the fault shown in it.
#include "match_window.h"

#include <FL/Fl.H>

#include <string>
#include <vector>

namespace {

// Without options the window starts from an engine a tuner can change at once.
const std::vector<std::string> startingInputs = {"--cc",        "2000",
                                                 "--rpm",       "2000:7000:250",
                                                 "--ve",        "2000:85,4500:98,7000:92",
                                                 "--psi",       "2500:5,4000:18,7000:16",
                                                 "--temp-c",    "25",
                                                 "--turbo-eff", "72",
                                                 "--inter-eff", "70",
                                                 "--drop-psi",  "1.5",
                                                 "--afr",       "12.5",
                                                 "--bsfc",      "0.55"};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        args = startingInputs;
    // The toolkit's own file chooser, the same on every desktop.
    Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    MatchWindow* w = makeMatchWindow(args);
    w->window->xclass("brenvik-match");
    static char name[] = "brenvik-match";
    static char* noArguments[] = {name, nullptr};
    w->window->show(1, noArguments);
    return Fl::run();
}
