// The general charge-air calculation under the sweep and its boost solved for a flow.
// Expected figures come from an independent restatement of the documented formulas in
// Python (tests/figures/sweep_figures.py), so they are compared to a relative 1e-12:
// the order of the operations differs.
#include "model/boost_solve.h"
#include "model/charge_air.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tolerance scales with the expected figure: 21.27 may be off by about 2e-11. An expected
// value of zero would leave no tolerance at all, so exact results are compared with EXPECT_EQ
// instead.
void expectClose(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-12 * std::fabs(expected)) << what;
}

// 2000 cc at 6000 rpm, 90 %, 10 psi, 25 C, 70 % and 70 %, 1 psi lost.
ChargeAirInputs tenPsi() {
    // Each caller gets its own copy and changes only what its test is about. Ambient pressure,
    // inlet loss and compressor count keep their defaults: 14.7 psia, no loss and one compressor.
    ChargeAirInputs in;
    in.displacementUnit = DisplacementUnit::cc;
    in.displacement = 2000;
    in.rpm = 6000;
    in.volEff = 90;
    in.boostUnit = BoostUnit::psi;
    in.boost = 10;
    in.airTempUnit = TemperatureUnit::c;
    in.airTemp = 25;
    in.turboEff = 70;
    in.interEff = 70;
    in.dropUnit = PressureUnit::psi;
    in.drop = 1;
    return in;
}

} // namespace

TEST(ChargeAir, AltitudeLowersTheInletAndRaisesThePressureRatio) {
    EXPECT_NEAR(pressureAtAltitudeFt(5000), 12.231184091391526, 1e-13);
    EXPECT_EQ(pressureAtAltitudeFt(0), 14.7);
    ChargeAirInputs in = tenPsi();
    in.ambientPsia = pressureAtAltitudeFt(5000);
    const ChargeAir air = computeChargeAir(in);
    expectClose(air.pressureRatio, 1.8175823309730197, "pressure ratio");
    expectClose(air.engineMassFlow, 18.861354997504048, "mass flow");
    expectClose(air.correctedFlow, 21.353422136460278, "corrected flow");
    expectClose(air.model.temp_before_intercooler.f, 218.33233774322838, "compressor outlet");
    expectClose(air.model.temp_after_intercooler.f, 119.39970132296853, "intercooler outlet");
    // This is the pressure at the compressor, ambient plus 10 psi; the 1 psi intercooler drop is
    // not yet taken off.
    expectClose(air.outletPsia, 22.231184091391526, "outlet");

    const ChargeAir sea = computeChargeAir(tenPsi());
    expectClose(sea.pressureRatio, 1.6802721088435375, "sea-level ratio");
    expectClose(sea.engineMassFlow, 21.274610053392998, "sea-level flow");
    expectClose(sea.correctedFlow, 20.040445566599832, "sea-level corrected flow");
}

TEST(ChargeAir, InletLossRaisesThePressureRatio) {
    ChargeAirInputs in = tenPsi();
    // The loss lowers only the inlet, 14.7 - 0.5 = 14.2. The outlet stays at 24.7, so the ratio is
    // 24.7 / 14.2 = 1.739.
    in.inletLossPsi = 0.5;
    const ChargeAir air = computeChargeAir(in);
    expectClose(air.inletPsia, 14.2, "inlet");
    expectClose(air.pressureRatio, 1.73943661971831, "pressure ratio");
    expectClose(air.engineMassFlow, 21.177725212213975, "mass flow");
    expectClose(air.correctedFlow, 20.651617081122627, "corrected flow");
    EXPECT_GT(air.pressureRatio, computeChargeAir(tenPsi()).pressureRatio);
}

TEST(ChargeAir, TwoTurbosHalveTheFlowOfEach) {
    ChargeAirInputs in = tenPsi();
    const ChargeAir one = computeChargeAir(in);
    in.compressors = 2;
    const ChargeAir two = computeChargeAir(in);
    // The engine's flow is the total, while massFlow and correctedFlow are per compressor. Halving
    // a double is exact, so these comparisons need no tolerance.
    EXPECT_EQ(two.engineMassFlow, one.engineMassFlow);
    EXPECT_EQ(two.massFlow, one.massFlow / 2);
    EXPECT_EQ(two.correctedFlow, one.correctedFlow / 2);
    EXPECT_EQ(two.pressureRatio, one.pressureRatio);
}

TEST(ChargeAir, WithoutAnIntercoolerTheChargeLeavesAsHotAsTheCompressorMakesIt) {
    ChargeAirInputs in = tenPsi();
    in.interEff = 0;
    in.drop = 0;
    const ChargeAir air = computeChargeAir(in);
    EXPECT_EQ(air.model.temp_after_intercooler.f, air.model.temp_before_intercooler.f);
    // Less than the 21.27 of the intercooled case even with no pressure drop, since the hotter
    // charge is less dense.
    expectClose(air.engineMassFlow, 19.31126220217572, "mass flow");
}

// At the standard atmosphere the model holds what the window's fields would store.
TEST(ChargeAir, StandardConditionsStoreTheBoostAsTheWindowDoes) {
    ChargeAirInputs in = tenPsi();
    in.boostUnit = BoostUnit::barOf14_7Psi;
    in.boost = 0.7;
    in.dropUnit = PressureUnit::barOf14_7Psi;
    in.drop = 0.1;
    const ChargeAir air = computeChargeAir(in);
    // The sum is written out because exact equality depends on the same rounding; a detour through
    // psi could change the last bit.
    EXPECT_EQ(air.model.presRatio, 0.7 + 1);
    EXPECT_EQ(air.model.pres.bar, 0.7);
    EXPECT_EQ(air.model.pres_drop.bar, 0.1);
}

TEST(BoostSolve, FeedingTheSolvedBoostForwardGivesBackTheTarget) {
    for (double target : {11.0, 15.0, 25.0, 40.0}) {
        SCOPED_TRACE(target);
        ChargeAirInputs in = tenPsi();
        in.ambientPsia = pressureAtAltitudeFt(5000);
        in.inletLossPsi = 0.3;
        const BoostSolution solution = solveBoostForFlow(in, target);
        // Stops the test before an unsolved result is fed forward; the trace names the target.
        ASSERT_EQ(solution.outcome, BoostSolution::solved);
        in.boostUnit = BoostUnit::psi;
        in.boost = solution.result.boostPsi;
        const ChargeAir forward = computeChargeAir(in);
        // The forward pass is held to 1e-4 of the target, the solver's own flow to the much
        // tighter 1e-8.
        EXPECT_NEAR(forward.engineMassFlow, target, 1e-4 * target);
        EXPECT_NEAR(solution.result.engineMassFlow, target, 1e-8 * target);
    }
}

TEST(BoostSolve, ATargetBeyondAPressureRatioOf6IsUnreachable) {
    const BoostSolution solution = solveBoostForFlow(tenPsi(), 500);
    EXPECT_EQ(solution.outcome, BoostSolution::unreachable);
    // An unreachable target still returns figures, those at the highest ratio tried.
    EXPECT_NEAR(solution.result.pressureRatio, highestSolvedRatio, 1e-12);
    // A target below the unboosted flow needs no boost.
    const BoostSolution none = solveBoostForFlow(tenPsi(), 1);
    EXPECT_EQ(none.outcome, BoostSolution::noBoostNeeded);
    // The 10 psi in the inputs is no lower bound: the solver replaces it with exactly zero.
    EXPECT_EQ(none.result.boostPsi, 0);
}
