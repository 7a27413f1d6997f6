// The exhaust's wall against the restatement of its formulas (tests/figures/wall_figures.py,
// whose figures figures_check.py holds these to).
#include "model/exhaust_wall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// wall_figures.py's case: a 3.0 L engine's 12 kg wall over 3 L of exhaust volume, 0.2 kg/s
// of exhaust at 1144 K, the air at 298 K, the wall from cold.
const std::map<std::string, double> restated = {
    {"diameter", 0.060621778264910706}, {"inner", 0.19794866372215741},
    {"g", 59.55578822156179},           {"steady", 938.443514207479},
    {"at5", 342.36956565664036},        {"at20", 461.35070557067525},
    {"at60", 695.4248982212841},        {"tau", 51.563395090736165},
};
const double flowKgS = 0.2, gasK = 1144, ambientK = 298;

void expectRestated(double value, const std::string& name) {
    EXPECT_NEAR(value, restated.at(name), 1e-9 * restated.at(name)) << name;
}

// The wall from cold after `seconds` in steps of dt, the gas held.
double wallAfter(const ExhaustWall& wall, double seconds, double dt) {
    double k = ambientK;
    const long steps = std::lround(seconds / dt);
    for (long i = 0; i < steps; ++i)
        k = wallAfterK(wall, k, gasToWallWPerK(wall, flowKgS, gasK), gasK, ambientK, dt);
    return k;
}

} // namespace

TEST(ExhaustWall, ThePipeAndTheGasHeatAreTheRestatedOnes) {
    const ExhaustWall wall = exhaustWallOf(3.0, 3.0, 12.0);
    expectRestated(wall.diameterM, "diameter");
    expectRestated(wall.innerAreaM2, "inner");
    expectRestated(gasToWallWPerK(wall, flowKgS, gasK), "g");
    const double g = gasToWallWPerK(wall, flowKgS, gasK);
    expectRestated(steadyWallK(wall, g, gasK, ambientK), "steady");
    // From any start the steady temperature is the same.
    expectRestated(steadyWallK(wall, g, gasK, ambientK, 1100), "steady");
    expectRestated(steadyWallK(wall, g, gasK, ambientK, 300), "steady");
    const double steady = restated.at("steady");
    expectRestated(wallHeatCapacity(wall) / (g + wallLossSlope(wall, steady)), "tau");
}

// Without radiation the loss is straight in the wall's temperature, and the wall
// approaches its steady temperature exactly as the closed form does, whatever the step.
TEST(ExhaustWall, WithoutRadiationItApproachesAsTheClosedFormAtAnyStep) {
    ExhaustWall wall = exhaustWallOf(3.0, 3.0, 12.0);
    wall.emissivity = 0;
    for (double dt : {0.001, 0.1, 5.0}) {
        SCOPED_TRACE(dt);
        expectRestated(wallAfter(wall, 5, dt), "at5");
        expectRestated(wallAfter(wall, 20, dt), "at20");
        expectRestated(wallAfter(wall, 60, dt), "at60");
    }
}

// With radiation the step is exact no more, but a long one still lands where short ones
// do within a kelvin, and no step passes the steady temperature.
TEST(ExhaustWall, WithRadiationLongStepsAgreeAndNoneOvershoots) {
    const ExhaustWall wall = exhaustWallOf(3.0, 3.0, 12.0);
    const double fine = wallAfter(wall, 30, 0.001);
    EXPECT_NEAR(wallAfter(wall, 30, 1.0), fine, 1.0);
    for (double dt : {0.001, 1.0, 10.0, 100.0})
        EXPECT_LT(wallAfter(wall, 300, dt), restated.at("steady") + 1e-6) << dt;
    EXPECT_NEAR(wallAfter(wall, 2000, 1.0), restated.at("steady"), 1e-6);
    // None: no wall, nothing changes.
    EXPECT_EQ(wallAfterK(exhaustWallOf(3.0, 3.0, 0), 500, 0, gasK, ambientK, 1), 500);
}
