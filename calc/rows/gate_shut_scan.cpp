#include "rows/gate_shut_scan.h"

#include "rows/boost_edges.h"

namespace {

// The gate-shut boost is looked for up steps of this from the lowest boost the compressor
// map reads.
const double shutScanStepPsi = 0.25;
// Where the shut turbine's surplus lies far from 0 for the way it moves, the scan strides
// over steps: at most this many, and no more than would take the surplus, moving on as it
// moved over the last stride, this share of its way to 0. A stride that ends across 0 (or
// beyond the map) is walked again step by step.
const int longestStride = 8;
const double strideShare = 0.5;

// One step of the scan: the shut turbine's surplus over the compressor (hp, NaN outside
// the compressor map) and the compressor's efficiency there.
struct ScanStep {
    int step;
    double surplusHp, efficiencyPct;
    bool outside() const { return std::isnan(surplusHp); }
    bool drives() const { return surplusHp >= 0; }
};

int strideAfter(const ScanStep& before, const ScanStep& here) {
    if (before.step == here.step)
        return 1;
    const double slope = (here.surplusHp - before.surplusHp) / (here.step - before.step);
    if (here.drives() ? slope >= 0 : slope <= 0)
        return longestStride; // moving away from 0
    const double steps = strideShare * std::fabs(here.surplusHp / slope);
    return steps >= longestStride ? longestStride : std::max(1, static_cast<int>(steps));
}

} // namespace

// Each step's match starts from the step below's efficiency (the first from scratch), so
// that what the scan finds depends on the speed alone, never on the asked boost.
ShutScan scanGateShut(double topPsi, const AirAtBoost& airAt,
                      const std::function<double(const CompressedAir&)>& surplusOf) {
    auto at = [&](int step, double guessPct) {
        const AirDetail how = std::isnan(guessPct) ? AirDetail::likeTheRow : AirDetail::matched;
        const CompressedAir air = airAt(step * shutScanStepPsi, how, guessPct);
        return ScanStep{step, air.outside ? NAN : surplusOf(air), air.efficiencyPct};
    };
    const int lastStep = static_cast<int>(std::floor(topPsi / shutScanStepPsi));
    ShutScan scan;
    ScanStep here{};
    for (int step = 1; step <= lastStep && (here.step == 0 || here.outside()); ++step)
        here = at(step, NAN); // up to where the map reads
    if (here.step == 0 || here.outside())
        return scan;
    // The last step driven before the first short one, and the first outside the map.
    ScanStep driven{}, before = here;
    int shortStep = 0, outsideStep = 0;
    enum { driving, falling, again, done } phase = driving;
    auto take = [&](const ScanStep& next) { // the next step up, or one a stride deems so
        if (next.outside()) {
            outsideStep = next.step;
            phase = done;
            return;
        }
        const double psi = next.step * shutScanStepPsi;
        if (phase == driving && next.drives())
            driven = next;
        else if (phase == driving)
            shortStep = next.step, phase = falling;
        else if (phase == falling && next.drives())
            scan.againFromPsi = scan.againToPsi = psi, phase = again;
        else if (phase == again && next.drives())
            scan.againToPsi = psi;
        else if (phase == again)
            phase = done; // the first band above is told
        before = here, here = next;
    };
    take(here);
    while (phase != done && here.step < lastStep) {
        const int stride = std::min(strideAfter(before, here), lastStep - here.step);
        const ScanStep probe = at(here.step + stride, here.efficiencyPct);
        if (stride > 1 && (probe.outside() || probe.drives() != here.drives())) {
            const int to = probe.step;
            while (phase != done && here.step < to)
                take(at(here.step + 1, here.efficiencyPct));
        } else {
            take(probe);
        }
    }
    // The edge to 0.01 psi between the step that holds and the next that does not, each
    // match started from the efficiency there (matched afresh, so that the edge does not
    // hang on the way the scan came).
    auto edgeAbove = [&](const ScanStep& from, int toStep, bool turbineToo) {
        const double fromPsi = from.step * shutScanStepPsi;
        const double guessPct = airAt(fromPsi, AirDetail::likeTheRow, NAN).efficiencyPct;
        auto holds = [&](double boost) {
            const CompressedAir air = airAt(boost, AirDetail::matched, guessPct);
            return !air.outside && (!turbineToo || surplusOf(air) >= 0);
        };
        return highestHolding(fromPsi, toStep * shutScanStepPsi, holds);
    };
    if (shortStep == 0) {
        scan.mapEndsFirst = true;
        scan.shutPsi =
            outsideStep == 0 ? here.step * shutScanStepPsi : edgeAbove(here, outsideStep, false);
    } else if (driven.step == 0) {
        scan.shutPsi = 0; // short of power at every boost the map reads
    } else {
        scan.shutPsi = edgeAbove(driven, shortStep, true);
    }
    return scan;
}
