/*
 * Loads the inputs into a model, runs its calculation once, then derives absolute pressures and
 * flows from the result. Boost and intercooler loss are stored in one of two ways, depending on
 * whether the compressor inlet is at the standard atmosphere.
 */
#include "model/charge_air.h"

#include "model/boost.h"
#include "model/density.h"
#include "model/units.h"

#include <cmath>

namespace {

// Compared exactly, so even a slightly different ambient pressure takes the general path.
bool standardConditions(const ChargeAirInputs& in) {
    return in.ambientPsia == standardPsia && in.inletLossPsi == 0;
}

// The boost exactly as the window's handlers store it.
double storeWindowBoost(const ChargeAirInputs& in, brenvik& m) {
    switch (in.boostUnit) {
    case BoostUnit::psi:
        setBoostPsi(m, in.boost);
        return m.pres.psia;
    case BoostUnit::barOf14_7Psi:
        setBoostBar(m, in.boost);
        return m.pres.psia;
    case BoostUnit::ratio:
        break;
    }
    // This leaves pres as init() set it, so the boost in psi is worked out separately for the
    // caller.
    setBoostRatio(m, in.boost);
    return psiFromRatio(in.boost);
}

// The boost over a compressor inlet below the standard atmosphere.
double storeBoost(const ChargeAirInputs& in, double inletPsia, brenvik& m) {
    double boostPsi = in.boost;
    if (in.boostUnit == BoostUnit::barOf14_7Psi)
        boostPsi = in.boost * calculatorPsiPerBar;
    if (in.boostUnit == BoostUnit::ratio) {
        // The ratio is over the inlet but the boost is over ambient: with 14.7 psia ambient and
        // 0.7 psi lost, a ratio of 2 gives 2 * 14 - 14.7 = 13.3 psi.
        boostPsi = in.boost * inletPsia - in.ambientPsia;
        m.presRatio = in.boost;
    } else {
        m.presRatio = (in.ambientPsia + boostPsi) / inletPsia;
    }
    m.pres.setPsia(boostPsi);
    return boostPsi;
}

} // namespace

ChargeAir computeChargeAir(const ChargeAirInputs& in) {
    ChargeAir out{};
    brenvik& m = out.model;
    m.init();
    switch (in.displacementUnit) {
    case DisplacementUnit::cc:
        m.vol.setCc(in.displacement);
        break;
    case DisplacementUnit::ci:
        m.vol.setCi(in.displacement);
        break;
    case DisplacementUnit::cf:
        m.vol.setCf(in.displacement);
        break;
    }
    m.rpm = in.rpm;
    m.volEff = in.volEff;
    if (in.airTempUnit == TemperatureUnit::f)
        m.temp_air.setF(in.airTemp);
    else
        m.temp_air.setC(in.airTemp);
    m.turbo_eff = in.turboEff;
    m.inter_eff = in.interEff;
    // Kept in psi whichever branch follows, because the manifold pressure below needs it.
    const double dropPsi =
        in.dropUnit == PressureUnit::psi ? in.drop : in.drop * calculatorPsiPerBar;
    out.inletPsia = in.ambientPsia - in.inletLossPsi;
    if (standardConditions(in)) {
        out.boostPsi = storeWindowBoost(in, m);
        if (in.dropUnit == PressureUnit::psi)
            m.pres_drop.setPsia(in.drop);
        else
            m.pres_drop.setBar(in.drop);
    } else {
        out.boostPsi = storeBoost(in, out.inletPsia, m);
        // The model counts the loss in compressor inlet pressures, so that its loss
        // factor is (outlet - loss) / outlet.
        m.pres_drop.psia = dropPsi;
        // For example, 1.4 psi lost at a 14 psia inlet is 0.1; at a ratio of 2 the factor is (2 -
        // 0.1) / 2 = 0.95.
        m.pres_drop.bar = dropPsi / out.inletPsia;
    }
    // Every input must be stored by now; the mass flow below reads the model's volume flow and
    // charge temperature.
    m.computeAll();

    out.outletPsia = in.ambientPsia + out.boostPsi;
    out.manifoldPsia = out.outletPsia - dropPsi;
    out.pressureRatio = m.presRatio;
    out.engineMassFlow = speedDensityLbMin(m.cfmEff, out.manifoldPsia, m.temp_after_intercooler.r);
    out.massFlow = out.engineMassFlow / in.compressors;
    // Uses one compressor's share and the air before compression, as a map of a single compressor
    // needs.
    out.correctedFlow = correctedFlowLbMin(out.massFlow, m.temp_air.r, out.inletPsia);
    out.finalDensity = finalDensity(m);
    return out;
}

double pressureAtAltitudeFt(double feet) {
    return standardPsia * std::pow(1 - altitudeLapse * feet, altitudeExponent);
}

double correctedFlowLbMin(double massFlowLbMin, double inletRankine, double inletPsia) {
    // Hotter or thinner inlet air raises the corrected flow; at the reference conditions it equals
    // the actual flow.
    return massFlowLbMin * std::sqrt(inletRankine / referenceRankine) / (inletPsia / referencePsia);
}

double toReferenceFactor(double rankine, double psia) {
    // The inlet's own temperature and pressure cancel out, leaving only the two references.
    return 1 / (std::sqrt(rankine / referenceRankine) * (referencePsia / psia));
}

double speedDensityLbMin(double cfm, double psia, double rankine) {
    // Ideal gas law: the 144 square inches per square foot turn psi into pounds per square foot to
    // match the gas constant.
    return cfm * psia * squareInchesPerSquareFoot / (airGasConstant * rankine);
}
