// Boost as a tuner enters it: above an atmosphere of 1 bar (14.7 psi), so the
// pressure ratio is the absolute outlet pressure in atmospheres. Shared by the
// window's boost fields and the command-line sweep so both store the same numbers.
#ifndef BRENVIK_MODEL_BOOST_H
#define BRENVIK_MODEL_BOOST_H

#include "model/turbo.h"

// Stores pres.bar, presRatio and pres.psia from a boost in bar.
void setBoostBar(brenvik& m, double bar);
// Stores pres.psia, presRatio and pres.bar from a boost in psi.
void setBoostPsi(brenvik& m, double psi);
// Stores presRatio only; the boost it implies is shown, not kept.
void setBoostRatio(brenvik& m, double ratio);
double psiFromRatio(double ratio);
double barFromRatio(double ratio);

#endif
