/*
 * Writes a chart's legend as SVG text: a box, then entries stacked 16 px apart. One path serves a
 * map drawn alone, where a LegendContent answers both its size and its optional texts; the other
 * serves overlaid maps, where overlayKinds first gathers what the chart draws and the size and
 * writing functions take that result. The box is sized before the entries are written, by separate
 * functions, so the condition for an optional entry stands in the width or height sum and again in
 * the writer. These must agree, or the text runs past the box or leaves a gap in it.
 */
#include "pictures/map_legends.h"

#include "pictures/extrapolated_shade.h"
#include "pictures/map_contours.h"
#include "pictures/map_limits.h"
#include "pictures/plot_labels.h"
#include "text_and_files/text.h"

#include <algorithm>
#include <cstring>

namespace {

// Used by writeLogLegend only; the other legends are told their place by the caller.
const double left = chartLeft, top = chartTop;

// A log's entry in a legend: a hollow marker and what it shows.
void writeLogEntry(std::ostringstream& svg, double x, double row, const std::string& legend) {
    // `row` is the text's baseline; the marker's centre lies 4 px above it, near the middle of the
    // letters. Its x + 14 is the middle of the span x + 6 to x + 22 that the line samples fill, so
    // samples and texts stand in two columns.
    svg << "<g class=\"legend-log\"><circle cx=\"" << x + 14 << "\" cy=\"" << row - 4 << "\" r=\""
        << logMarkerRadius << "\" fill=\"none\" stroke=\"" << logInk << "\"/><text x=\"" << x + 26
        << "\" y=\"" << row << "\">" << escapedXml(legend) << "</text></g>\n";
}

double legendWidth(size_t longestText) {
    return std::max(150.0, 40 + 6.5 * double(longestText));
}

// Named once because the width functions measure the same text that the writers draw.
const char* const reachableText = "boost the turbine reaches";
const char* const speedLineLegend = "speed line, shaft rpm";

// A map's speed limit, as the maker states it.
std::string speedLimitText(const CompressorMap& map) {
    // An empty text stands for no limit: the callers test it for emptiness instead of reading the
    // rpm again. A NaN limit fails the comparison and gives the empty text too.
    return map.speedLimitRpm > 0 ? "speed limit " + speedLabelText(map.speedLimitRpm) : "";
}

// `dashes` must point to a string: an empty one leaves the dash attribute out and so draws a solid
// line. `text` is written as it is, without the escaping that the maps' and the log's names get.
void writeLegendLine(std::ostringstream& svg, double x, double row, const char* dashes,
                     const char* ink, const char* text) {
    svg << "<line x1=\"" << x + 6 << "\" y1=\"" << row - 4 << "\" x2=\"" << x + 22 << "\" y2=\""
        << row - 4 << "\" stroke=\"" << ink << "\" stroke-width=\"2.5\""
        << (*dashes ? std::string(" stroke-dasharray=\"") + dashes + "\"" : std::string())
        << "/><text x=\"" << x + 26 << "\" y=\"" << row << "\">" << text << "</text>\n";
}

// A surge margin line's legend entry.
std::string surgeMarginText(double pct) {
    // Empty when no margin is asked (NaN), which measures as 0 characters in the width and adds no
    // row to the height of a single map's legend.
    return std::isfinite(pct) ? "surge margin " + formatNumber(pct) + " %" : "";
}

// The overlaid maps' names with their speed limits, and the legend's size in pixels.
std::vector<std::string> overlayNames(const std::vector<CompressorMap>& maps) {
    // One text for each map, in the maps' order: writeOverlayLegend pairs names[i] with maps[i] by
    // index.
    std::vector<std::string> names;
    for (const CompressorMap& map : maps) {
        const std::string limit = speedLimitText(map);
        names.push_back(map.name + (limit.empty() ? "" : " (" + limit + ")"));
    }
    return names;
}

// Names the kind of line only, since overlaid each map's own figure stands in brackets after its
// name.
const char* const speedLimitLineText = "speed limit";

// Asks for the traced line and not for the stated rpm: a map can state a limit at which it gives
// no line, and then the chart has nothing for the entry to explain.
bool anySpeedLimitLine(const std::vector<CompressorMap>& maps) {
    return std::any_of(maps.begin(), maps.end(),
                       [](const CompressorMap& m) { return !speedLimitLine(m).empty(); });
}

const char* const islandsLegend = "efficiency islands (%)";

// Whether the map's chart shows its efficiency: islands drawn, or a bench's contours.
bool showsEfficiency(const CompressorMap& map) {
    // One speed line with efficiencies is enough for a map without islands to count.
    return !map.islands.empty() ||
           std::any_of(map.speedLines.begin(), map.speedLines.end(),
                       [](const SpeedLine& l) { return !l.efficiencyPct.empty(); });
}

// An islands' entry: a swatch outlined and lightly filled in their ink.
void writeIslandsEntry(std::ostringstream& svg, double x, double row, const std::string& ink) {
    // The swatch spans x + 6 to x + 22 like the line samples and stands on the text's baseline, 10
    // px high.
    svg << "<g class=\"legend-islands\"><rect class=\"swatch\" x=\"" << x + 6 << "\" y=\""
        << row - 10 << "\" width=\"16\" height=\"10\" fill=\"" << ink
        << "\" fill-opacity=\"0.15\" stroke=\"" << ink << "\"/><text x=\"" << x + 26 << "\" y=\""
        << row << "\">" << islandsLegend << "</text></g>\n";
}

} // namespace

// The reachable flow is NaN unless the turbine falls short, so one finite value means there is
// something to draw.
bool anyReachable(const std::vector<OperatingPoint>& points) {
    return std::any_of(points.begin(), points.end(),
                       [](const OperatingPoint& p) { return std::isfinite(p.reachableFlow); });
}

// What an overlaid chart draws besides its maps, from its lines and maps.
OverlayKinds overlayKinds(const std::vector<std::vector<OperatingPoint>>& lines,
                          const std::vector<CompressorMap>& maps, const PictureLog* log,
                          const ChartLines& asked) {
    const double surgeMarginPct = asked.surgeMarginPct;
    // The two lists can differ in length, for example one operating line with no map at all; only
    // pairs of a line and a map count.
    const size_t drawn = std::min(maps.size(), lines.size());
    bool reachable = false;
    // The points of the lines are pooled so that the zones are found once for the whole chart, not
    // map by map.
    std::vector<OperatingPoint> every;
    for (size_t i = 0; i < drawn; ++i) {
        reachable = reachable || anyReachable(lines[i]);
        every.insert(every.end(), lines[i].begin(), lines[i].end());
    }
    // Filled by position, in the order of OverlayKinds' members. Several of these are bools side
    // by side, so a member moved or inserted there would shift the values here without a compile
    // error.
    return {log ? log->legend : "", reachable, surgeMarginPct, anySpeedLimitLine(maps),
            zonesDrawn(compressorZones(), every),
            // Overlaid, a map's own islands are drawn; a bench's contours are not.
            std::any_of(maps.begin(), maps.end(),
                        [](const CompressorMap& m) { return !m.islands.empty(); }),
            asked.spoolPath, std::any_of(maps.begin(), maps.end(), [](const CompressorMap& m) {
                return !m.speedLines.empty();
            })};
}

// The widest text among the entries drawn; one that is absent counts as 0. The texts "surge line",
// "choke line" and "speed limit" are not measured, as their 10 or 11 characters fit within
// legendWidth's floor.
double overlayLegendWidth(const std::vector<CompressorMap>& maps, const OverlayKinds& k) {
    size_t widest = std::max({k.logLegend.size(), k.reachable ? std::strlen(reachableText) : 0,
                              surgeMarginText(k.surgeMarginPct).size(),
                              k.islands ? std::strlen(islandsLegend) : 0,
                              k.spoolPath ? std::strlen(spoolPathText) : 0,
                              k.speedLines ? std::strlen(speedLineLegend) : 0});
    // Measured before escaping, so an ampersand counts as the one character shown and not as the
    // five written.
    for (const std::string& name : overlayNames(maps))
        widest = std::max(widest, name.size());
    return legendWidth(widest);
}

// A row for each map and zone, 2 for the surge and choke lines, and the flags added as 0 or 1. Two
// maps with speed lines and nothing else make 5 rows, so 12 + 80 = 92 px; the last baseline then
// lies at 18 + 4 * 16 = 82, leaving 10 px below it.
double overlayLegendHeight(const std::vector<CompressorMap>& maps, const OverlayKinds& k) {
    return 12 + 16 * double(maps.size() + k.zones.size() + 2 + (k.logLegend.empty() ? 0 : 1) +
                            k.reachable + std::isfinite(k.surgeMarginPct) + k.speedLimits +
                            k.islands + k.spoolPath + k.speedLines);
}

void writeOverlayLegend(std::ostringstream& svg, const std::vector<CompressorMap>& maps,
                        const OverlayKinds& kinds, LegendPlace place) {
    const std::string& logLegend = kinds.logLegend;
    const bool reachable = kinds.reachable;
    const double x = place.x, y = place.y;
    const std::vector<std::string> names = overlayNames(maps);
    svg << "<g class=\"legend\" font-size=\"" << smallTextSize << "\">\n<rect x=\"" << x
        << "\" y=\"" << y << "\" width=\"" << overlayLegendWidth(maps, kinds) << "\" height=\""
        << overlayLegendHeight(maps, kinds) << "\" fill=\"white\" fill-opacity=\"0.9\" "
        << "stroke=\"#999999\"/>\n";
    // The baseline of the next entry to write: here each entry is written first and `row` stepped
    // after it.
    double row = y + 18;
    // The index picks the ink as well as the name, so the maps must come in the same order as on
    // the chart.
    for (size_t i = 0; i < maps.size(); ++i) {
        svg << "<g class=\"legend-map\"><line x1=\"" << x + 6 << "\" y1=\"" << row - 4 << "\" x2=\""
            << x + 22 << "\" y2=\"" << row - 4 << "\" stroke=\"" << overlayInk(i)
            << "\" stroke-width=\"2.5\"/><text x=\"" << x + 26 << "\" y=\"" << row << "\">"
            << escapedXml(names[i]) << "</text></g>\n";
        row += 16;
    }
    // Hands back the baseline that follows its entries, where the surge line's entry goes on.
    row = writeZoneEntries(svg, x, row, kinds.zones);
    // Each kind of line by its dash, in each map's colour.
    writeLegendLine(svg, x, row, "", "#444444", "surge line");
    row += 16;
    writeLegendLine(svg, x, row, "8,4", "#444444", "choke line");
    row += 16;
    if (kinds.speedLines) {
        writeLegendThinLine(svg, x, row, "#444444", 1, speedLineLegend);
        row += 16;
    }
    if (kinds.islands) {
        writeIslandsEntry(svg, x, row, "#444444");
        row += 16;
    }
    if (reachable) {
        writeLegendLine(svg, x, row, reachableDash, "#444444", reachableText);
        row += 16;
    }
    // The limits' lines in each map's colour, told apart by their dashes.
    if (std::isfinite(kinds.surgeMarginPct)) {
        // The temporary string lives until the call has returned, so its c_str() can be passed
        // directly.
        writeLegendLine(svg, x, row, surgeMarginDash, "#444444",
                        surgeMarginText(kinds.surgeMarginPct).c_str());
        row += 16;
    }
    if (kinds.speedLimits) {
        writeLegendLine(svg, x, row, speedLimitDash, "#444444", speedLimitLineText);
        row += 16;
    }
    if (kinds.spoolPath) {
        writeLegendThinLine(svg, x, row, "#444444", spoolPathWidth, spoolPathText);
        row += 16;
    }
    // The last entry, so `row` needs no further step.
    if (!logLegend.empty())
        writeLogEntry(svg, x, row, logLegend);
    svg << "</g>\n";
}

std::string LegendContent::limit() const {
    return speedLimitText(map);
}

// One decimal: 78.4 reads "peak efficiency 78.4%". With no peak marked the text is empty, and
// height() and writeLegend both leave the row out on that.
std::string LegendContent::peak() const {
    return std::isfinite(peakPct) ? "peak efficiency " + fixedNumber(peakPct, 1) + "%" : "";
}

// Goes through the same function as the overlaid legend, so both word the margin alike.
std::string LegendContent::margin() const {
    return surgeMarginText(surgeMarginPct);
}

// True also for a map without islands whose speed lines carry efficiencies, as the entry stands
// for contours too.
bool LegendContent::islands() const {
    return showsEfficiency(map);
}

// The optional texts are built anew and measured, an absent one as 0. The fixed entries are left
// out: the longest, "operating line", has 14 characters and needs 131 px, below the floor of 150.
double LegendContent::width() const {
    return legendWidth(std::max({logLegend.size(), limit().size(), margin().size(),
                                 islands() ? std::strlen(islandsLegend) : 0, peak().size(),
                                 spoolPath ? std::strlen(spoolPathText) : 0,
                                 reachable ? std::strlen(reachableText) : 0,
                                 extrapolated ? std::strlen(extrapolatedLegend) : 0,
                                 speedLines() ? std::strlen(speedLineLegend) : 0}));
}
// The 4 rows present in each such legend are the map's name, the operating line, the surge line
// and the choke line; the flags add 0 or 1, and the extrapolated shade its own number of rows. A
// map with speed lines and nothing more makes 5 rows, 92 px. An entry added to writeLegend must be
// counted here as well.
double LegendContent::height() const {
    const int rows = 4 + spoolPath + int(zones.size()) + !logLegend.empty() + reachable +
                     !limit().empty() + !margin().empty() + extrapolated * extrapolatedLegendRows +
                     speedLines() + islands() + !peak().empty();
    return 12 + 16 * rows;
}

void writeLegend(std::ostringstream& svg, const LegendContent& legend, LegendPlace place) {
    const CompressorMap& map = legend.map;
    const std::string& logLegend = legend.logLegend;
    const bool reachable = legend.reachable, extrapolated = legend.extrapolated;
    const double x = place.x, y = place.y;
    const std::string limit = legend.limit(), margin = legend.margin();
    const bool speedLines = legend.speedLines();
    svg << "<g class=\"legend\" font-size=\"" << smallTextSize << "\">\n<rect x=\"" << x
        << "\" y=\"" << y << "\" width=\"" << legend.width() << "\" height=\"" << legend.height()
        << "\" fill=\"white\" fill-opacity=\"0.9\" "
           "stroke=\"#999999\"/>\n"
        << "<text x=\"" << x + 8 << "\" y=\"" << y + 16 << "\" font-weight=\"bold\">"
        << escapedXml(map.name) << "</text>\n";
    // The first entry's baseline, 18 px under the name's. Zones come first, and writeZoneEntries
    // returns where to go on.
    double row = y + 34;
    row = writeZoneEntries(svg, x, row, legend.zones);
    writeLegendLine(svg, x, row, "", lineInk, operatingLineText);
    row += 16;
    if (legend.spoolPath) {
        writeLegendThinLine(svg, x, row, spoolPathInk, spoolPathWidth, spoolPathText);
        row += 16;
    }
    writeLegendLine(svg, x, row, "", "black", "surge line");
    row += 16;
    // From here on `row` stays at the last entry written: each optional entry below steps 16 px
    // first and then writes, so a skipped one leaves no gap.
    writeLegendLine(svg, x, row, "8,4", "black", "choke line");
    if (speedLines) {
        row += 16;
        writeLegendThinLine(svg, x, row, mapInk.speedLineInk.c_str(), 1, speedLineLegend);
    }
    if (legend.islands()) {
        row += 16;
        writeIslandsEntry(svg, x, row, mapInk.islands);
    }
    if (!legend.peak().empty()) { // the peak's cross, as on the chart
        row += 16;
        // Centred where the line samples have their middle. With half arms of 4 px the cross runs
        // from x + 10 to x + 18, the size taken from the constant that map_contours.h holds for
        // the peak's mark.
        const double cx = x + 14, cy = row - 4, r = peakMarkPixels;
        svg << "<g class=\"legend-peak\"><path stroke=\"" << mapInk.islands
            << "\" stroke-width=\"1.5\" d=\"M" << cx - r << " " << cy << "L" << cx + r << " " << cy
            << "M" << cx << " " << cy - r << "L" << cx << " " << cy + r << "\"/><text x=\""
            << x + 26 << "\" y=\"" << row << "\">" << legend.peak() << "</text></g>\n";
    }
    if (reachable) {
        row += 16;
        writeLegendLine(svg, x, row, reachableDash, lineInk, reachableText);
    }
    if (extrapolated) {
        row += 16;
        writeLegendShade(svg, x, row, extrapolatedLegend, extrapolatedLegendMore);
        // The shade's entry takes several rows: the first was stepped to above, the others are
        // added here so that the next entry clears its text.
        row += 16 * (extrapolatedLegendRows - 1);
    }
    if (!margin.empty()) {
        row += 16;
        writeLegendLine(svg, x, row, surgeMarginDash, mapInk.surgeMargin.c_str(), margin.c_str());
    }
    // One row in either form, so height() need not know which is written. Without a sample the
    // text starts at x + 8, in line with the map's name.
    if (!limit.empty()) {
        row += 16;
        // Its line where the map says where the limit lies; else the figure alone.
        if (!speedLimitLine(map).empty())
            writeLegendLine(svg, x, row, speedLimitDash, mapInk.speedLimit.c_str(), limit.c_str());
        else
            svg << "<text class=\"speed-limit\" x=\"" << x + 8 << "\" y=\"" << row << "\">" << limit
                << "</text>\n";
    }
    // Written one step below the last entry without moving `row`, as nothing follows.
    if (!logLegend.empty())
        writeLogEntry(svg, x, row + 16, logLegend);
    svg << "</g>\n";
}

// Without a map: a legend of the log's entry alone.
void writeLogLegend(std::ostringstream& svg, const std::string& logLegend) {
    // One entry makes the height the other legends would give it, 12 + 16 = 28 px, with its
    // baseline 18 px down. The text is not tested here: an empty one would still draw the box and
    // the marker.
    const double x = left + 12, y = top + 12;
    svg << "<g class=\"legend\" font-size=\"" << smallTextSize << "\">\n<rect x=\"" << x
        << "\" y=\"" << y << "\" width=\"" << legendWidth(logLegend.size())
        << "\" height=\"28\" fill=\"white\" fill-opacity=\"0.9\" stroke=\"#999999\"/>\n";
    writeLogEntry(svg, x, y + 18, logLegend);
    svg << "</g>\n";
}
