// Fuzz target: brenvik-match's form from any command line (arguments split at NUL
// bytes) and back. Every option of ours that the command line names comes back once
// for each time it was given, and reading the form's options never crashes.
#include "../../match/form.h"
#include "request/option_words.h"
#include "request/request.h"

#include "fuzz_args.h"
#include <algorithm>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>> sorted(const std::vector<GivenOption>& given) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const GivenOption& g : given)
        if (!g.text.empty() || !findOption(g.name) || findOption(g.name)->kind == ValueKind::none)
            out.push_back({g.name, g.text});
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> args = splitAtNul(data, size);
    const MatchForm form = formFromArguments(args);
    const std::vector<GivenOption> back = formOptions(form);
    // Options given with a text come back with it; the form may add the required
    // quantities it always gives, empty.
    if (sorted(readOptionWords(args).given) != sorted(back))
        std::abort();
    const RequestRead read = readRequest(back);
    describe(read.fault);
    return 0;
}
