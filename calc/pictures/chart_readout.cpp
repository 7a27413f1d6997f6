#include "pictures/chart_readout.h"

#include "model/units.h"
#include "pictures/picture.h"
#include "pictures/plot_labels.h"
#include "rows/limits.h"
#include "rows/zones.h"
#include "text_and_files/text.h"

namespace {

// The frame's values at a point of its plot, placed at `at`; false off the plot.
bool valuesAt(const PlotFrame& f, PanelPlace at, double px, double py, double& x, double& y) {
    const double u = (px - at.x - chartLeft) / f.plotW, v = (py - at.y - chartTop) / f.plotH;
    if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1))
        return false;
    x = f.x.from + u * (f.x.to - f.x.from);
    y = f.y.to - v * (f.y.to - f.y.from);
    return true;
}

std::string flowText(const SweepRequest& r, double flow) {
    return r.units == Units::metric ? fixedNumber(flow, 3) + " kg/s"
                                    : fixedNumber(flow, 2) + " lb/min";
}

std::string readingText(MapReadingKind kind) {
    return std::string(" (") + readingName(kind) + ")";
}

} // namespace

std::string chartReadoutAt(const SweepRequest& request, const LoadedMaps& loaded,
                           const SweepTable& table, const std::vector<PlotFrame>& frames, double px,
                           double py) {
    const PictureLayout layout = pictureLayout(request, loaded);
    const std::vector<CompressorMap> maps = pictureMaps(request, loaded);
    const bool overlaid = maps.size() > 1 && request.overlay;
    for (size_t chart = 0; chart < frames.size() && chart < layout.compressor.size(); ++chart) {
        double flow, ratio;
        if (!valuesAt(frames[chart], layout.compressor[chart], px, py, flow, ratio))
            continue;
        std::string out = "corrected flow " + flowText(request, flow) + "\npressure ratio " +
                          fixedNumber(ratio, 2);
        for (size_t m = overlaid ? 0 : chart; m < maps.size() && (overlaid || m == chart); ++m) {
            const MapReading r = readMap(maps[m], {flow, ratio});
            if (overlaid)
                out += "\n" + maps[m].name + ":";
            out += std::string("\nzone ") + zoneName(r.zone);
            if (r.hasEfficiency)
                out +=
                    "\nefficiency " + fixedNumber(r.efficiencyPct, 1) + " %" + readingText(r.kind);
            if (r.hasShaftSpeed)
                out += "\nshaft " + speedFigure(r.shaftRpm, 100) + " rpm" + readingText(r.kind);
        }
        return out;
    }
    const std::vector<PlotFrame> turbines = turbineFrames(request, loaded, table);
    for (size_t chart = 0; chart < turbines.size() && chart < layout.turbine.size(); ++chart) {
        double ratio, flow;
        if (valuesAt(turbines[chart], layout.turbine[chart], px, py, ratio, flow))
            return "expansion ratio " + fixedNumber(ratio, 2) + "\nturbine corrected flow " +
                   flowText(request, flow);
    }
    return "";
}
