// Boosts found by searches: given on 0.01 psi steps, each the edge between where
// something holds and where it does not, found by halving.
#ifndef BRENVIK_CALC_BOOST_EDGES_H
#define BRENVIK_CALC_BOOST_EDGES_H

#include <algorithm>
#include <cmath>

// Boosts found are given on these steps.
const double reachableStepsPerPsi = 100;

// A boost found is given on the 0.01 psi step at or below it; a boost within a
// millionth of a step under one is taken as on it (0.29 psi is 28.999... steps).
const double stepSlack = 1e-6;
inline double stepsBelow(double psi) {
    return std::floor(psi * reachableStepsPerPsi + stepSlack);
}
inline double roundedDown(double psi) {
    return stepsBelow(psi) / reachableStepsPerPsi;
}

// A guess at an edge narrows its bracket to this many steps around it where it can.
const int guessSteps = 2;

// The highest boost between low and high for which `holds` is true, where it holds at
// low and not at high, on the 0.01 psi steps: the step at or below the edge, found by
// halving to within a step and asking the one step above. A guess within the bracket
// (where the edge lies in the row before's way) is asked first, and a few steps beside it.
template <class Holds>
double highestHolding(double low, double high, Holds holds, double guess = NAN) {
    const double step = 1 / reachableStepsPerPsi, beside = guessSteps * step;
    const double at = roundedDown(guess);
    if (at > low && at < high && high - low > 2 * beside) {
        if (holds(at)) {
            low = at;
            if (at + beside < high)
                (holds(at + beside) ? low : high) = at + beside;
        } else {
            high = at;
            if (at - beside > low)
                (holds(at - beside) ? low : high) = at - beside;
        }
    }
    while (high - low > step) {
        const double middle = (low + high) / 2;
        (holds(middle) ? low : high) = middle;
    }
    const double steps = stepsBelow(low);
    const double above = (steps + 1) / reachableStepsPerPsi;
    return above < high && holds(above) ? above : steps / reachableStepsPerPsi;
}

// The highest boost from a step up to `top` for which `holds` is true (it holds below
// an edge and not above it), looked for outward from `start` in steps that double from
// `firstStep` up to `largestStep`; NaN where it holds nowhere, `top` where it holds there.
template <class Holds>
double edgeNear(double start, double top, double firstStep, Holds holds,
                double largestStep = INFINITY, double guess = NAN) {
    const double lowest = 1 / reachableStepsPerPsi;
    double low = std::clamp(start, lowest, top), high = top;
    if (holds(low)) {
        for (double step = firstStep;; step = std::min(2 * step, largestStep)) {
            if (low >= top)
                return top;
            const double next = std::min(top, low + step);
            if (!holds(next)) {
                high = next;
                break;
            }
            low = next;
        }
    } else {
        for (double step = firstStep;; step = std::min(2 * step, largestStep)) {
            high = low;
            if (high <= lowest)
                return NAN;
            low = std::max(lowest, high - step);
            if (holds(low))
                break;
        }
    }
    return highestHolding(low, high, holds, guess);
}

#endif
