#include "pictures/drawn.h"

double PlotFrame::px(double v) const {
    return chartLeft + (v - x.from) / (x.to - x.from) * plotW;
}

double PlotFrame::py(double v) const {
    return chartTop + plotH - (v - y.from) / (y.to - y.from) * plotH;
}
