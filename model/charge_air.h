// The engine's charge air at one speed for any ambient pressure, compressor inlet
// loss and number of compressors, computed through the window's model. At the
// standard atmosphere (14.7 psi) with no inlet loss the model holds exactly what the
// window's fields would store, so both give the same numbers to the last bit.
#ifndef BRENVIK_MODEL_CHARGE_AIR_H
#define BRENVIK_MODEL_CHARGE_AIR_H

#include "model/turbo.h"
#include "model/units.h"

enum class DisplacementUnit { cc, ci, cf };
// The calculator window's bar counts 14.7 psi, as it always has; the sweep's --bar is 100 kPa
// and reaches the model in psi.
enum class BoostUnit { psi, barOf14_7Psi, ratio };
enum class PressureUnit { psi, barOf14_7Psi };
enum class TemperatureUnit { f, c };

struct ChargeAirInputs {
    DisplacementUnit displacementUnit = DisplacementUnit::cc;
    double displacement = 0;
    double rpm = 0;
    double volEff = 0; // percent
    // Gauge pressure at the compressor outlet (psi, bar of 14.7 psi), or the
    // compressor's pressure ratio (outlet over inlet).
    BoostUnit boostUnit = BoostUnit::barOf14_7Psi;
    double boost = 0;
    TemperatureUnit airTempUnit = TemperatureUnit::c;
    double airTemp = 0;
    double turboEff = 0; // percent
    double interEff = 0; // percent; 0 is an engine without an intercooler
    PressureUnit dropUnit = PressureUnit::barOf14_7Psi;
    double drop = 0; // lost across the intercooler
    double ambientPsia = standardPsia;
    double inletLossPsi = 0; // air filter and piping before the compressor
    int compressors = 1;     // the flow splits evenly between them
};

struct ChargeAir {
    brenvik model;       // after computeAll, at the compressor's pressure ratio
    double boostPsi;     // gauge, at the compressor outlet
    double inletPsia;    // compressor inlet: ambient less the inlet loss
    double outletPsia;   // compressor outlet: ambient plus the boost
    double manifoldPsia; // after the intercooler's loss
    double pressureRatio;
    double engineMassFlow; // lb/min through the engine
    double massFlow;       // lb/min through each compressor
    double correctedFlow;  // lb/min through each compressor, at 545 R and 13.95 psia
    double finalDensity;   // charge after the intercooler over the compressor inlet air
};

ChargeAir computeChargeAir(const ChargeAirInputs& in);

// Mass flow corrected to 545 R and 13.95 psia at the compressor inlet.
double correctedFlowLbMin(double massFlowLbMin, double inletRankine, double inletPsia);
// A flow corrected to ours times this is the flow corrected to another reference (°R, psia).
double toReferenceFactor(double rankine, double psia);

// The air mass an engine takes in, lb/min: its volume flow (ft³/min) at the density
// of air at an absolute pressure and a temperature in °R.
double speedDensityLbMin(double cfm, double psia, double rankine);

// Pressure from altitude through the standard atmosphere, scaled to 14.7 psi.
double pressureAtAltitudeFt(double feet);

#endif
