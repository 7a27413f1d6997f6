/*
 * With ratio 2, 530 R ambient, 600 R outlet and factor 0.97 it gives about 1.71.
 */
#include "model/density.h"

double finalDensity(const brenvik& m) {
    return m.presRatio * (m.temp_air.r / m.temp_after_intercooler.r) * m.density_drop_intercooler;
}
