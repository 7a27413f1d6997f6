/*
 * Words one option's fault for the user; a fault is there exactly when its reason is not empty.
 */
#include "request/sweep_request.h"

#include "text_and_files/text.h"

bool isFault(const OptionFault& f) {
    return !f.reason.empty();
}

std::string describe(const OptionFault& f) {
    if (!isFault(f))
        return "";
    if (!f.quoteText)
        return f.option + ": " + f.reason;
    return f.option + " " + quotedForMessage(f.text) + ": " + f.reason;
}
