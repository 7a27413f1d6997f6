// The spool runs' chart: each map's boost in time, what it was asked, its shaft's speed,
// its time to 90 % and its surges, handed to the chart of the boost in time.
#ifndef BRENVIK_CALC_SPOOL_PICTURE_H
#define BRENVIK_CALC_SPOOL_PICTURE_H

#include "pictures/drawn.h"
#include "request/request.h"
#include "spool/spool_runs.h"

#include <string>
#include <vector>

// The spool runs' chart alone, laid out for its size: each map's boost against time (a
// step) or the engine's speed (a ramp), beside the asked boost or the steady rows'
// gate-shut boost, dashed; a run's steps thinned for the chart. Its caption names the
// engine too, unless a window shows the engine beside it. With `lines`, its curves are
// given there instead of drawn, for a window that draws them itself.
std::string spoolPicture(const SweepRequest& request, const SpoolRuns& spool, PanelSize size,
                         bool engineInCaption = true, std::vector<DrawnLine>* lines = nullptr);

#endif
