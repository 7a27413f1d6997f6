/*
 * Reads a curve from text and interpolates it over engine speed. parseCurve leaves a single point
 * at rpm 0 for a plain number, or else strictly rising points, and at() relies on both: it needs
 * at least one point and must not divide by zero.
 */
#include "request/curve.h"

#include "text_and_files/text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

double Curve::at(double rpm) const {
    if (rpm <= points.front().first)
        return points.front().second;
    if (rpm >= points.back().first)
        return points.back().second;
    size_t i = 1;
    // The end checks above keep this search within the points.
    while (points[i].first < rpm)
        ++i;
    const auto& [x0, y0] = points[i - 1];
    const auto& [x1, y1] = points[i];
    // Points 2000:80 and 4000:100 at 3000 rpm give 80 + 20 x 1000 / 2000 = 90.
    return y0 + (y1 - y0) * (rpm - x0) / (x1 - x0);
}

std::string parseCurve(const std::string& text, Curve& curve) {
    curve.points.clear();
    if (text.find(':') == std::string::npos) {
        double value;
        if (!parseNumber(text, value))
            return whyNotANumber(text);
        curve.points.push_back({0, value});
        return "";
    }
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // For the last point comma is npos; the count is then huge and substr takes the rest.
        const std::string point = text.substr(start, comma - start);
        const size_t colon = point.find(':');
        if (colon == std::string::npos)
            return "the point " + quotedForMessage(point) + " is not RPM:VALUE";
        double rpm, value;
        if (!parseNumber(point.substr(0, colon), rpm) || rpm <= 0)
            return "the point " + quotedForMessage(point) + " has no engine speed above 0";
        const std::string valueText = point.substr(colon + 1);
        if (!parseNumber(valueText, value))
            return "the point " + quotedForMessage(point) +
                   (outOfRange(valueText) ? ": its value is out of range" : " has no value");
        if (!curve.points.empty() && rpm == curve.points.back().first)
            return "the speed " + point.substr(0, colon) + " is given twice";
        if (!curve.points.empty() && rpm < curve.points.back().first)
            return "the speeds must rise from point to point";
        curve.points.push_back({rpm, value});
        if (comma == std::string::npos)
            return "";
        start = comma + 1;
    }
}
