// The boost that makes the engine take a given air mass flow.
#ifndef BRENVIK_MODEL_BOOST_SOLVE_H
#define BRENVIK_MODEL_BOOST_SOLVE_H

#include "model/charge_air.h"

// The highest pressure ratio the solve tries.
const double highestSolvedRatio = 6;

struct BoostSolution {
    enum Outcome {
        solved,
        unreachable,   // even the highest ratio gives too little air
        noBoostNeeded, // the engine takes the target or more without boost
    } outcome;
    ChargeAir result; // at the boost found (gauge psi at the compressor outlet)
};

// Solves, through the whole calculation (compressor heating and intercooler
// included), for the boost in psi from none up to a pressure ratio of 6 at which the
// engine's mass flow is the target, to a relative 1e-9. The inputs' boost is ignored.
// When no boost already gives the target or more, the answer is no boost.
BoostSolution solveBoostForFlow(ChargeAirInputs in, double targetEngineFlow);

#endif
