// The charge's density after the intercooler relative to the ambient air.
#ifndef BRENVIK_MODEL_DENSITY_H
#define BRENVIK_MODEL_DENSITY_H

#include "model/turbo.h"

// From the results of computeAll: pressure ratio x (ambient temperature / intercooler
// outlet temperature, both Rankine) x the intercooler's pressure-loss factor. It is
// the ratio of the intercooled air flow to the flow after volumetric efficiency.
double finalDensity(const brenvik& m);

#endif
