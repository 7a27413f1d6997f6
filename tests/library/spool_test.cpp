// A run in time in-process, its invariants from their definitions: the shaft's kinetic
// energy ½·J·ω² gains what the turbine gives less what the compressor and the bearings
// take; a long step ends at the steady row of its speed; halving the time step moves the
// time to 90 % by under 1 %. The same figures are restated from the CSV in
// tests/programs/spool_test.py.
#include "example_turbo_args.h"
#include "request_args.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const double pi = 3.14159265358979323846;

double omega(double rpm) {
    return rpm * 2 * pi / 60;
}

MatchAnswers stepAt(const std::string& rpm, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = exampleTurboArgs(EXAMPLES_DIR, rpm);
    args.insert(args.end(), {"--spool-at", rpm});
    args.insert(args.end(), more.begin(), more.end());
    const PreparedMatch prepared = matchFromArgs(args);
    EXPECT_FALSE(isFault(prepared.fault)) << describe(prepared.fault);
    MatchAnswers answers = runMatch(prepared);
    EXPECT_FALSE(isFault(answers.spool.fault)) << describe(answers.spool.fault);
    return answers;
}

} // namespace

TEST(SpoolRun, TheShaftGainsWhatTheTurbineGivesLessWhatTheCompressorAndBearingsTake) {
    for (const char* friction : {"0", "150"}) {
        SCOPED_TRACE(friction);
        const MatchAnswers answers = stepAt("3500", {"--friction-w", friction});
        ASSERT_EQ(answers.spool.runs.size(), 1u);
        const SpoolRun& run = answers.spool.runs.front();
        const std::vector<SpoolStep>& steps = run.trace.steps;
        ASSERT_GT(steps.size(), 2u);
        const double dt = steps[1].timeS - steps[0].timeS;
        // Step by step: ½·J·ω² after = ½·J·ω² before + (P_t − P_c − P_f)·dt.
        double net = 0;
        for (size_t k = 0; k + 1 < steps.size(); ++k) {
            const double powerW =
                (steps[k].turbineKw - steps[k].compressorKw - steps[k].frictionKw) * 1000;
            net += powerW * dt;
            const double before =
                0.5 * run.inertiaKgM2 * omega(steps[k].shaftRpm) * omega(steps[k].shaftRpm);
            const double after =
                0.5 * run.inertiaKgM2 * omega(steps[k + 1].shaftRpm) * omega(steps[k + 1].shaftRpm);
            ASSERT_NEAR(after - before, powerW * dt, 1e-9 * std::max(1.0, after)) << k;
        }
        const double kinetic = 0.5 * run.inertiaKgM2 *
                               (omega(steps.back().shaftRpm) * omega(steps.back().shaftRpm) -
                                omega(steps.front().shaftRpm) * omega(steps.front().shaftRpm));
        EXPECT_GT(kinetic, 1000); // joules: the shaft spooled up
        EXPECT_NEAR(net / kinetic, 1, 0.005);
    }
}

TEST(SpoolRun, ALongStepEndsAtTheSteadyRowOfItsSpeed) {
    for (const char* rpm : {"3000", "3500", "5000"}) {
        SCOPED_TRACE(rpm);
        const MatchAnswers answers = stepAt(rpm);
        ASSERT_EQ(answers.table.rows.size(), 1u);
        const SweepRow& row = answers.table.rows.front();
        ASSERT_TRUE(row.match.reading.hasShaftSpeed);
        const SpoolTrace& trace = answers.spool.runs.front().trace;
        EXPECT_NEAR(trace.endShaftRpm / row.match.reading.shaftRpm, 1, 0.005);
        EXPECT_NEAR(trace.endBoostPsi / row.match.air.boostPsi, 1, 0.005);
        EXPECT_GT(trace.endShaftRpm, trace.startShaftRpm);
        EXPECT_TRUE(std::isfinite(trace.timeTo90S));
    }
}

TEST(SpoolRun, HalvingTheTimeStepMovesTheTimeTo90PercentByUnder1Percent) {
    const double at1 = stepAt("3500", {"--spool-step-ms", "1"}).spool.runs.front().trace.timeTo90S;
    const double atHalf =
        stepAt("3500", {"--spool-step-ms", "0.5"}).spool.runs.front().trace.timeTo90S;
    ASSERT_TRUE(std::isfinite(at1));
    EXPECT_NEAR(atHalf / at1, 1, 0.01);
}

// A rotor far lighter than any turbo's (the option's range refuses it, a request built in
// code does not): the shaft overspeeds in its first step, and the run stops naming the
// inertia, with no step kept.
TEST(SpoolRun, AStateLeftPhysicalStopsTheRunNamingTheOptionToChange) {
    std::vector<std::string> args = exampleTurboArgs(EXAMPLES_DIR, "3500");
    args.insert(args.end(), {"--spool-at", "3500"});
    PreparedMatch prepared = matchFromArgs(args);
    ASSERT_FALSE(isFault(prepared.fault)) << describe(prepared.fault);
    prepared.used.spool.inertiaKgM2 = 1e-12;
    const MatchAnswers answers = runMatch(prepared);
    ASSERT_TRUE(isFault(answers.spool.fault));
    EXPECT_EQ(answers.spool.fault.option, "--inertia");
    const std::string reason = answers.spool.fault.reason;
    EXPECT_NE(reason.find("the run left its physical states at 0.001 s: the shaft reached "),
              std::string::npos)
        << reason;
    EXPECT_NE(reason.find("a larger --inertia or a shorter --spool-step-ms"), std::string::npos)
        << reason;
    EXPECT_TRUE(answers.spool.runs.empty());
}
