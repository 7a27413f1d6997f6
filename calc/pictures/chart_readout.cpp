/*
 * Turns a pixel of the picture into the lines of text shown for it. The places are tried in a
 * fixed order, a logged point within reach, then the compressor plots, then the turbine plots, and
 * the first that answers ends the search. The layout says where each panel stands and the frames
 * give its axes, so both must match the picture on screen. Values are shown in the request's unit,
 * and a turbine's flow is taken back to its map's unit before the map is read.
 */
#include "pictures/chart_readout.h"

#include "model/turbine_map.h"
#include "model/units.h"
#include "pictures/picture.h"
#include "pictures/plot_labels.h"
#include "rows/limits.h"
#include "rows/zones.h"
#include "text_and_files/text.h"

namespace {

// The frame's values at a point of its plot, placed at `at`; false off the plot.
bool valuesAt(const PlotFrame& f, PanelPlace at, double px, double py, double& x, double& y) {
    // Fractions of the plot's width from its left edge and of its height from its top.
    const double u = (px - at.x - chartLeft) / f.plotW, v = (py - at.y - chartTop) / f.plotH;
    // Written as a negated test so that a NaN fraction also counts as off the plot. x and y are
    // left unset then, so callers must check the result first.
    if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1))
        return false;
    x = f.x.from + u * (f.x.to - f.x.from);
    // Pixels grow downwards while the axis grows upwards, the reverse of PlotFrame::py. On an axis
    // from 1 to 4 and a plot 480 high, 120 pixels below the top is v = 0.25 and reads 4 - 0.75 =
    // 3.25.
    y = f.y.to - v * (f.y.to - f.y.from);
    return true;
}

// The flow must already be in the request's unit: this chooses the decimals and the label and
// converts nothing.
std::string flowText(const SweepRequest& r, double flow) {
    return r.units == Units::metric ? fixedNumber(flow, 3) + " kg/s"
                                    : fixedNumber(flow, 2) + " lb/min";
}

std::string readingText(MapReadingKind kind) {
    return std::string(" (") + readingName(kind) + ")";
}

// What a turbine's map reads at an expansion ratio and corrected flow (the map's unit):
// with speed lines, the corrected speed straight between the two lines whose flows at
// that ratio bracket the flow (as readTurbine reads between them) and the efficiency
// there, where exactly one pair does; with one flow curve, its efficiency at the ratio.
// Nothing where no pair or several do, or the map gives no efficiency.
std::string turbineReadingAt(const TurbineMap& map, double ratio, double flow) {
    std::vector<const TurbineLine*> lines;
    for (const TurbineLine& l : map.lines)
        if (std::isfinite(l.speed))
            lines.push_back(&l);
    // No line has a speed of its own, so the map is read with NaN for the speed and the ratio
    // alone decides.
    if (lines.empty()) {
        const TurbineReading r = readTurbine(map, NAN, ratio);
        return std::isfinite(r.efficiencyPct)
                   ? "\nturbine efficiency " + fixedNumber(r.efficiencyPct, 1) + " %" +
                         readingText(r.kind)
                   : "";
    }
    double speed = NAN;
    int brackets = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const double s0 = lines[i]->speed, s1 = lines[i + 1]->speed;
        const double f0 = readTurbine(map, s0, ratio).correctedFlow,
                     f1 = readTurbine(map, s1, ratio).correctedFlow;
        // min and max allow for either line having the larger flow at this ratio. Equal flows are
        // passed over because the interpolation below would divide by zero.
        if (!(std::min(f0, f1) <= flow && flow <= std::max(f0, f1)) || f0 == f1)
            continue;
        ++brackets;
        // With 20 lb/min at 80000 rpm and 24 at 100000, a flow of 21 lies a quarter of the way and
        // gives 85000 rpm.
        speed = s0 + (flow - f0) / (f1 - f0) * (s1 - s0);
    }
    // Where lines cross, one flow can fit several speeds, and none of them is preferred.
    if (brackets != 1)
        return "";
    const TurbineReading r = readTurbine(map, speed, ratio);
    std::string out = "\nturbine speed " + speedFigure(speed, 100) + " rpm" + readingText(r.kind);
    if (std::isfinite(r.efficiencyPct))
        out +=
            "\nturbine efficiency " + fixedNumber(r.efficiencyPct, 1) + " %" + readingText(r.kind);
    return out;
}

// The logged point drawn nearest (px, py) on a compressor chart, within `reach`: its
// figures; else empty. Overlaid, the first map's points, as drawn.
std::string logPointAt(const SweepRequest& request, const LoadedMaps& loaded,
                       const MeasuredLog& log, const std::vector<PlotFrame>& frames,
                       const PictureLayout& layout, double px, double py, double reach) {
    const PictureLog drawn = pictureLog(request, loaded, log);
    double nearest = reach;
    // An index of log.points.size() stands for no point found. foundPass keeps the chart of the
    // nearest point, because the air and the drawn flow are held for each chart.
    size_t found = log.points.size(), foundPass = 0;
    for (size_t chart = 0; chart < frames.size() && chart < layout.compressor.size(); ++chart) {
        if (chart >= drawn.points.size())
            break;
        const PlotFrame& f = frames[chart];
        const PanelPlace at = layout.compressor[chart];
        // A drawn point and the logged point it came from share the index k, which is how the
        // figures are found again below.
        for (size_t k = 0; k < drawn.points[chart].size() && k < log.points.size(); ++k) {
            const MapPoint& p = drawn.points[chart][k];
            // The distance is in screen pixels, not in flow and ratio. f.px and f.py count from
            // the panel's corner, so the panel's place is added.
            const double d = std::hypot(at.x + f.px(p.flow) - px, at.y + f.py(p.ratio) - py);
            // A point exactly at reach still counts, and of two equally near the later one wins.
            if (d <= nearest)
                nearest = d, found = k, foundPass = chart;
        }
    }
    if (found == log.points.size())
        return "";
    const LogPoint& p = log.points[found];
    const MeasuredAir& air = log.air(foundPass, found);
    // Boost is the manifold's absolute pressure less the ambient: 29.4 - 14.7 = 14.7 psi.
    const double boostPsi = p.manifoldPsia - p.ambientPsia;
    std::string out = "logged, line " + std::to_string(p.line) + " of " + logName(log);
    if (std::isfinite(p.timeS))
        out += "\ntime " + fixedNumber(p.timeS, 2) + " s";
    out += "\nspeed " + speedFigure(p.rpm, 1) + " rpm";
    out += request.units == Units::metric
               ? "\nboost " + fixedNumber(boostPsi / psiPerBar, 2) + " bar"
               : "\nboost " + fixedNumber(boostPsi, 1) + " psi";
    return out + "\ncorrected flow " + flowText(request, drawn.points[foundPass][found].flow) +
           "\npressure ratio " + fixedNumber(air.pressureRatio, 2);
}

} // namespace

std::string chartReadoutAt(const SweepRequest& request, const LoadedMaps& loaded,
                           const SweepTable& table, const std::vector<PlotFrame>& frames, double px,
                           double py, const MeasuredLog* log, double reach) {
    const PictureLayout layout = pictureLayout(request, loaded);
    if (log && !log->points.empty() && reach > 0) {
        const std::string logged = logPointAt(request, loaded, *log, frames, layout, px, py, reach);
        if (!logged.empty())
            return logged;
    }
    const std::vector<CompressorMap> maps = pictureMaps(request, loaded);
    const bool overlaid = maps.size() > 1 && request.overlay;
    for (size_t chart = 0; chart < frames.size() && chart < layout.compressor.size(); ++chart) {
        double flow, ratio;
        if (!valuesAt(frames[chart], layout.compressor[chart], px, py, flow, ratio))
            continue;
        std::string out = "corrected flow " + flowText(request, flow) + "\npressure ratio " +
                          fixedNumber(ratio, 2);
        // Overlaid, this runs over every map on the shared chart; otherwise it runs once, for the
        // map with the chart's own index. With no map there it does not run, and the flow and
        // ratio stand alone.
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
    // Only the compressor charts' frames are passed in, so the turbines' are worked out here, once
    // the pointer is known to be off every compressor plot.
    const std::vector<PlotFrame> turbines = turbineFrames(request, loaded, table);
    for (size_t chart = 0; chart < turbines.size() && chart < layout.turbine.size(); ++chart) {
        double ratio, flow;
        // The axes are the other way round from a compressor chart: the ratio runs across and the
        // flow up.
        if (!valuesAt(turbines[chart], layout.turbine[chart], px, py, ratio, flow))
            continue;
        std::string out = "expansion ratio " + fixedNumber(ratio, 2) + "\nturbine corrected flow " +
                          flowText(request, flow);
        // The text above shows the flow in the picture's unit, while the map is read in its own,
        // hence the division. Without a map the two figures stand alone.
        if (const TurbineMap* map = turbineMapFor(loaded, chart))
            out += turbineReadingAt(*map, ratio, flow / flowScale(request));
        return out;
    }
    return "";
}
