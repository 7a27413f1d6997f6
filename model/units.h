// Every physical constant Brenvik uses, once, with its unit. Exact definitions first;
// the others are computed from them.
#ifndef BRENVIK_MODEL_UNITS_H
#define BRENVIK_MODEL_UNITS_H

// Exact by definition.
constexpr double metresPerFoot = 0.3048;         // m/ft
constexpr double metresPerInch = 0.0254;         // m/in
constexpr double kgPerLb = 0.45359237;           // kg/lb
constexpr double standardGravity = 9.80665;      // m/s²
constexpr double pascalsPerBar = 100000;         // Pa/bar: the bar of everything but the calculator
constexpr double pascalsPerInHg = 3386.389;      // Pa per conventional inch of mercury
constexpr double footPoundsPerSecondPerHp = 550; // ft·lbf/s in a mechanical horsepower
constexpr double cmPerMetre = 100;               // cm/m
constexpr double ccPerLitre = 1000;              // cm³/L
constexpr double secondsPerMinute = 60;          // s/min
constexpr double minutesPerHour = 60;            // min/h
constexpr double squareInchesPerSquareFoot = 144; // in²/ft²

// Derived.
constexpr double cmPerInch = metresPerInch * cmPerMetre;      // 2.54 cm/in
constexpr double cmPerFoot = metresPerFoot * cmPerMetre;      // 30.48 cm/ft
constexpr double ccPerCi = cmPerInch * cmPerInch * cmPerInch; // cm³/in³
constexpr double ccPerCf = cmPerFoot * cmPerFoot * cmPerFoot; // cm³/ft³
constexpr double pascalsPerPsi = kgPerLb * standardGravity / (metresPerInch * metresPerInch);
constexpr double psiPerBar = pascalsPerBar / pascalsPerPsi;   // 14.5037738 psi/bar
constexpr double psiPerKpa = 1000 / pascalsPerPsi;            // psi/kPa
constexpr double psiPerInHg = pascalsPerInHg / pascalsPerPsi; // 0.491154 psi/inHg
constexpr double kwPerHp =
    footPoundsPerSecondPerHp * metresPerFoot * kgPerLb * standardGravity / 1000; // kW/hp
constexpr double wattsPerHp = kwPerHp * 1000;                                    // W/hp
constexpr double litresPerCubicFoot = ccPerCf / ccPerLitre;                      // L/ft³
constexpr double radiansPerRevolution = 2 * 3.14159265358979323846;              // rad
constexpr double feetPerMetre = 1 / metresPerFoot;                               // ft/m
constexpr double lbMinPerKgS = secondsPerMinute / kgPerLb; // (lb/min)/(kg/s), 132.277
constexpr double kgMinPerLbMin = kgPerLb;                  // (kg/min)/(lb/min)
constexpr double gramsPerSecondPerLbMin = kgPerLb * 1000 / secondsPerMinute; // (g/s)/(lb/min)

// Temperatures. The calculator's Rankine is Fahrenheit + 460, and so is ours.
constexpr double rankineOffset = 460;          // °R − °F
constexpr double fahrenheitPerCelsius = 1.8;   // °F per °C, and °R per K
constexpr double fahrenheitAtZeroCelsius = 32; // °F
constexpr double fiveNinths = 5.0 / 9.0;       // °C per °F
constexpr double kelvinAtZeroCelsius = 273.15; // K

// The calculator's own pressure convention: its "bar" is 14.7 psi, one atmosphere
// rounded, and its ambient pressure is that atmosphere.
constexpr double calculatorPsiPerBar = 14.7; // psi per the calculator's bar
constexpr double standardPsia = 14.7;        // psia, sea-level ambient pressure

// Air and the compressor.
constexpr double adiabaticExponent = 0.283; // (γ − 1)/γ as the model rounds it
constexpr double airGasConstant = 53.35;    // ft·lbf/(lb·°R)
constexpr double referenceRankine = 545;    // °R, the reference of corrected flow
constexpr double referencePsia = 13.95;     // psia, the reference of corrected flow

// The turbine: heat of air and of exhaust, the exhaust's ratio of specific heats.
constexpr double airSpecificHeat = 0.24;     // BTU/(lb·°F)
constexpr double exhaustSpecificHeat = 0.27; // BTU/(lb·°F)
constexpr double exhaustGamma = 1.33;
constexpr double btuPerMinutePerHp = 42.4072; // (BTU/min)/hp
// A specific heat of 1 BTU/(lb·°F) in J/(kg·K), from the international table BTU.
constexpr double joulesPerKgKelvinPerBtuPerLbF = 4186.8;

// Heat: radiation.
constexpr double stefanBoltzmann = 5.670374419e-8; // W/(m²·K⁴)

// The standard atmosphere: p = standardPsia × (1 − altitudeLapse × ft)^altitudeExponent.
constexpr double altitudeLapse = 6.87535e-6; // 1/ft
constexpr double altitudeExponent = 5.25588;

#endif
