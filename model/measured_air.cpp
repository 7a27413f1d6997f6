/*
 * Ties a logged engine reading to the charge-air calculation. One function overwrites the
 * calculator's speed, pressures and units with the logged ones; the other takes a calculated
 * result and replaces its air flow with the best the log supports. That is the logged air mass
 * first, then speed density from the intake temperature, then the calculated flow. Absent log
 * values are told by not being finite.
 */
#include "model/measured_air.h"

#include "model/units.h"

#include <cmath>

ChargeAirInputs loggedInputs(ChargeAirInputs in, const LoggedAir& logged) {
    // A manifold's boost, as the sweep takes one: the compressor adds the loss.
    const double dropPsi =
        in.dropUnit == PressureUnit::psi ? in.drop : in.drop * calculatorPsiPerBar;
    in.rpm = logged.rpm;
    in.ambientPsia = logged.ambientPsia;
    in.boostUnit = BoostUnit::psi;
    // Manifold 29 and ambient 14.5 psi with a 1 psi drop give a boost of 15.5.
    in.boost = (logged.manifoldPsia - logged.ambientPsia) + dropPsi;
    in.dropUnit = PressureUnit::psi;
    in.drop = dropPsi;
    return in;
}

MeasuredAir measureAir(const ChargeAir& air, const ChargeAirInputs& in, const LoggedAir& logged) {
    MeasuredAir out{};
    out.boostPsi = logged.manifoldPsia - logged.ambientPsia;
    out.inletPsia = air.inletPsia;
    out.outletPsia = air.outletPsia;
    out.pressureRatio = air.pressureRatio;
    // The engine's swept volume per minute: displacement x rpm / 2, in ft³/min.
    const double sweptCfm = air.model.cfm;
    // Stays NaN unless both air mass and intake temperature were logged: 30 lb/min where the swept
    // volume would hold 32 gives 93.75.
    out.volEffPct = NAN;
    out.fromMaf = std::isfinite(logged.airMassLbMin);
    if (out.fromMaf) {
        out.engineMassFlow = logged.airMassLbMin;
        if (std::isfinite(logged.intakeTempF))
            out.volEffPct = 100 * logged.airMassLbMin /
                            speedDensityLbMin(sweptCfm, logged.manifoldPsia,
                                              logged.intakeTempF + rankineOffset);
    } else if (std::isfinite(logged.intakeTempF)) {
        out.engineMassFlow = speedDensityLbMin(air.model.cfmEff, logged.manifoldPsia,
                                               logged.intakeTempF + rankineOffset);
    } else {
        out.engineMassFlow = air.engineMassFlow;
    }
    // The map describes one compressor, so 40 lb/min through two is 20 each.
    out.massFlow = out.engineMassFlow / in.compressors;
    out.correctedFlow = correctedFlowLbMin(out.massFlow, air.model.temp_air.r, out.inletPsia);
    return out;
}
