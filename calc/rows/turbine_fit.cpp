/*
 * Finds the turbine efficiency factor whose calculated exhaust pressure comes closest to a log's.
 * Each trial factor runs a whole sweep, and its squared differences from the log's steps are
 * summed. A golden-section search narrows the range of factors by comparing those sums. The factor
 * it ends on is swept once more for its rms and number of speeds, which decide between a fault, a
 * fit and a fit with a warning.
 */
#include "rows/turbine_fit.h"

#include "rows/sweep.h"
#include "text_and_files/text.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Misses {
    double sumOfSquares = 0;
    size_t speeds = 0;
};

// The request is taken by value, so a trial factor never reaches the caller's.
Misses missesAt(SweepRequest r, const LoadedMaps& maps, const MeasuredLog& log, double factor) {
    r.turbine.efficiencyFactor = factor;
    const SweepTable table = computeSweep(r, maps);
    Misses m;
    const size_t speeds = r.speeds.size();
    for (size_t pass = 0; pass < log.passes(); ++pass) {
        const std::vector<LogStep>& steps = logSteps(log, pass);
        for (size_t s = 0; s < steps.size(); ++s) {
            // The table holds one block of rows for each pass: with 5 speeds, step 2 of pass 1 is
            // row 7.
            const double calculated = table.rows[pass * speeds + s].turbine.emapPsi;
            if (!std::isfinite(steps[s].emapPsi) || !std::isfinite(calculated))
                continue;
            m.sumOfSquares += (calculated - steps[s].emapPsi) * (calculated - steps[s].emapPsi);
            ++m.speeds;
        }
    }
    return m;
}

} // namespace

OptionFault fitEfficiencyFactor(const SweepRequest& r, const LoadedMaps& maps,
                                const MeasuredLog& log, FittedFactor& fit) {
    fit = FittedFactor();
    // The fit has been reset by now, so a caller sees fitted false here and after a fault.
    if (!r.turbine.efficiencyFactorFromLog)
        return {};
    const OptionFault none = {optionName(Option::turbineEffFactor), "log", "", true};
    bool logged = false;
    for (const LogChannel& c : log.channels)
        logged = logged || c.kind == LogKind::emap;
    if (!logged)
        return {none.option, none.text,
                "the log has no exhaust manifold pressure (EMAP) channel; name one with " +
                    std::string(optionName(Option::logColumn)) + " emap=NAME",
                true};
    // Golden-section search: the misses fall, then rise, as the factor grows.
    const double golden = (std::sqrt(5.0) - 1) / 2;
    double low = lowestFittedFactor, high = highestFittedFactor;
    // The first bracket, 0.3 to 1.5, is tried at about 0.758 and 1.042.
    double a = high - golden * (high - low), b = low + golden * (high - low);
    double missA = missesAt(r, maps, log, a).sumOfSquares,
           missB = missesAt(r, maps, log, b).sumOfSquares;
    // Each round keeps about 0.618 of the bracket, so 1.2 shrinks below 1e-4 in 20 rounds.
    while (high - low > fittedFactorTolerance) {
        if (missA <= missB) {
            // The golden ratio puts the kept inner point where the smaller bracket needs its other
            // one, so a round costs one sweep. The order matters: high takes b before b takes a.
            high = b, b = a, missB = missA;
            a = high - golden * (high - low);
            missA = missesAt(r, maps, log, a).sumOfSquares;
        } else {
            low = a, a = b, missA = missB;
            b = low + golden * (high - low);
            missB = missesAt(r, maps, log, b).sumOfSquares;
        }
    }
    const double factor = (low + high) / 2;
    const Misses best = missesAt(r, maps, log, factor);
    // Also keeps the mean below from dividing by zero.
    if (best.speeds == 0)
        return {none.option, none.text,
                "no logged EMAP lies near the sweep's speeds where a turbine is balanced", true};
    fit.fitted = true;
    fit.factor = factor;
    fit.rmsPsi = std::sqrt(best.sumOfSquares / double(best.speeds));
    fit.speeds = best.speeds;
    std::vector<std::string> why;
    // The middle of the last bracket never quite touches a bound, so lying within the tolerance of
    // one counts.
    if (factor - lowestFittedFactor <= fittedFactorTolerance ||
        highestFittedFactor - factor <= fittedFactorTolerance)
        why.push_back("it lies on a bound of its search (" + formatNumber(lowestFittedFactor) +
                      " to " + formatNumber(highestFittedFactor) + ")");
    if (fit.rmsPsi > fitWarningRmsPsi)
        why.push_back("the calculated EMAP misses the log's by more than " +
                      formatNumber(fitWarningRmsPsi) + " psi rms");
    for (size_t i = 0; i < why.size(); ++i)
        fit.warning += (i ? "; " : "") + why[i];
    if (!fit.warning.empty())
        fit.warning += ": check the log's EMAP channel and the turbine map";
    return {};
}
