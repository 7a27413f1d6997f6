#include "boost.h"

namespace {
const double psiPerBar = 14.7;
}

void setBoostBar(brenvik& m, double bar) {
    m.pres.bar = bar;
    m.presRatio = bar + 1;
    m.pres.psia = bar * psiPerBar;
}

void setBoostPsi(brenvik& m, double psi) {
    m.pres.psia = psi;
    m.presRatio = (psi + psiPerBar) / psiPerBar;
    m.pres.bar = psi / psiPerBar;
}

void setBoostRatio(brenvik& m, double ratio) {
    m.presRatio = ratio;
}

double psiFromRatio(double ratio) {
    return ratio * psiPerBar - psiPerBar;
}

double barFromRatio(double ratio) {
    return ratio - 1;
}
