// Where a rising function crosses zero, found by false position with the Illinois rule.
#ifndef BRENVIK_MODEL_FALSE_POSITION_H
#define BRENVIK_MODEL_FALSE_POSITION_H

struct Crossing {
    double low, high; // the bracket left: f(low) < 0 <= f(high)
    double last;      // the last point where f was asked
    bool met;         // `met` held there
};

// Between low and high, where below = f(low) < 0 <= above = f(high) for a rising f:
// false position, an end kept twice having its value halved (the Illinois rule), as sure
// as halving the bracket and many times faster on smooth functions. Stops after `steps`,
// where `met(f(x))` holds, or where the bracket is as narrow as a double allows.
template <class F, class Met>
Crossing falsePosition(double low, double high, double below, double above, int steps, F f,
                       Met met) {
    int kept = 0; // -1: the low end moved last, 1: the high end
    double last = high;
    for (int i = 0; i < steps; ++i) {
        double x = (low * above - high * below) / (above - below);
        if (!(x > low && x < high)) // a step that fails halves instead
            x = low + (high - low) / 2;
        if (!(x > low && x < high))
            break; // as narrow as a double allows
        const double fx = f(x);
        last = x;
        if (met(fx))
            return {low, high, x, true};
        if (fx < 0) {
            low = x, below = fx;
            if (kept == -1)
                above /= 2;
            kept = -1;
        } else {
            high = x, above = fx;
            if (kept == 1)
                below /= 2;
            kept = 1;
        }
    }
    return {low, high, last, false};
}

#endif
