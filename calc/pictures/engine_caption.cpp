/*
 * Builds the caption clause by clause in a fixed order: displacement, speeds, then either a power
 * target or a boost range, and last the ambient air. The request's unit system chooses between kW,
 * bar and kPa and hp, psi and psia, while displacement and air temperature keep their own units.
 */
#include "pictures/engine_caption.h"

#include "model/units.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>

std::string engineCaption(const SweepRequest& r) {
    const bool metric = r.units == Units::metric;
    // Indexed by the enum's integer value, so the order here must follow the enum's.
    const char* const displacementUnits[] = {"cc", "ci", "cf"};
    std::string out =
        "Engine " + formatNumber(r.displacement) + " " + displacementUnits[int(r.displacementUnit)];
    if (!r.speeds.empty())
        out += ", " + formatNumber(r.speeds.front()) +
               (r.speeds.size() > 1 ? " to " + formatNumber(r.speeds.back()) : "") + " rpm";
    if (r.target) {
        out += ", power target " + (metric ? fixedNumber(r.targetHp * kwPerHp, 0) + " kW"
                                           : fixedNumber(r.targetHp, 0) + " hp");
    } else if (!r.boost.points.empty()) {
        // The points are not empty here, so both infinities are replaced by the first point.
        double low = INFINITY, high = -INFINITY;
        for (const auto& point : r.boost.points)
            low = std::min(low, point.second), high = std::max(high, point.second);
        const bool ratio = r.boostUnit == BoostUnit::ratio;
        // Points that aren't ratios count as psi: at about 14.5 psi to the bar, 29 psi prints as
        // 2.00 bar.
        const double scale = ratio || !metric ? 1 : 1 / psiPerBar;
        const int decimals = ratio || metric ? 2 : 1;
        const std::string unit = ratio ? "" : metric ? " bar" : " psi";
        out += std::string(ratio ? ", pressure ratio " : ", boost ") +
               fixedNumber(low * scale, decimals) +
               (high > low ? " to " + fixedNumber(high * scale, decimals) : "") + unit;
        if (r.boostAtManifold)
            out += " in the manifold";
    }
    out += ", ambient " +
           (metric ? fixedNumber(r.ambientPsia / psiPerKpa, 1) + " kPa"
                   : fixedNumber(r.ambientPsia, 2) + " psia") +
           " and " + formatNumber(r.airTemp) + (r.airTempUnit == TemperatureUnit::c ? " C" : " F");
    return out;
}
