/*
 * Splits a FROM:TO text into two numbers of seconds and refuses a reversed window.
 */
#include "request/log_request.h"

#include "request/curve.h"
#include "text_and_files/text.h"

std::string parseTimeWindow(const std::string& text, double& fromS, double& toS) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos)
        return "must be FROM:TO in seconds";
    if (!parseNumber(text.substr(0, colon), fromS) || !parseNumber(text.substr(colon + 1), toS))
        return "must be FROM:TO, two numbers of seconds";
    // Written so that a NaN fails too; equal ends pass, so 5:5 is accepted.
    if (!(fromS <= toS))
        return "FROM is above TO";
    return "";
}
