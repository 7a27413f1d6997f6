/*
 * Finds the part of a chart where the map reads as extrapolated and draws it as a hatched SVG
 * shape. The plot is sampled on a grid of nodes, marching squares turns the changes between nodes
 * into segments, and the segments are walked into closed outlines. Those outlines serve both the
 * even-odd path that is drawn and the point test. A memo in front of this work keeps finished
 * shades and contours, so a redraw with the same map and frame skips the sampling.
 */
#include "pictures/extrapolated_shade.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <unordered_map>
#include <utility>

namespace {

// The grid's cells' size in pixels: the map is read some twenty thousand times for a
// chart (a window keeps what it found).
const double cellPixels = 4;
// Halvings of a grid line where the reading changes along it: its edge to 1/32 of a cell.
const int edgeHalvings = 5;
// The hatch: its lines' spacing, pixels.
const double hatchPixels = 6;

// A memo keeps the shades of this many charts: every map's of a window, twice over.
const size_t memoEntries = 16;

} // namespace

// The reference returned points into the memo's vector, so it holds only until a later call adds
// or drops an entry. Copy what must last longer.
ShadeMemo::Entry& mapOverlays(const CompressorMap& map, const PlotFrame& f, ShadeMemo& memo,
                              const std::string& contourInk, const std::string& labelInk) {
    const std::string lines = mapNumbers(map);
    for (ShadeMemo::Entry& e : memo.entries)
        if (e.lines == lines && e.fromFlow == f.x.from && e.toFlow == f.x.to &&
            e.fromRatio == f.y.from && e.toRatio == f.y.to && e.plotW == f.plotW &&
            e.plotH == f.plotH)
            return e;
    // New entries go to the back, so the front one is the oldest. A hit doesn't move its entry,
    // which makes this the order of insertion, not of last use.
    if (memo.entries.size() >= memoEntries)
        memo.entries.erase(memo.entries.begin());
    ShadeMemo::Entry e{lines,
                       f.x.from,
                       f.x.to,
                       f.y.from,
                       f.y.to,
                       f.plotW,
                       f.plotH,
                       extrapolatedArea(map, f),
                       efficiencyContours(map, f),
                       "",
                       false,
                       "",
                       {}};
    // Because a label list is passed, the contours' labels are handed over unplaced and no box is
    // taken, so this stays empty.
    std::vector<LabelBox> none;
    e.svg = extrapolatedSvg(e.area) +
            contoursSvg(e.contours, contourInk, labelInk, none, {}, &e.labels);
    // Marks where the contours' labels end, so it has to be set before the map's own are appended.
    e.contourLabels = e.labels.size();
    memo.entries.push_back(std::move(e));
    return memo.entries.back();
}

namespace {

// The plot's grid: its nodes read once each, a ring of nodes outside it taken as not
// extrapolated so that every outline closes, on the plot's edge where it meets it.
class ReadingGrid {
  public:
    // Each axis gets at least one cell, and the cells are then stretched to fill the plot exactly:
    // a width of 402 pixels gives 100 columns of 4.02 pixels.
    ReadingGrid(const CompressorMap& map, const PlotFrame& f)
        : map_(map), f_(f), columns_(std::max(1, int(f.plotW / cellPixels))),
          rows_(std::max(1, int(f.plotH / cellPixels))), cellW_(f.plotW / columns_),
          cellH_(f.plotH / rows_), nodes_(size_t(columns_ + 1) * size_t(rows_ + 1)) {
        for (int r = 0; r <= rows_; ++r)
            for (int c = 0; c <= columns_; ++c)
                nodes_[size_t(r) * size_t(columns_ + 1) + size_t(c)] = extrapolatedAt(x(c), y(r));
    }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Takes a fractional column too, which the halving and the cell centres rely on.
    double x(double c) const { return chartLeft + c * cellW_; }
    double y(double r) const { return chartTop + r * cellH_; }
    bool at(int c, int r) const {
        if (c < 0 || r < 0 || c > columns_ || r > rows_)
            return false;
        return nodes_[size_t(r) * size_t(columns_ + 1) + size_t(c)];
    }
    bool extrapolatedAt(double px, double py) const {
        const double flow = f_.x.from + (px - chartLeft) / f_.plotW * (f_.x.to - f_.x.from);
        // Pixels grow downwards and ratios upwards, so the plot's top is the highest ratio.
        const double ratio = f_.y.to - (py - chartTop) / f_.plotH * (f_.y.to - f_.y.from);
        return readMap(map_, {flow, ratio}).kind == MapReadingKind::extrapolated;
    }
    // Where the reading changes between two neighbouring nodes: found by halving between
    // them inside the plot; at the plot's edge where one lies outside it.
    std::pair<double, double> edge(int c0, int r0, int c1, int r1) const {
        // At most one of the two nodes may lie outside: two outside nodes both read false, so no
        // outline ever asks for an edge between them.
        const bool inside0 = c0 >= 0 && r0 >= 0 && c0 <= columns_ && r0 <= rows_;
        const bool inside1 = c1 >= 0 && r1 >= 0 && c1 <= columns_ && r1 <= rows_;
        if (!inside0)
            return {x(c1), y(r1)};
        if (!inside1)
            return {x(c0), y(r0)};
        const bool first = at(c0, r0);
        double lo = 0, hi = 1;
        // Keeps the change between lo, which reads like the first node, and hi, which doesn't. For
        // a change at 0.3 the span narrows to 0.28125 to 0.3125, and its middle, 0.296875, is
        // used.
        for (int i = 0; i < edgeHalvings; ++i) {
            const double mid = (lo + hi) / 2;
            if (extrapolatedAt(x(c0 + mid * (c1 - c0)), y(r0 + mid * (r1 - r0))) == first)
                lo = mid;
            else
                hi = mid;
        }
        const double t = (lo + hi) / 2;
        return {x(c0 + t * (c1 - c0)), y(r0 + t * (r1 - r0))};
    }

  private:
    // Held by reference, so the map and the frame must outlive the grid.
    const CompressorMap& map_;
    const PlotFrame& f_;
    // Members are initialised in the order declared here: the counts must precede the cell sizes
    // and the nodes, which are computed from them.
    int columns_, rows_;
    double cellW_, cellH_;
    std::vector<char> nodes_;
};

// A cell's four edges, as marching squares names them.
enum CellEdge { topEdge, rightEdge, bottomEdge, leftEdge };

} // namespace

ShadedArea extrapolatedArea(const CompressorMap& map, const PlotFrame& f) {
    ShadedArea area;
    if (map.speedLines.empty())
        return area;
    const ReadingGrid grid(map, f);
    std::vector<std::pair<double, double>> points;
    std::unordered_map<int64_t, size_t> pointOfEdge;
    std::vector<std::pair<size_t, size_t>> segments;
    // An edge's point, once: a horizontal edge from (c, r) to (c + 1, r), a vertical one
    // from (c, r) to (c, r + 1).
    auto point = [&](int c, int r, bool vertical) {
        // One number for each edge. The offsets keep both terms positive for the ring at -1, and r
        // + 2 stays below rows + 4, so no two edges share a key. With 100 rows, the edges at (3,
        // 5) get 1054 for the horizontal one and 1055 for the vertical.
        const int64_t key =
            ((int64_t(c) + 2) * (int64_t(grid.rows()) + 4) + (r + 2)) * 2 + vertical;
        const auto found = pointOfEdge.find(key);
        if (found != pointOfEdge.end())
            return found->second;
        // Neighbouring cells get the same index for the edge between them, so the walk below can
        // match ends exactly without comparing coordinates.
        points.push_back(vertical ? grid.edge(c, r, c, r + 1) : grid.edge(c, r, c + 1, r));
        pointOfEdge.emplace(key, points.size() - 1);
        return points.size() - 1;
    };
    // Starts one cell before the plot and ends one after it, so an area that reaches the plot's
    // side is closed along it.
    for (int r = -1; r <= grid.rows(); ++r)
        for (int c = -1; c <= grid.columns(); ++c) {
            const bool tl = grid.at(c, r), tr = grid.at(c + 1, r);
            const bool br = grid.at(c + 1, r + 1), bl = grid.at(c, r + 1);
            // One bit for each corner. Both top corners alone give 8 + 4 = 12, a line from the
            // left edge to the right. An index and its complement, such as 3 and 12, share a line,
            // as only the side shaded differs.
            const int index = tl * 8 + tr * 4 + br * 2 + bl;
            if (index == 0 || index == 15)
                continue;
            auto edgePoint = [&](CellEdge e) {
                switch (e) {
                case topEdge:
                    return point(c, r, false);
                case bottomEdge:
                    return point(c, r + 1, false);
                case leftEdge:
                    return point(c, r, true);
                case rightEdge:
                    // A cell's right edge is the left edge of the next cell, returned after the
                    // switch.
                    break;
                }
                return point(c + 1, r, true);
            };
            auto join = [&](CellEdge a, CellEdge b) {
                segments.push_back({edgePoint(a), edgePoint(b)});
            };
            // Two opposite corners alike: the cell's centre says whether they join.
            const bool centre = (index == 5 || index == 10) &&
                                grid.extrapolatedAt(grid.x(c + 0.5), grid.y(r + 0.5));
            switch (index) {
            case 1:
            case 14:
                join(leftEdge, bottomEdge);
                break;
            case 2:
            case 13:
                join(bottomEdge, rightEdge);
                break;
            case 3:
            case 12:
                join(leftEdge, rightEdge);
                break;
            case 4:
            case 11:
                join(topEdge, rightEdge);
                break;
            case 6:
            case 9:
                join(topEdge, bottomEdge);
                break;
            case 7:
            case 8:
                join(leftEdge, topEdge);
                break;
            // With the centre extrapolated the two corners join, so the lines cut off the other
            // two, top left and bottom right. Otherwise each extrapolated corner is cut off by
            // itself.
            case 5: // top right and bottom left
                if (centre)
                    join(leftEdge, topEdge), join(bottomEdge, rightEdge);
                else
                    join(topEdge, rightEdge), join(leftEdge, bottomEdge);
                break;
            case 10: // top left and bottom right
                if (centre)
                    join(topEdge, rightEdge), join(leftEdge, bottomEdge);
                else
                    join(leftEdge, topEdge), join(bottomEdge, rightEdge);
                break;
            default:
                break;
            }
        }
    // Every point is on two segments: the outlines, walked point to point.
    std::vector<std::vector<size_t>> segmentsAt(points.size());
    for (size_t i = 0; i < segments.size(); ++i)
        segmentsAt[segments[i].first].push_back(i), segmentsAt[segments[i].second].push_back(i);
    std::vector<bool> walked(segments.size(), false);
    for (size_t start = 0; start < segments.size(); ++start) {
        if (walked[start])
            continue;
        std::vector<std::pair<double, double>> outline;
        // Each step records the point it leaves and then crosses to the segment's other end, so
        // the first point isn't repeated at the end. Back at the start no unwalked segment is
        // left, `segment` stays as it was and the loop ends.
        size_t segment = start, at = segments[start].first;
        while (!walked[segment]) {
            walked[segment] = true;
            outline.push_back(points[at]);
            at = segments[segment].first == at ? segments[segment].second : segments[segment].first;
            for (size_t next : segmentsAt[at])
                if (!walked[next]) {
                    segment = next;
                    break;
                }
        }
        // Fewer than three points enclose nothing.
        if (outline.size() >= 3)
            area.outlines.push_back(std::move(outline));
    }
    return area;
}

bool inArea(const ShadedArea& area, double x, double y) {
    bool inside = false;
    // Casts a ray to the right and flips at each side it crosses; j starts at the last point, so
    // the closing side counts too. In a square from 0 to 10, the point (5, 5) crosses only the
    // side at x = 10 and is inside; a hole from 4 to 6 adds a second crossing and puts it outside.
    for (const auto& outline : area.outlines)
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
            const auto [xi, yi] = outline[i];
            const auto [xj, yj] = outline[j];
            // The first test passes only when the ends lie on different sides of y, so yj - yi is
            // never zero in the division. A corner exactly at y counts as below, which keeps it
            // from being counted twice.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
    return inside;
}

// The tile is measured in user space, so the spacing stays the same whatever the shape's size.
std::string hatchPattern(const std::string& id) {
    std::ostringstream svg;
    svg << "<defs><pattern id=\"" << id << "\" width=\"" << hatchPixels << "\" height=\""
        << hatchPixels << "\" patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
        << "<rect width=\"" << hatchPixels << "\" height=\"" << hatchPixels << "\" fill=\""
        << extrapolatedShade << "\"/><line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"" << hatchPixels
        << "\" stroke=\"" << extrapolatedHatch << "\" stroke-width=\"1\"/></pattern></defs>";
    return svg.str();
}

namespace {

// An id from a shade's own SVG (FNV-1a): another shade, another id.
std::string shadeId(const std::string& drawn) {
    uint64_t h = 1469598103934665603ull;
    // Read as unsigned, so that a byte above 127 isn't sign-extended into the hash.
    for (unsigned char c : drawn)
        h = (h ^ c) * 1099511628211ull;
    char id[32];
    std::snprintf(id, sizeof id, "hatch-%016llx", static_cast<unsigned long long>(h));
    return id;
}

} // namespace

std::string extrapolatedSvg(const ShadedArea& area) {
    if (area.shadesNothing())
        return "";
    std::ostringstream d;
    for (const auto& outline : area.outlines) {
        // Pairs after the first one following M are read as line ends, so no L is needed.
        d << "M";
        for (const auto& [x, y] : outline)
            d << x << " " << y << " ";
        d << "Z";
    }
    // Hashed from the finished path data, so it must come after the loop; the pattern and the fill
    // then name the same id.
    const std::string id = shadeId(d.str());
    return hatchPattern(id) + "<path class=\"extrapolated\" fill=\"url(#" + id +
           ")\" fill-rule=\"evenodd\" stroke=\"none\" d=\"" + d.str() + "\"/>\n";
}

std::string extrapolatedSvg(const std::vector<ShadedRun>& runs) {
    if (runs.empty())
        return "";
    std::ostringstream rects;
    for (const ShadedRun& run : runs)
        rects << "<rect x=\"" << run.x << "\" y=\"" << run.y << "\" width=\"" << run.width
              << "\" height=\"" << run.height << "\"/>";
    // One id for the whole group, so the runs share a single pattern.
    const std::string id = shadeId(rects.str());
    return hatchPattern(id) + "<g class=\"extrapolated\" fill=\"url(#" + id +
           ")\" stroke=\"none\">" + rects.str() + "</g>\n";
}
