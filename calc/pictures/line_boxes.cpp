/*
 * Turns a map chart's lines into small pixel boxes tagged with an owner number. Lines in map units
 * are first converted through the frame, and all boxes end up in one list.
 */
#include "pictures/line_boxes.h"

#include "pictures/map_limits.h"

std::vector<LabelBox> ownedBoxesAlong(const std::vector<std::pair<double, double>>& pixels,
                                      int owner) {
    std::vector<LabelBox> boxes = boxesAlong(pixels, lineBoxHalfWidth, lineBoxStep);
    for (LabelBox& b : boxes)
        b.owner = owner;
    return boxes;
}

std::vector<LabelBox> mapChartLineBoxes(const CompressorMap& map, const PlotFrame& f,
                                        const std::vector<EfficiencyContour>& contours,
                                        double surgeMarginPct, int ownerBase, bool speedLines) {
    std::vector<LabelBox> boxes;
    auto add = [&](const std::vector<MapPoint>& line, int owner, bool closed) {
        std::vector<std::pair<double, double>> pixels;
        for (const MapPoint& p : line)
            pixels.push_back({f.px(p.flow), f.py(p.ratio)});
        // Repeating the first point gives the closing side its boxes; an empty outline has none to
        // repeat.
        if (closed && !pixels.empty())
            pixels.push_back(pixels.front());
        const std::vector<LabelBox> along = ownedBoxesAlong(pixels, ownerBase + owner);
        boxes.insert(boxes.end(), along.begin(), along.end());
    };
    add(map.surge, lineOwner::surge, false);
    add(map.choke, lineOwner::choke, false);
    add(speedLimitLine(map), lineOwner::speedLimit, false);
    add(surgeMarginLine(map, surgeMarginPct), lineOwner::surgeMargin, false);
    // Each island has its own number, so a label can pass over its own line and still avoid the
    // others.
    for (size_t i = 0; i < map.islands.size(); ++i)
        add(map.islands[i].outline, lineOwner::island + int(i), true);
    for (size_t i = 0; speedLines && i < map.speedLines.size(); ++i)
        add(map.speedLines[i].points, lineOwner::speedLine + int(i), false);
    // Contours are already in pixels and skip the conversion. Their index counts as in
    // contourLabels, so with a zero base a label and its line share an owner.
    for (size_t i = 0; i < contours.size(); ++i)
        for (const ContourSegment& s : contours[i].segments) {
            const std::vector<LabelBox> along = ownedBoxesAlong(
                {{s.x0, s.y0}, {s.x1, s.y1}}, ownerBase + lineOwner::contour + int(i));
            boxes.insert(boxes.end(), along.begin(), along.end());
        }
    return boxes;
}
