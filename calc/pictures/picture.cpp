/*
 * Builds the picture of a sweep as SVG text. The table's rows become points grouped by line, maps
 * and points are brought to one flow unit, a layout gives each chart its place, and frames turn
 * values into pixels. sweepPicture is the way in: it draws the maps' charts and, given spool runs,
 * lays their paths over them and adds the boost in time below. The functions that return positions
 * repeat the same steps of layout and frame, so their pixels match the drawing only when they are
 * given the same request, maps and log.
 */
#include "pictures/picture.h"

#include "logged_points/log_points.h"
#include "model/charge_air.h"
#include "model/units.h"
#include "pictures/engine_caption.h"
#include "pictures/spool_picture.h"
#include "pictures/spool_plot.h"
#include "pictures/svg_parts.h"
#include "pictures/turbine_plot.h"
#include "rows/zones.h"
#include "spool/spool_runs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>

namespace {

// The compressor charts' reference of the corrected flow: the maps' own where they all
// share one, so that a flow reads as on the maker's chart; ours otherwise.
struct FlowReference {
    // The temperature and the pressure that a corrected flow is stated at.
    double rankine, psia;
};
// One map that differs is enough to fall back to our reference for all of them, since the charts
// share one flow unit. A single map is drawn at its own.
FlowReference chartReference(const LoadedMaps& loaded) {
    if (loaded.compressors.empty())
        return {referenceRankine, referencePsia};
    const CompressorMap& first = loaded.compressors.front();
    for (const CompressorMap& map : loaded.compressors)
        if (map.fileReferenceRankine != first.fileReferenceRankine ||
            map.fileReferencePsia != first.fileReferencePsia)
            return {referenceRankine, referencePsia};
    return {first.fileReferenceRankine, first.fileReferencePsia};
}

// A flow corrected to our reference, in the compressor charts' unit at their reference.
double compressorFlowScale(const SweepRequest& request, const LoadedMaps& loaded) {
    // The one factor for whatever is placed on a compressor chart: operating points, log points,
    // spool paths and the maps themselves. A flow scaled by flowScale alone would lie beside its
    // map wherever the map's reference is not ours.
    const FlowReference at = chartReference(loaded);
    return flowScale(request) * toReferenceFactor(at.rankine, at.psia);
}

// Takes the reference from the same function as the scale, so the axis states what its numbers
// were converted to. In metric units 540 R reads 300.0 K.
std::string flowAxisLabel(const SweepRequest& request, const LoadedMaps& loaded) {
    const FlowReference at = chartReference(loaded);
    if (request.units != Units::metric)
        return "Corrected mass flow (lb/min at " + fixedNumber(at.rankine, 1) + " R, " +
               fixedNumber(at.psia, 2) + " psia)";
    return "Corrected mass flow (kg/s at " + fixedNumber(at.rankine / fahrenheitPerCelsius, 1) +
           " K, " + fixedNumber(at.psia / psiPerKpa, 2) + " kPa)";
}

// The turbine's flow axis: its map's own reference.
std::string turbineFlowLabel(const SweepRequest& request, const TurbineMap& map) {
    // The turbine's flows are converted by unit alone and not moved to another reference, so each
    // chart states the one of its own map.
    if (request.units == Units::metric)
        return "Turbine corrected flow (kg/s at " +
               fixedNumber(map.referenceRankine / fahrenheitPerCelsius, 1) + " K, " +
               fixedNumber(map.referencePsia / psiPerKpa, 2) + " kPa)";
    return "Turbine corrected flow (lb/min at " + fixedNumber(map.referenceRankine, 1) + " R, " +
           fixedNumber(map.referencePsia, 2) + " psia)";
}

// The rows are each map's in turn: how many lines they make, and a row's line.
size_t lineCount(const SweepTable& table) {
    // Never 0: with an empty ranking the rows still make one line.
    return std::max<size_t>(1, table.ranking.size());
}

// The turbine's figures that are no answer are drawn as none.
double finiteOrNan(double x) {
    // Turns an infinity into NaN as well, so that the points hold a single mark for no answer.
    return std::isfinite(x) ? x : NAN;
}

// A turbine's chart names its map, and the compressor's where there are several.
std::string turbineTitle(const LoadedMaps& loaded, size_t line) {
    // Needs a loaded turbine, as the result is dereferenced, and with several compressors a `line`
    // below their number.
    const std::string name = turbineMapFor(loaded, line)->name;
    return loaded.compressors.size() > 1 ? name + " with " + loaded.compressors[line].name : name;
}

// A line number past the end goes to the last line, so the result can index a list of lineCount
// entries. lineCount is at least 1, so the subtraction can't wrap round.
size_t lineOfRow(const SweepTable& table, const SweepRow& row) {
    return std::min(lineCount(table) - 1, row.line);
}

// The log's points the picture shows: none unless a log with points was read.
std::optional<PictureLog> shownLog(const SweepRequest& request, const LoadedMaps& loaded,
                                   const MeasuredLog* log);

// What the request asks the compressor charts to draw besides the maps and lines.
ChartLines chartLinesOf(const SweepRequest& request) {
    // Filled by position: the surge margin first, then whether the spool path is drawn.
    return {request.surgeMarginPct, request.spool.asked()};
}

// A line's compressor chart: several maps share one frame's axes, overlaid or side by
// side; each chart's plot narrowed where its legend needs room beside it.
PlotFrame compressorFrame(const std::vector<std::vector<OperatingPoint>>& lines,
                          const std::vector<CompressorMap>& maps, size_t line,
                          const PictureLog* log, PanelSize panel, bool overlaid,
                          const ChartLines& asked) {
    // Overlaid, the frame does not depend on `line`: one chart holds them all.
    if (overlaid)
        return overlaidFrame(lines, maps, log, panel, asked);
    // With several maps the axes are fitted to all the lines, so the charts can be compared by
    // eye; otherwise to this line alone.
    const PlotFrame shared = maps.size() > 1 ? sharedFrameFor(lines, maps, log, panel)
                                             : sharedFrameFor({lines[line]}, maps, log, panel);
    // With maps present, `line` must be a valid index into them as well as into `lines`.
    return maps.empty() ? shared : mapChartFrame(shared, lines[line], maps[line], log, line, asked);
}

} // namespace

std::vector<std::vector<OperatingPoint>>
operatingLines(const SweepRequest& request, const LoadedMaps& loaded, const SweepTable& table) {
    // The same factor that pictureMaps applies to the maps, so points and map lines agree.
    const double scale = compressorFlowScale(request, loaded);
    std::vector<std::vector<OperatingPoint>> out(lineCount(table));
    for (const SweepRow& row : table.rows) {
        // A power target out of reach has no operating point.
        const bool reached = !row.unreachable();
        // A row out of reach still makes a point, with NaN for its place, so each line keeps one
        // point for each of its rows and positions can be matched to rows by order.
        OperatingPoint p{row.inputs.rpm, reached ? row.match.air.correctedFlow * scale : NAN,
                         reached ? row.match.air.pressureRatio : NAN};
        // Without maps the zone keeps its default, ok. With them a row out of reach counts as off
        // the map, as it has no reading to take a zone from.
        if (table.hasMaps())
            p.zone = reached ? row.match.reading.zone : MapZone::offMap;
        // Outside a measured map no turbine figure was computed.
        p.turbineKnown = reached && std::isfinite(row.turbine.exhaustFlowLbMin);
        if (table.hasTurbine() && reached) {
            // NaN here means the turbine drives the asked boost, and it stays NaN when scaled, so
            // the mark survives.
            p.reachableFlow = row.turbine.reachableAt.flow * scale;
            p.reachableRatio = row.turbine.reachableAt.ratio;
        }
        out[lineOfRow(table, row)].push_back(p);
    }
    return out;
}

PictureLog pictureLog(const SweepRequest& request, const LoadedMaps& loaded,
                      const MeasuredLog& log) {
    PictureLog out;
    out.legend = "log " + logName(log) + ": " + std::to_string(log.pointCount) + " points";
    const double scale = compressorFlowScale(request, loaded);
    // One list for each pass, each holding all the log's points in the log's order; a point's air
    // is asked for each pass separately.
    out.points.resize(log.passes());
    for (size_t pass = 0; pass < log.passes(); ++pass)
        for (size_t k = 0; k < log.points.size(); ++k) {
            const MeasuredAir& air = log.air(pass, k);
            out.points[pass].push_back({air.correctedFlow * scale, air.pressureRatio});
        }
    return out;
}

// Places the charts in a grid. With turbines each line has a row of two charts; overlaid, one row
// holds the common chart and then the turbines'. Without turbines the maps go two to a row. No
// maps at all still gives one chart.
PictureLayout pictureLayout(const SweepRequest& request, const LoadedMaps& loaded) {
    const size_t maps = loaded.compressors.size(), lines = std::max<size_t>(1, maps);
    const bool overlaid = maps > 1 && request.overlay;
    const bool turbines = !loaded.turbines.empty();
    // The grid of charts: maps two to a row; each compressor's chart with its turbine's
    // beside it; overlaid, the turbines' charts in a row beside the one chart.
    const size_t columns = turbines ? (overlaid ? 1 + lines : 2) : (maps > 1 && !overlaid ? 2 : 1);
    // Rounded up: 3 maps in 2 columns take (3 + 2 - 1) / 2 = 2 rows, the last half filled.
    const size_t rows = overlaid ? 1 : turbines ? lines : (lines + columns - 1) / columns;
    PictureLayout layout;
    // A given size is that of the whole grid and is shared out: 1200 px over 2 columns makes
    // panels 600 px wide. Without one the panel keeps the layout's default size and the picture
    // grows with the charts.
    if (request.pictureWidth > 0)
        layout.panel = {request.pictureWidth / double(columns),
                        request.pictureHeight / double(rows)};
    const double w = layout.panel.width, h = layout.panel.height;
    // `compressor` gets one place per line even when overlaid, all at the same corner, so it can
    // be indexed by line in either case. In two columns the fourth chart (i = 3) lands in the
    // second column of the second row.
    for (size_t i = 0; i < lines; ++i) {
        if (!turbines) {
            layout.compressor.push_back(
                overlaid ? PanelPlace{0, 0}
                         : PanelPlace{w * double(i % columns), h * double(i / columns)});
            continue;
        }
        layout.compressor.push_back({0, overlaid ? 0 : h * double(i)});
        layout.turbine.push_back(overlaid ? PanelPlace{w * double(1 + i), 0}
                                          : PanelPlace{w, h * double(i)});
    }
    // Taken from the panels, so the size is right also where none was asked.
    layout.width = w * double(columns);
    layout.height = h * double(rows);
    layout.rows = rows;
    return layout;
}

// Sets one row's height aside for the boost in time. A picture 900 px high with 2 rows of maps
// keeps 900 * 2 / 3 = 600 px for them, and all three rows are 300 px high. Without a given size
// nothing is taken away: sweepPicture adds the chart below the default panels.
SweepRequest mapsPartOf(const SweepRequest& request, const LoadedMaps& loaded) {
    SweepRequest maps = request;
    if (request.pictureWidth > 0 && request.spool.asked()) {
        const double rows = double(pictureLayout(request, loaded).rows);
        maps.pictureHeight = request.pictureHeight * rows / (rows + 1);
    }
    return maps;
}

// Names each chart with its place: a compressor's, then its turbine's, line by line. Overlaid, the
// common chart is named once and the turbines' follow. mapsPicture draws in another order, the
// compressors' first.
std::vector<PictureChart> pictureCharts(const SweepRequest& request, const LoadedMaps& loaded,
                                        const PictureLayout& layout) {
    const size_t maps = loaded.compressors.size();
    const bool overlaid = maps > 1 && request.overlay;
    std::vector<PictureChart> out;
    if (overlaid)
        out.push_back({"maps overlaid", layout.compressor.front()});
    for (size_t i = 0; i < layout.compressor.size(); ++i) {
        if (!overlaid)
            out.push_back({maps > i ? "map " + loaded.compressors[i].name : "operating line",
                           layout.compressor[i]});
        if (i < layout.turbine.size())
            out.push_back({"turbine " + turbineTitle(loaded, i), layout.turbine[i]});
    }
    return out;
}

// Returns the reason why the asked size is too small, or an empty text. With no size asked there
// is nothing to test, as the panels have their default.
std::string pictureSizeFault(const SweepRequest& request, const LoadedMaps& loaded) {
    if (!(request.pictureWidth > 0))
        return "";
    // The boost in time, where asked, as wide as the picture and as high as a map's chart.
    const PictureLayout layout = pictureLayout(mapsPartOf(request, loaded), loaded);
    // Tested after mapsPartOf has taken the boost's row away, so the height checked is the one
    // each chart really gets.
    if (layout.panel.width >= smallestPanelWidth && layout.panel.height >= smallestPanelHeight)
        return "";
    const size_t charts =
        layout.compressor.size() + layout.turbine.size() + (request.spool.asked() ? 1 : 0);
    return "each of the " + std::to_string(charts) + " charts needs at least " +
           formatNumber(smallestPanelWidth) + " by " + formatNumber(smallestPanelHeight) +
           " pixels";
}

// Builds the frames as mapsPicture does and leaves the rest to the other overload. Where the boost
// in time is drawn, sweepPicture lays the charts out with mapsPartOf's request, so the positions
// fit that picture only if the same request is passed here.
std::vector<PanelPlace> rowPositions(const SweepRequest& request, const LoadedMaps& loaded,
                                     const SweepTable& table, const MeasuredLog* log) {
    const auto lines = operatingLines(request, loaded, table);
    const std::vector<CompressorMap> maps = pictureMaps(request, loaded);
    const PictureLayout layout = pictureLayout(request, loaded);
    const std::optional<PictureLog> measured = shownLog(request, loaded, log);
    std::vector<PlotFrame> frames;
    // The pointer handed on points into `measured`, which lives until the function returns.
    for (size_t line = 0; line < lines.size(); ++line)
        frames.push_back(compressorFrame(lines, maps, line, measured ? &*measured : nullptr,
                                         layout.panel, request.overlay && maps.size() > 1,
                                         chartLinesOf(request)));
    return rowPositions(request, loaded, table, frames);
}

// Gives one place per point, line after line, points out of reach included, so the n-th place
// belongs to the n-th row of a table that holds each map's rows in turn.
std::vector<PanelPlace> rowPositions(const SweepRequest& request, const LoadedMaps& loaded,
                                     const SweepTable& table,
                                     const std::vector<PlotFrame>& frames) {
    const auto lines = operatingLines(request, loaded, table);
    const PictureLayout layout = pictureLayout(request, loaded);
    std::vector<PanelPlace> out;
    for (size_t line = 0; line < lines.size() && !frames.empty(); ++line) {
        // With fewer frames than lines the last one serves the rest, so a single frame is enough
        // for an overlaid chart. Without frames the result is empty.
        const PlotFrame& frame = frames[std::min(line, frames.size() - 1)];
        const PanelPlace at = layout.compressor[std::min(line, layout.compressor.size() - 1)];
        for (const OperatingPoint& p : lines[line])
            out.push_back({at.x + frame.px(p.correctedFlow), at.y + frame.py(p.pressureRatio)});
    }
    return out;
}

namespace {

// Takes the lines from the caller, who needs them for positions too, so they are not worked out
// twice. The result is never longer than the lines or the layout's turbine places.
std::vector<PlotFrame>
turbineFramesOf(const SweepRequest& request, const LoadedMaps& loaded,
                const std::vector<std::vector<TurbineOperatingPoint>>& lines) {
    std::vector<PlotFrame> frames;
    if (loaded.turbines.empty())
        return frames;
    const PictureLayout layout = pictureLayout(request, loaded);
    for (size_t line = 0; line < lines.size() && line < layout.turbine.size(); ++line)
        frames.push_back(turbineFrame(*turbineMapFor(loaded, line), lines[line], flowScale(request),
                                      turbineTitle(loaded, line), layout.panel));
    return frames;
}

} // namespace

// From lb/min to the picture's unit: about 66 lb/min become 0.5 kg/s. It changes no reference,
// which compressorFlowScale adds for the compressor charts.
double flowScale(const SweepRequest& request) {
    return request.units == Units::metric ? 1 / lbMinPerKgS : 1;
}

std::vector<PlotFrame> turbineFrames(const SweepRequest& request, const LoadedMaps& loaded,
                                     const SweepTable& table) {
    return turbineFramesOf(request, loaded, turbineOperatingLines(request, table));
}

std::vector<PanelPlace> turbineRowPositions(const SweepRequest& request, const LoadedMaps& loaded,
                                            const SweepTable& table) {
    std::vector<PanelPlace> out;
    if (loaded.turbines.empty())
        return out;
    const PictureLayout layout = pictureLayout(request, loaded);
    const auto lines = turbineOperatingLines(request, table);
    const std::vector<PlotFrame> frames = turbineFramesOf(request, loaded, lines);
    // Bounded by the frames, of which there are no more than lines or places, so both can be
    // indexed.
    for (size_t line = 0; line < frames.size(); ++line) {
        const PlotFrame& frame = frames[line];
        const PanelPlace at = layout.turbine[line];
        // On a turbine's chart the flow is on the upright axis and the expansion ratio along the
        // bottom, the other way round from a compressor's.
        for (const TurbineOperatingPoint& p : lines[line])
            out.push_back({at.x + frame.px(p.expansionRatio), at.y + frame.py(p.correctedFlow)});
    }
    return out;
}

std::vector<std::vector<TurbineOperatingPoint>> turbineOperatingLines(const SweepRequest& request,
                                                                      const SweepTable& table) {
    const double scale = flowScale(request);
    // Sized before the test for a turbine, so a caller that indexes by line finds an empty list
    // and not a missing one.
    std::vector<std::vector<TurbineOperatingPoint>> out(lineCount(table));
    if (!table.hasTurbine())
        return out;
    for (const SweepRow& row : table.rows) {
        const TurbineAtRow& t = row.turbine;
        // As in operatingLines each row makes a point: one out of reach has no place and counts as
        // short of power.
        out[lineOfRow(table, row)].push_back(
            row.unreachable()
                ? TurbineOperatingPoint{row.inputs.rpm, NAN, NAN, TurbineZone::shortOfPower}
                : TurbineOperatingPoint{row.inputs.rpm, finiteOrNan(t.expansionRatio),
                                        finiteOrNan(t.correctedFlow) * scale, t.zone});
    }
    return out;
}

namespace {

// Defined this far down because it calls pictureLog; the declaration near the top lets the code
// between use it.
std::optional<PictureLog> shownLog(const SweepRequest& request, const LoadedMaps& loaded,
                                   const MeasuredLog* log) {
    if (!log || log->path.empty() || log->points.empty())
        return std::nullopt;
    return pictureLog(request, loaded, *log);
}

} // namespace

namespace {

// Draws the maps' part of the picture: one chart returned as a document of its own, or several
// nested in a common one, the compressors' first and then the turbines'.
std::string mapsPicture(const SweepRequest& request, const LoadedMaps& loaded,
                        const SweepTable& table, PictureParts* parts, const MeasuredLog* log) {
    const auto lines = operatingLines(request, loaded, table);
    const std::vector<CompressorMap> maps = pictureMaps(request, loaded);
    const PictureLayout layout = pictureLayout(request, loaded);
    const std::string label = flowAxisLabel(request, loaded);
    const std::string engine = engineCaption(request);
    const std::optional<PictureLog> measured = shownLog(request, loaded, log);
    // Points into `measured`, so that must outlive the charts drawn below.
    const PictureLog* logShown = measured ? &*measured : nullptr;
    std::string names;
    for (const CompressorMap& map : maps)
        names += (names.empty() ? "" : ", ") + map.name;
    const bool overlaid = maps.size() > 1 && request.overlay;
    // Returns a whole SVG document. Overlaid, `line` plays no part, as all lines go into one
    // chart.
    auto compressorChart = [&](size_t line) {
        if (overlaid)
            return mapsOverlaidSvg(lines, maps, label, engine + "; maps " + names, parts, logShown,
                                   layout.panel, chartLinesOf(request));
        const CompressorMap* map = maps.empty() ? nullptr : &maps[line];
        // The same call that rowPositions makes, so the positions it reports fall on the markers
        // drawn here.
        const PlotFrame frame = compressorFrame(lines, maps, line, logShown, layout.panel, false,
                                                chartLinesOf(request));
        return operatingLineSvg(lines[line], map, label, frame,
                                map ? engine + "; map " + map->name : engine, parts, logShown, line,
                                chartLinesOf(request));
    };
    // A lone chart fills the picture and starts at its corner, so it needs no nesting and its
    // parts no shift.
    if (layout.turbine.empty() && (overlaid || maps.size() < 2))
        return compressorChart(0); // one chart alone
    // Charts side by side: each a nested picture where the layout puts it.
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << layout.width << "\" height=\""
        << layout.height << "\" viewBox=\"0 0 " << layout.width << " " << layout.height
        << "\">\n<title>"
        << (layout.turbine.empty()
                ? "Brenvik operating line on " + std::to_string(maps.size()) + " compressor maps"
                : std::string("Brenvik operating lines on the compressor and turbine maps"))
        << "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // The chart is passed as a function because the count of parts must be taken before it is
    // drawn. Taken later, it would no longer separate this chart's parts from those of the charts
    // before it.
    auto place = [&](const std::function<std::string()>& chart, PanelPlace at) {
        const PartsCounts before = partsCounts(parts);
        const std::string drawn = chart();
        svg << placedPanel(drawn, at.x, at.y, parts, before);
    };
    // Overlaid, one pass is enough, though the layout holds a place for each line. The lambda
    // refers to `i`, which is fine because place() calls it at once.
    for (size_t i = 0; i < (overlaid ? 1 : lines.size()); ++i)
        place([&] { return compressorChart(i); }, layout.compressor[i]);
    const auto turbines = turbineOperatingLines(request, table);
    // One turn for each turbine place; `turbines` has a list for each line, even an empty one.
    for (size_t i = 0; i < layout.turbine.size(); ++i) {
        const TurbineMap& turbine = *turbineMapFor(loaded, i);
        const std::string title = turbineTitle(loaded, i);
        place(
            [&] {
                return turbineMapSvg(turbine, turbines[i], flowScale(request),
                                     turbineFlowLabel(request, turbine), title,
                                     engine + "; turbine " + turbine.name, parts, layout.panel);
            },
            layout.turbine[i]);
    }
    svg << "</svg>\n";
    return svg.str();
}

} // namespace

// Gives each run's path in pixels of the whole picture, its corner added, so it can be drawn over
// the finished charts. The request must be the one those charts were laid out with, as it sets the
// size of the panels.
std::vector<DrawnLine> spoolPaths(const SweepRequest& request, const LoadedMaps& loaded,
                                  const SweepTable& table, const SpoolRuns& spool,
                                  const MeasuredLog* log) {
    const PictureLayout layout = pictureLayout(request, loaded);
    const auto lines = operatingLines(request, loaded, table);
    const std::vector<CompressorMap> mapsShown = pictureMaps(request, loaded);
    const std::optional<PictureLog> measured = shownLog(request, loaded, log);
    const bool overlaid = mapsShown.size() > 1 && request.overlay;
    std::vector<DrawnLine> paths;
    // Run m belongs to line m; the shorter of the two lists ends the loop.
    for (size_t m = 0; m < spool.runs.size() && m < lines.size(); ++m) {
        const PlotFrame f = compressorFrame(lines, mapsShown, m, measured ? &*measured : nullptr,
                                            layout.panel, overlaid, chartLinesOf(request));
        const PanelPlace at = layout.compressor[std::min(m, layout.compressor.size() - 1)];
        const std::vector<SpoolStep>& steps = spool.runs[m].trace.steps;
        // The stride, rounded up so that no more than mostChartPoints are kept. Were that 400, a
        // run of 1000 steps would use every third one and give 334 points.
        const size_t every =
            std::max<size_t>(1, (steps.size() + mostChartPoints - 1) / mostChartPoints);
        DrawnLine path{overlaid ? overlayInk(m) : spoolPathInk, {}, false, spoolPathWidth};
        for (size_t i = 0; i < steps.size(); i += every) {
            // A step's flow is in lb/min at our reference, like the sweep's, and so takes the same
            // factor.
            const double x =
                f.px(steps[i].correctedFlowLbMin * compressorFlowScale(request, loaded));
            const double y = f.py(steps[i].pressureRatio);
            // A step off the plot is dropped, not moved to its edge. One with a NaN place fails
            // these comparisons and is dropped as well.
            if (x >= chartLeft && x <= chartLeft + f.plotW && y >= chartTop &&
                y <= chartTop + f.plotH)
                path.markers.push_back({at.x + x, at.y + y, 0, "", "", "", 0, 0});
        }
        // Added even when no step fell on the plot, so paths[m] stays run m's.
        paths.push_back(std::move(path));
    }
    return paths;
}

std::string sweepPicture(const SweepRequest& asked, const LoadedMaps& loaded,
                         const SweepTable& table, PictureParts* parts, const MeasuredLog* log,
                         const SpoolRuns* spool) {
    // No runs, no row to set aside: the maps get the full size asked.
    if (!spool || spool->runs.empty())
        return mapsPicture(asked, loaded, table, parts, log);
    // From here on the reduced request is used for the charts, the layout and the paths alike;
    // mixing it with `asked` would put the paths beside their charts.
    const SweepRequest request = mapsPartOf(asked, loaded);
    const std::string maps = mapsPicture(request, loaded, table, parts, log);
    const PictureLayout layout = pictureLayout(request, loaded);
    // As wide as the whole grid and as high as one of its rows, which is the height mapsPartOf
    // left free.
    const PanelSize below = {layout.width, layout.panel.height};
    std::ostringstream paths;
    // Collected apart and written after the maps' charts, since SVG paints later elements on top.
    for (const DrawnLine& path : spoolPaths(request, loaded, table, *spool, log)) {
        paths << "<g class=\"spool-path\"><polyline fill=\"none\" stroke=\"" << path.ink
              << "\" stroke-width=\"" << path.width << "\" points=\"";
        // Already in the whole picture's pixels, and the maps' part is placed at 0, 0, so no
        // offset is added.
        for (const DrawnMarker& point : path.markers)
            paths << point.x << "," << point.y << " ";
        paths << "\"/></g>\n";
    }
    // The outer height is the maps' part plus the boost's row. The parts recorded while the maps
    // were drawn keep their positions because that part isn't moved, hence the null passed to
    // placedPanel.
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << layout.width << "\" height=\""
        << layout.height + below.height << "\" viewBox=\"0 0 " << layout.width << " "
        << layout.height + below.height << "\">\n<title>Brenvik operating lines and the boost in "
        << "time</title>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << placedPanel(maps, 0, 0, nullptr, {}) << paths.str()
        << placedPanel(spoolPicture(request, *spool, below), 0, layout.height, nullptr, {})
        << "</svg>\n";
    return svg.str();
}

// Returns copies with their flows in the charts' unit; the loaded maps are left as they were. The
// limits' lines traced from such a copy come out in the same unit.
std::vector<CompressorMap> pictureMaps(const SweepRequest& request, const LoadedMaps& loaded) {
    const double scale = compressorFlowScale(request, loaded);
    std::vector<CompressorMap> maps = loaded.compressors;
    // With nothing to convert the copies go back unchanged.
    if (scale == 1)
        return maps;
    for (CompressorMap& map : maps) {
        // Applied to each list of flows on the map: surge, choke, island outlines and speed lines.
        // One left out would be drawn at another scale than the rest.
        auto scaled = [scale](std::vector<MapPoint>& points) {
            for (MapPoint& p : points)
                p.flow *= scale;
        };
        scaled(map.surge);
        scaled(map.choke);
        for (EfficiencyIsland& island : map.islands)
            scaled(island.outline);
        for (SpeedLine& line : map.speedLines)
            scaled(line.points);
        // Multiplied and not set, so a scale the map already carried is kept in the product.
        map.flowScale *= scale;
    }
    return maps;
}
