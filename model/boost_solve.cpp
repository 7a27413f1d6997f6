#include "model/boost_solve.h"

#include <cmath>

namespace {

const double tolerance = 1e-9;
const int maxRounds = 60;

} // namespace

BoostSolution solveBoostForFlow(ChargeAirInputs in, double targetEngineFlow) {
    in.boostUnit = BoostUnit::psi;
    auto flowAt = [&](double boostPsi) {
        in.boost = boostPsi;
        return computeChargeAir(in);
    };
    // The flow rises with the boost: bracket the target between no boost and the
    // highest ratio, then close in by regula falsi (Illinois), which keeps the bracket
    // and needs only a few rounds since the flow is nearly straight in the boost.
    double low = 0;
    double high = highestSolvedRatio * (in.ambientPsia - in.inletLossPsi) - in.ambientPsia;
    ChargeAir lowAir = flowAt(low);
    double lowGap = lowAir.engineMassFlow - targetEngineFlow;
    if (!(lowGap < 0))
        return {BoostSolution::noBoostNeeded, lowAir};
    ChargeAir highAir = flowAt(high);
    double highGap = highAir.engineMassFlow - targetEngineFlow;
    if (!(highGap >= 0))
        return {BoostSolution::unreachable, highAir};
    ChargeAir best = std::fabs(lowGap) < std::fabs(highGap) ? lowAir : highAir;
    int lastReplaced = 0;
    for (int round = 0; round < maxRounds; ++round) {
        const double boost = high - highGap * (high - low) / (highGap - lowGap);
        const ChargeAir air = flowAt(boost);
        const double gap = air.engineMassFlow - targetEngineFlow;
        best = air;
        if (std::fabs(gap) <= tolerance * targetEngineFlow || !(boost > low && boost < high))
            break;
        if (gap < 0) {
            low = boost;
            lowGap = gap;
            if (lastReplaced == -1)
                highGap /= 2;
            lastReplaced = -1;
        } else {
            high = boost;
            highGap = gap;
            if (lastReplaced == 1)
                lowGap /= 2;
            lastReplaced = 1;
        }
    }
    return {BoostSolution::solved, best};
}
