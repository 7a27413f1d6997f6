// A quantity over engine speed: points RPM:VALUE with rising rpm, straight between
// the points and flat outside them; one number is the same at every speed.
#ifndef BRENVIK_CALC_CURVE_H
#define BRENVIK_CALC_CURVE_H

#include <string>
#include <utility>
#include <vector>

struct Curve {
    std::vector<std::pair<double, double>> points; // (rpm, value), rising rpm

    double at(double rpm) const;
    bool isConstant() const { return points.size() == 1; }
};

// Reads "X" or "RPM:X,RPM:X,..."; on a fault returns why, else an empty string.
std::string parseCurve(const std::string& text, Curve& curve);

#endif
