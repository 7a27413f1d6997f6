// The metal between the valves and the turbine's wheel (manifold and turbine housing) as
// one lumped wall: the exhaust heats it by forced convection in pipe flow, and it loses
// heat to the air around it by convection and radiation. In SI units throughout.
#ifndef BRENVIK_MODEL_EXHAUST_WALL_H
#define BRENVIK_MODEL_EXHAUST_WALL_H

// Where no mass is given: the manifold and turbine housing of cast iron, per litre of
// the engine's displacement, kg/L.
const double wallKgPerLitre = 4;
// Cast iron's specific heat, J/(kg·K).
const double wallSpecificHeat = 460;
// The exhaust's path as one pipe whose diameter grows with the square root of the
// displacement (the flow it carries), m at 1 L; its length fills the exhaust volume.
const double wallDiameterAtOneLitreM = 0.035;
// The housing's outside, ribs and flanges, over the inside the gas wets.
const double wallOuterAreaShare = 1.5;
// Convection outside to the air under the bonnet, W/(m²·K), and the emissivity of
// oxidised cast iron.
const double wallOutsideConvection = 10;
const double wallEmissivity = 0.8;
// Dittus–Boelter for a gas cooled in a pipe, Nu = 0.023·Re^0.8·Pr^0.3, times this for the
// exhaust's pulses (which publications put at 1.3 to 2 over steady flow).
const double wallPulsationFactor = 1.5;
const double exhaustPrandtl = 0.7;

struct ExhaustWall {
    double massKg = 0; // 0: no wall
    double diameterM = 0, innerAreaM2 = 0, outerAreaM2 = 0;
    double emissivity = wallEmissivity; // 0: no radiation
};

// The wall of an engine's exhaust: a pipe of wallDiameterAtOneLitreM·√(displacement in L)
// filling the exhaust volume, its inner area 4·V/D.
ExhaustWall exhaustWallOf(double displacementL, double exhaustVolumeL, double massKg);

// The exhaust's viscosity (Pa·s) and conductivity (W/(m·K)) at a temperature, K: air's,
// by Sutherland's law.
double exhaustViscosity(double kelvin);
double exhaustConductivity(double kelvin);

// What the gas gives the wall per kelvin between them, W/K, for a flow (kg/s) at a
// temperature (K): the flow's heat times the share 1 − e^(−NTU) a pipe of constant wall
// temperature takes, NTU = h·A/(ṁ·cp), h from Dittus–Boelter with the pulsation factor.
double gasToWallWPerK(const ExhaustWall& wall, double flowKgS, double gasK);
// The wall's loss to the air around it, W.
double wallLossW(const ExhaustWall& wall, double wallK, double ambientK);
// How fast that loss rises with the wall's temperature, W/K.
double wallLossSlope(const ExhaustWall& wall, double wallK);
// The wall's temperature, K, at which what the gas gives it (G, W/K, as above) equals
// its loss, looked for from `nearK` (the last one found, where it is known).
double steadyWallK(const ExhaustWall& wall, double gasToWall, double gasK, double ambientK,
                   double nearK = 0);
// The wall's heat capacity, J/K.
double wallHeatCapacity(const ExhaustWall& wall);
// The wall's temperature, K, dt seconds on, the gas's flow and temperature held (its
// G, W/K, as above): M·c·dTw/dt = G·(Tg − Tw) − Qout(Tw), by the exponential step over
// the slope of its right side with Tw: exact where the loss is straight in Tw (no
// radiation).
double wallAfterK(const ExhaustWall& wall, double wallK, double gasToWall, double gasK,
                  double ambientK, double dt);

#endif
