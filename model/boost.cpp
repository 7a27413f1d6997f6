/*
 * Converts boost between psi, bar and pressure ratio, counting from one atmosphere.
 */
#include "model/boost.h"

#include "model/units.h"

void setBoostBar(brenvik& m, double bar) {
    m.pres.bar = bar;
    m.presRatio = bar + 1;
    m.pres.psia = bar * calculatorPsiPerBar;
}

void setBoostPsi(brenvik& m, double psi) {
    m.pres.psia = psi;
    // One atmosphere of boost, 14.7 psi, gives (14.7 + 14.7) / 14.7 = 2.
    m.presRatio = (psi + calculatorPsiPerBar) / calculatorPsiPerBar;
    m.pres.bar = psi / calculatorPsiPerBar;
}

void setBoostRatio(brenvik& m, double ratio) {
    m.presRatio = ratio;
}

double psiFromRatio(double ratio) {
    return ratio * calculatorPsiPerBar - calculatorPsiPerBar;
}

double barFromRatio(double ratio) {
    return ratio - 1;
}
