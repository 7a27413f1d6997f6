// The charts' pane: the view of the maps with a choice over it of which charts it
// shows. All of them share the view while each gets room for its texts; else one at a
// time, laid out for the view's whole size, and the choice brings up the others.
#ifndef BRENVIK_MATCH_CHART_PANE_H
#define BRENVIK_MATCH_CHART_PANE_H

#include "logged_points/log_points.h"
#include "map_view.h"
#include "pictures/extrapolated_shade.h"
#include "request/request.h"
#include "rows/sweep.h"
#include "spool/spool_runs.h"
#include "spool_view.h"

#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>

#include <functional>
#include <string>
#include <vector>

struct ChartPane {
    Fl_Group* group;
    Fl_Choice* chart; // the charts the view shows: all, or one
    MapView* view;
    SpoolView* spool;               // the boost in time, beside the maps when a run is asked
    std::vector<std::string> names; // the charts offered
    bool picked = false;            // by hand, since the charts last changed
    std::function<void()> chosen;   // called when a person picks a chart
};

// The pane's widgets, in the group being built.
void makeChartPane(ChartPane& pane, int x, int y, int width, int height);

// The rows' picture in the view: the charts chosen, laid out for the view's pixels
// unless --size asks for another size, so that their texts keep their size. With spool
// runs, their chart is one more, right of the maps when all are shown.
void showCharts(ChartPane& pane, const SweepRequest& request, const LoadedMaps& maps,
                const SweepTable& table, const MeasuredLog& log, ShadeMemo& shades,
                const SpoolRuns& runs);

// The spool runs' chart among the charts offered.
const char* const spoolChartName = "boost in time";

// The choice's entry that shows every chart.
const int allCharts = 0;

#endif
