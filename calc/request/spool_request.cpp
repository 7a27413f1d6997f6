/*
 * Splits the text at its colons, reads three finite numbers and checks that they make a rising
 * ramp; the first rule broken gives the reason returned.
 */
#include "request/spool_request.h"

#include "text_and_files/text.h"

#include <vector>

std::string parseRamp(const std::string& text, double& fromRpm, double& toRpm, double& rpmPerS) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1)
        parts.push_back(text.substr(start, colon - start));
    parts.push_back(text.substr(start));
    if (parts.size() != 3)
        return "must be FROM:TO:RATE, rpm, rpm and rpm/s";
    double numbers[3];
    for (size_t i = 0; i < 3; ++i)
        if (!parseNumber(parts[i], numbers[i]) || !std::isfinite(numbers[i]))
            return "must be FROM:TO:RATE, three numbers";
    // Set before the range checks, so a refused 3000:2000:500 still leaves its numbers with the
    // caller.
    fromRpm = numbers[0], toRpm = numbers[1], rpmPerS = numbers[2];
    if (!(fromRpm > 0))
        return "FROM must be above 0 rpm";
    if (!(toRpm > fromRpm))
        return "TO must be above FROM";
    if (!(rpmPerS > 0))
        return "RATE must be above 0 rpm/s";
    return "";
}
