/*
 * Converts air flow to power and back: 50 lb/min at AFR 12 and BSFC 0.5 gives 500 hp.
 */
#include "model/power.h"

#include "model/units.h"

double powerHp(double engineMassFlowLbMin, double afr, double bsfcLbPerHpH) {
    return engineMassFlowLbMin * minutesPerHour / (afr * bsfcLbPerHpH);
}

double airFlowForPowerLbMin(double hp, double afr, double bsfcLbPerHpH) {
    return hp * afr * bsfcLbPerHpH / minutesPerHour;
}
