// The program's one model and the number format of every field it fills.
#ifndef BRENVIK_UI_BRENVIK_H
#define BRENVIK_UI_BRENVIK_H

#include "model/turbo.h"

#include <string>

extern brenvik my;

// The text a default-formatted output stream gives for x (six significant digits).
std::string d2s(double x);

#endif
