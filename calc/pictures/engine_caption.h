// The engine a picture is of, in one line over its charts.
#ifndef BRENVIK_CALC_ENGINE_CAPTION_H
#define BRENVIK_CALC_ENGINE_CAPTION_H

#include "request/request.h"

#include <string>

// "Engine 2000 cc, 2000 to 7000 rpm, boost 5.0 to 18.0 psi, ambient 14.70 psia and 25 C".
std::string engineCaption(const SweepRequest& r);

#endif
