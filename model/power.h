// Flywheel power and the air it takes: each pound of fuel burns AFR pounds of air,
// and the engine burns BSFC pounds of fuel per horsepower and hour.
#ifndef BRENVIK_MODEL_POWER_H
#define BRENVIK_MODEL_POWER_H

// Horsepower from the engine's air mass flow in lb/min.
double powerHp(double engineMassFlowLbMin, double afr, double bsfcLbPerHpH);

// The engine's air mass flow in lb/min that makes this horsepower.
double airFlowForPowerLbMin(double hp, double afr, double bsfcLbPerHpH);

#endif
