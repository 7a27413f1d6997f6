/*
 * Treats the exhaust's metal as one wall at a single temperature, heated by the gas inside and
 * cooled from outside. The wall's size from exhaustWallOf and a gas flow and temperature give
 * gasToWallWPerK's coupling, which callers pass as g to steadyWallK for the balance or to
 * wallAfterK for a time step. Both of these rest on wallLossW and its derivative wallLossSlope, so
 * those two must change together.
 */
#include "model/exhaust_wall.h"

#include "model/units.h"

#include <algorithm>
#include <cmath>

namespace {

// Sutherland's law for air: value at 273.15 K and the constant, K.
const double viscosityAtZeroC = 1.716e-5, viscositySutherlandK = 110.4;       // Pa·s
const double conductivityAtZeroC = 0.0241, conductivitySutherlandK = 194;     // W/(m·K)
const double exhaustCp = exhaustSpecificHeat * joulesPerKgKelvinPerBtuPerLbF; // J/(kg·K)
const double pi = radiansPerRevolution / 2;

// The share times its root is its power of 1.5; at 0 °C the other factors cancel and atZero comes
// back.
double sutherland(double atZero, double constantK, double kelvin) {
    const double share = kelvin / kelvinAtZeroCelsius;
    return atZero * share * std::sqrt(share) * (kelvinAtZeroCelsius + constantK) /
           (kelvin + constantK);
}

const double prandtlTerm = std::pow(exhaustPrandtl, 0.3);

} // namespace

ExhaustWall exhaustWallOf(double displacementL, double exhaustVolumeL, double massKg) {
    ExhaustWall wall;
    wall.massKg = std::max(0.0, massKg);
    wall.diameterM = wallDiameterAtOneLitreM * std::sqrt(std::max(0.0, displacementL));
    const double volumeM3 = exhaustVolumeL / 1000;
    // Volume πD²L/4 over wetted surface πDL leaves D/4, hence 4V/D: 2 L of exhaust volume on a 4 L
    // engine (D = 0.07 m) gives about 0.114 m².
    wall.innerAreaM2 = wall.diameterM > 0 ? 4 * volumeM3 / wall.diameterM : 0;
    wall.outerAreaM2 = wallOuterAreaShare * wall.innerAreaM2;
    return wall;
}

double exhaustViscosity(double kelvin) {
    return sutherland(viscosityAtZeroC, viscositySutherlandK, kelvin);
}

double exhaustConductivity(double kelvin) {
    return sutherland(conductivityAtZeroC, conductivitySutherlandK, kelvin);
}

double gasToWallWPerK(const ExhaustWall& wall, double flowKgS, double gasK) {
    // The negated comparisons send NaN to 0 as well, and keep zero out of the divisions by
    // diameter and capacity below.
    if (!(wall.massKg > 0) || !(flowKgS > 0) || !(wall.diameterM > 0))
        return 0;
    const double reynolds = 4 * flowKgS / (pi * wall.diameterM * exhaustViscosity(gasK));
    const double nusselt =
        wallPulsationFactor * 0.023 * std::pow(reynolds, 0.8) * std::pow(exhaustPrandtl, 0.3);
    const double h = nusselt * exhaustConductivity(gasK) / wall.diameterM;
    const double capacity = flowKgS * exhaustCp; // W/K
    // expm1 keeps the digits of a small exchange, where 1 − e^(−x) would cancel; the result never
    // exceeds the flow's own capacity.
    return capacity * -std::expm1(-h * wall.innerAreaM2 / capacity);
}

double wallLossW(const ExhaustWall& wall, double wallK, double ambientK) {
    const double a = wall.outerAreaM2;
    return wallOutsideConvection * a * (wallK - ambientK) +
           wall.emissivity * stefanBoltzmann * a *
               (wallK * wallK * wallK * wallK - ambientK * ambientK * ambientK * ambientK);
}

double wallLossSlope(const ExhaustWall& wall, double wallK) {
    const double a = wall.outerAreaM2;
    return wallOutsideConvection * a +
           4 * wall.emissivity * stefanBoltzmann * a * std::pow(wallK, 3);
}

double steadyWallK(const ExhaustWall& wall, double g, double gasK, double ambientK, double nearK) {
    // What the gas gives less the loss falls as the wall warms, between ambient and the
    // gas: Newton's steps from `nearK`, the bracket halved where one leaves it.
    auto surplus = [&](double k) { return g * (gasK - k) - wallLossW(wall, k, ambientK); };
    auto slope = [&](double k) { return -g - wallLossSlope(wall, k); };
    double low = std::min(ambientK, gasK), high = std::max(ambientK, gasK);
    // The default nearK of 0 falls outside the bracket, so the search then starts from its middle.
    double k = nearK > low && nearK < high ? nearK : (low + high) / 2;
    for (int i = 0; i < 200; ++i) {
        const double f = surplus(k);
        if (f == 0)
            return k;
        (f > 0 ? low : high) = k;
        // A positive surplus has just made k the lower bound; as the slope is negative, the step
        // then goes up, towards the balance.
        double next = k - f / slope(k);
        if (!(next >= low && next <= high))
            next = (low + high) / 2;
        if (std::fabs(next - k) <= 1e-12 * k || high - low <= 1e-12 * high)
            return next;
        k = next;
    }
    return k;
}

double wallHeatCapacity(const ExhaustWall& wall) {
    return wall.massKg * wallSpecificHeat;
}

double wallAfterK(const ExhaustWall& wall, double wallK, double g, double gasK, double ambientK,
                  double dt) {
    const double capacity = wallHeatCapacity(wall);
    if (!(capacity > 0))
        return wallK;
    const double rate = (g * (gasK - wallK) - wallLossW(wall, wallK, ambientK)) / capacity;
    const double lambda = (g + wallLossSlope(wall, wallK)) / capacity;
    // At 10 K/s with lambda 0.1/s, 10 s adds 100 × (1 − e^−1) = 63.2 K, not 100 K; however long dt
    // is, the rise stays within rate / lambda. Without a slope the step is linear.
    return wallK + (lambda > 0 ? rate / lambda * -std::expm1(-lambda * dt) : rate * dt);
}
