// The air of one logged moment: what the engine's own sensors say, read through the
// same charge-air calculation as a predicted point, so that the two compare.
#ifndef BRENVIK_MODEL_MEASURED_AIR_H
#define BRENVIK_MODEL_MEASURED_AIR_H

#include "model/charge_air.h"

// What a log gives at one moment; NaN where it has no channel.
struct LoggedAir {
    double rpm;
    double ambientPsia;  // the barometer's, or the engine's ambient pressure
    double manifoldPsia; // absolute, after the intercooler
    double intakeTempF;  // in the manifold, after the intercooler; NaN: none logged
    double airMassLbMin; // through the engine, from the MAF; NaN: none logged
};

struct MeasuredAir {
    double inletPsia;      // compressor inlet: ambient less the inlet loss
    double outletPsia;     // compressor outlet: manifold plus the intercooler's loss
    double pressureRatio;  // outlet over inlet
    double boostPsi;       // manifold, gauge
    double engineMassFlow; // lb/min through the engine
    double massFlow;       // lb/min through each compressor
    bool fromMaf;          // else by speed density
    double correctedFlow;  // lb/min through each compressor, at 545 R and 13.95 psia
    double volEffPct;      // measured, from the MAF and the intake temperature; else NaN
};

// The calculation's inputs at the logged moment: the engine's (displacement, VE at the
// logged speed, ambient temperature at the compressor inlet, efficiencies, the
// intercooler's and the inlet's losses, the compressors) at the logged speed, ambient
// and manifold pressure; the compressor makes the manifold's boost and the
// intercooler's loss.
ChargeAirInputs loggedInputs(ChargeAirInputs engine, const LoggedAir& logged);

// The measured point, with the calculation at those inputs (computed, or matched on a
// map). The air mass is the MAF's, or by speed density with the logged intake
// temperature, or else with the intercooler outlet temperature the calculation gives:
// without MAF and intake temperature a logged point is the calculation's own.
MeasuredAir measureAir(const ChargeAir& calculated, const ChargeAirInputs& in,
                       const LoggedAir& logged);

#endif
