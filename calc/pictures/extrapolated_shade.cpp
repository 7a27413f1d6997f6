#include "pictures/extrapolated_shade.h"

#include <sstream>

namespace {

// The cells' size in pixels: fine enough to follow a speed line's curve, coarse enough
// that the map is read a few thousand times.
const double cellPixels = 4;

} // namespace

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
