#include "pictures/extrapolated_shade.h"

#include <sstream>
#include <utility>

namespace {

// The cells' size in pixels: the shade's edge follows a speed line's curve closely; the
// map is read some twenty thousand times for a chart (a window keeps what it found).
const double cellPixels = 4;

// A memo keeps the shades of this many charts: every map's of a window, twice over.
const size_t memoEntries = 16;

} // namespace

ShadeMemo::Entry& mapOverlays(const CompressorMap& map, const PlotFrame& f, ShadeMemo& memo,
                              const std::string& contourInk, const std::string& labelInk) {
    const std::string lines = mapNumbers(map);
    for (ShadeMemo::Entry& e : memo.entries)
        if (e.lines == lines && e.fromFlow == f.x.from && e.toFlow == f.x.to &&
            e.fromRatio == f.y.from && e.toRatio == f.y.to && e.plotW == f.plotW &&
            e.plotH == f.plotH)
            return e;
    if (memo.entries.size() >= memoEntries)
        memo.entries.erase(memo.entries.begin());
    ShadeMemo::Entry e{lines,
                       f.x.from,
                       f.x.to,
                       f.y.from,
                       f.y.to,
                       f.plotW,
                       f.plotH,
                       extrapolatedRuns(map, f),
                       efficiencyContours(map, f),
                       "",
                       false,
                       "",
                       {}};
    std::vector<LabelBox> none;
    e.svg = extrapolatedSvg(e.runs) +
            contoursSvg(e.contours, contourInk, labelInk, none, {}, &e.labels);
    e.contourLabels = e.labels.size();
    memo.entries.push_back(std::move(e));
    return memo.entries.back();
}

std::vector<ShadedRun> extrapolatedRuns(const CompressorMap& map, const PlotFrame& f) {
    std::vector<ShadedRun> runs;
    if (map.speedLines.empty())
        return runs;
    const int columns = int(f.plotW / cellPixels), rows = int(f.plotH / cellPixels);
    const double cellW = f.plotW / columns, cellH = f.plotH / rows;
    for (int r = 0; r < rows; ++r) {
        const double y = chartTop + r * cellH;
        const double ratio = f.y.to - (r + 0.5) / rows * (f.y.to - f.y.from);
        int start = -1;
        for (int c = 0; c <= columns; ++c) {
            const double flow = f.x.from + (c + 0.5) / columns * (f.x.to - f.x.from);
            const bool shaded =
                c < columns && readMap(map, {flow, ratio}).kind == MapReadingKind::extrapolated;
            if (shaded && start < 0)
                start = c;
            if (!shaded && start >= 0) {
                runs.push_back({chartLeft + start * cellW, y, (c - start) * cellW, cellH});
                start = -1;
            }
        }
    }
    return runs;
}

std::string extrapolatedSvg(const std::vector<ShadedRun>& runs) {
    if (runs.empty())
        return "";
    std::ostringstream svg;
    svg << "<g class=\"extrapolated\" shape-rendering=\"crispEdges\" fill=\"" << extrapolatedShade
        << "\" stroke=\"none\">";
    for (const ShadedRun& run : runs)
        svg << "<rect x=\"" << run.x << "\" y=\"" << run.y << "\" width=\"" << run.width
            << "\" height=\"" << run.height << "\"/>";
    svg << "</g>\n";
    return svg.str();
}
