#include "pictures/plot_labels.h"

#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <tuple>

namespace {

// A character's advance in the picture's sans-serif font, in ems, on the wide side: a
// digit's, a narrow letter's or mark's, a wide one's.
const double characterWidthEm = 0.64, narrowWidthEm = 0.42, wideWidthEm = 1.0;
// And its letters' reach up and down from the baseline, in ems, on the large side: a
// digit, a capital or a tall letter; a small letter alone; a descender; none.
const double tallHeightEm = 0.8, smallHeightEm = 0.6, descentEm = 0.28, baseDepthEm = 0.05;
const char* const smallLetters = " acemnorsuvwxz.-:";
const char* const descenders = "gjpqy,;()[]{}|/_Q";
const double markerRadius = 4;

double textWidthEm(const std::string& text) {
    double em = 0;
    for (char c : text)
        em += std::strchr(" .,:;!|ijlrtf()-", c) ? narrowWidthEm
              : std::strchr("%mwMW@", c)         ? wideWidthEm
                                                 : characterWidthEm;
    return em;
}
const double roundSpeeds[] = {500, 1000}; // rpm, the finer first
// How many lines over the highest spot a label is tried at when no spot is clear.
const int clearSpotLinesAbove = 4;

bool overlap(const LabelBox& a, const LabelBox& b) {
    if (a.owner >= 0 && a.owner == b.owner)
        return false; // a label on its own line
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Boxes in the cells of a grid by their top left corner, the large ones apart: a box is
// tested against only the cells from the largest small box's size above and left of it
// to its bottom right (among a log's thousands of points), and against every large one
// (a legend). Ordered by counting, once.
class BoxGrid {
  public:
    explicit BoxGrid(const std::vector<LabelBox>& boxes) {
        const double largeSize = 4 * smallTextSize, leastCell = 16; // pixels
        double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
        std::vector<const LabelBox*> small;
        for (const LabelBox& b : boxes)
            if (std::isfinite(b.x0) && std::isfinite(b.x1) && std::isfinite(b.y0) &&
                std::isfinite(b.y1) && b.x1 - b.x0 <= largeSize && b.y1 - b.y0 <= largeSize) {
                small.push_back(&b);
                left = std::min(left, b.x0), right = std::max(right, b.x0);
                top = std::min(top, b.y0), bottom = std::max(bottom, b.y0);
                widest_ = std::max(widest_, b.x1 - b.x0);
                tallest_ = std::max(tallest_, b.y1 - b.y0);
            } else {
                large_.push_back(b);
            }
        if (small.empty())
            return;
        left_ = left, top_ = top;
        // As many cells each way as boxes at most, however far apart they lie.
        const double n = double(small.size());
        cellW_ = std::max(leastCell, (right - left) / n);
        cellH_ = std::max(leastCell, (bottom - top) / n);
        columns_ = size_t((right - left) / cellW_) + 1;
        const size_t rows = size_t((bottom - top) / cellH_) + 1;
        if (double(columns_) * double(rows) > 4 * n + 64) { // sparse: rows alone
            cellW_ = INFINITY;
            columns_ = 1;
        }
        cellStart_.assign(columns_ * rows + 1, 0);
        for (const LabelBox* b : small)
            ++cellStart_[cellOf(*b) + 1];
        for (size_t c = 0; c + 1 < cellStart_.size(); ++c)
            cellStart_[c + 1] += cellStart_[c];
        std::vector<size_t> next(cellStart_.begin(), cellStart_.end() - 1);
        byCell_.resize(small.size());
        for (const LabelBox* b : small)
            byCell_[next[cellOf(*b)]++] = *b;
    }

    // Clear of every box; or, `butFaintLines`, of all but the faint lines' pieces.
    bool clear(const LabelBox& box, bool butFaintLines = false) const {
        if (!(butFaintLines ? isClearButFaintLines(box, large_) : isClear(box, large_)))
            return false;
        if (byCell_.empty() || !(box.x1 > left_) || !(box.y1 > top_))
            return true;
        const size_t rows = (cellStart_.size() - 1) / columns_;
        const auto [c0, c1] = span(box.x0 - widest_ - left_, box.x1 - left_, cellW_, columns_);
        const auto [r0, r1] = span(box.y0 - tallest_ - top_, box.y1 - top_, cellH_, rows);
        for (size_t r = r0; r < r1; ++r)
            for (size_t i = cellStart_[r * columns_ + c0]; i < cellStart_[r * columns_ + c1]; ++i)
                if ((!butFaintLines || !isFaintLine(byCell_[i].owner)) && overlap(box, byCell_[i]))
                    return false;
        return true;
    }

  private:
    // The cells from `from` to `to` pixels past the grid's edge, of `count`: [first, end).
    static std::pair<size_t, size_t> span(double from, double to, double cell, size_t count) {
        if (!std::isfinite(cell))
            return {0, 1};
        const double first = std::max(0.0, std::floor(from / cell));
        const double last = std::min(std::floor(to / cell), double(count) - 1);
        if (!(first <= last))
            return {0, 0};
        return {size_t(first), size_t(last) + 1};
    }
    size_t cellOf(const LabelBox& b) const {
        const size_t column = std::isfinite(cellW_) ? size_t((b.x0 - left_) / cellW_) : 0;
        return size_t((b.y0 - top_) / cellH_) * columns_ + column;
    }
    std::vector<LabelBox> large_, byCell_;
    std::vector<size_t> cellStart_; // each cell's first box in byCell_, and the end
    size_t columns_ = 1;
    double left_ = 0, top_ = 0, cellW_ = 1, cellH_ = 1, widest_ = 0, tallest_ = 0;
};

} // namespace

bool isOutline(int owner) {
    if (owner < 0)
        return false;
    const int own = owner % ownersPerMap;
    return (own >= lineOwner::island && own < lineOwner::speedLine) ||
           (own >= lineOwner::contour && own < lineOwner::turbineLine);
}

bool isFaintLine(int owner) {
    if (owner < 0)
        return false;
    const int own = owner % ownersPerMap;
    return isOutline(owner) || (own >= lineOwner::speedLine && own < lineOwner::contour);
}

bool isClear(const LabelBox& box, const std::vector<LabelBox>& taken) {
    for (const LabelBox& other : taken)
        if (overlap(box, other))
            return false;
    return true;
}

bool isClearButFaintLines(const LabelBox& box, const std::vector<LabelBox>& taken) {
    for (const LabelBox& other : taken)
        if (!isFaintLine(other.owner) && overlap(box, other))
            return false;
    return true;
}

namespace {

// Above the marker, else below, right or left of it, else at its corners or a line
// further off; false when no place is clear.
template <typename Clear>
bool place(const SpeedMarker& m, const std::string& text, const Clear& clear,
           const std::vector<LabelBox>& lines, double& x, double& baseline) {
    const double width = textWidthEm(text) * speedLabelFontSize;
    // Near the marker first; then a little further, and at its corners.
    const double side = 8 + width / 2, fs = speedLabelFontSize;
    const double spots[][2] = {{m.x, m.y - 10},
                               {m.x, m.y + 10 + fs},
                               {m.x + side, m.y + 4},
                               {m.x - side, m.y + 4},
                               {m.x + side, m.y - 8},
                               {m.x - side, m.y - 8},
                               {m.x + side, m.y + 8 + fs},
                               {m.x - side, m.y + 8 + fs},
                               {m.x, m.y - 10 - fs},
                               {m.x, m.y + 10 + 2 * fs}};
    // Off the lines to keep clear of where a spot is, else anywhere the boxes are clear.
    for (bool offLines : {true, false})
        for (const auto& spot : spots) {
            const LabelBox box = textBox(spot[0], spot[1], text, speedLabelFontSize, true);
            if (clear(box) && (!offLines || isClear(box, lines))) {
                x = spot[0];
                baseline = spot[1];
                return true;
            }
        }
    return false;
}

bool isMultiple(double rpm, double step) {
    return std::fabs(rpm / step - std::round(rpm / step)) < 1e-9;
}

} // namespace

LabelBox textBox(double x, double baseline, const std::string& text, double fontSize, bool middle) {
    const double width = textWidthEm(text) * fontSize;
    const double x0 = middle ? x - width / 2 : x;
    // As high as its letters reach: a digit's, a capital's or a tall letter's height, else
    // a small letter's; as deep as a descender where it has one.
    const bool tall = std::any_of(text.begin(), text.end(),
                                  [](char c) { return c && !std::strchr(smallLetters, c); });
    const bool deep = std::any_of(text.begin(), text.end(),
                                  [](char c) { return std::strchr(descenders, c) && c; });
    return {x0, baseline - fontSize * (tall ? tallHeightEm : smallHeightEm), x0 + width,
            baseline + fontSize * (deep ? descentEm : baseDepthEm)};
}

namespace {

// The first of the spots where the box is clear by `clear`, as firstClearSpot says.
template <typename Clear>
std::pair<double, double> firstClearSpotBy(const std::vector<std::pair<double, double>>& spots,
                                           const std::string& text, double fontSize, bool middle,
                                           const Clear& clear, bool linesAbove = true) {
    for (const auto& spot : spots)
        if (clear(textBox(spot.first, spot.second, text, fontSize, middle)))
            return spot;
    if (!linesAbove)
        return {NAN, NAN};
    // Else a line or a few over the highest: over an island's top, where the map is
    // clearer than under its lowest (which may lie on the plot's edge).
    for (int k = 1; k <= clearSpotLinesAbove; ++k) {
        const std::pair<double, double> spot{spots.front().first,
                                             spots.front().second - k * fontSize};
        if (clear(textBox(spot.first, spot.second, text, fontSize, middle)))
            return spot;
    }
    return {NAN, NAN};
}

} // namespace

std::pair<double, double> firstClearSpot(const std::vector<std::pair<double, double>>& spots,
                                         const std::string& text, double fontSize, bool middle,
                                         const std::vector<LabelBox>& taken) {
    return firstClearSpotBy(spots, text, fontSize, middle,
                            [&](const LabelBox& box) { return isClear(box, taken); });
}

std::vector<LabelBox> boxesAlong(const std::vector<std::pair<double, double>>& points,
                                 double halfWidth, double step) {
    const double maxPieces = 10000; // a segment across the whole of any chart, many times
    std::vector<LabelBox> boxes;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const double x0 = points[i].first, y0 = points[i].second;
        const double dx = points[i + 1].first - x0, dy = points[i + 1].second - y0;
        const double pieces = std::ceil(std::hypot(dx, dy) / step);
        if (!(pieces <= maxPieces)) // off the chart, or no number
            continue;
        for (double k = 0; k < std::max(pieces, 1.0); ++k) {
            const double xa = x0 + dx * k / pieces, ya = y0 + dy * k / pieces;
            const double xb = x0 + dx * (k + 1) / pieces, yb = y0 + dy * (k + 1) / pieces;
            boxes.push_back({std::min(xa, xb) - halfWidth, std::min(ya, yb) - halfWidth,
                             std::max(xa, xb) + halfWidth, std::max(ya, yb) + halfWidth});
        }
    }
    return boxes;
}

std::string speedLabelText(double rpm) {
    return speedFigure(rpm, 1) + " rpm";
}

std::vector<PlacedLabel> placeSpeedLabels(const std::vector<SpeedMarker>& markers,
                                          const std::vector<LabelBox>& taken,
                                          const std::vector<LabelBox>& lines) {
    std::vector<LabelBox> markerBoxes;
    for (const SpeedMarker& m : markers)
        markerBoxes.push_back(
            {m.x - markerRadius, m.y - markerRadius, m.x + markerRadius, m.y + markerRadius});
    // Places the labels of the chosen markers in turn; true when every one found room.
    // The few places tried are tested against every box taken, in place.
    auto placeAll = [&](const std::vector<size_t>& chosen, std::vector<PlacedLabel>& placed) {
        std::vector<LabelBox> labels;
        auto clear = [&](const LabelBox& box) {
            return isClear(box, labels) && isClear(box, markerBoxes) && isClear(box, taken);
        };
        bool all = true;
        for (size_t i : chosen) {
            const std::string text = speedLabelText(markers[i].rpm);
            double x, baseline;
            if (place(markers[i], text, clear, lines, x, baseline)) {
                placed.push_back({i, x, baseline});
                labels.push_back(textBox(x, baseline, text, speedLabelFontSize, true));
            } else {
                all = false;
            }
        }
        return all;
    };
    std::vector<PlacedLabel> placed;
    bool anyRound = false;
    for (double step : roundSpeeds) {
        std::vector<size_t> chosen;
        for (size_t i = 0; i < markers.size(); ++i)
            if (isMultiple(markers[i].rpm, step))
                chosen.push_back(i);
        if (chosen.empty())
            continue;
        anyRound = true;
        placed.clear();
        if (placeAll(chosen, placed))
            return placed;
    }
    if (anyRound)
        return placed; // the coarser step's labels that fit
    std::vector<size_t> every;
    for (size_t i = 0; i < markers.size(); ++i)
        every.push_back(i);
    placeAll(every, placed);
    return placed;
}

namespace {

const double lineLabelStepRpm = 100;

template <typename Clear>
LineLabel speedLineLabelBy(double rpm, double x, double baseline, double fontSize,
                           const Clear& clear) {
    const std::string text = speedFigure(rpm, lineLabelStepRpm);
    for (double lines : {0, -1, 1, -2, 2, -3, 3}) {
        const double shifted = baseline + lines * fontSize;
        const LabelBox box = textBox(x, shifted, text, fontSize, false);
        if (clear(box))
            return {text, x, shifted, box};
    }
    return {"", x, baseline, {x, baseline, x, baseline}}; // a label covered is no label
}

} // namespace

LineLabel speedLineLabel(double rpm, double x, double baseline, double fontSize,
                         const std::vector<LabelBox>& taken) {
    return speedLineLabelBy(rpm, x, baseline, fontSize,
                            [&](const LabelBox& box) { return isClear(box, taken); });
}

LabelAsk speedLineAsk(double rpm, double x, double baseline, const std::string& ink,
                      const std::vector<std::pair<double, double>>& line) {
    LabelAsk ask{"", ink, {{x, baseline}}, smallTextSize, false, rpm};
    // Then on the line itself, from its end back, at its corners and half way between;
    // else led out from its points, from its end back.
    ask.calloutFrom = {line.rbegin(), line.rend()};
    for (size_t i = line.size(); i-- > 0;) {
        ask.spots.push_back(line[i]);
        if (i > 0)
            ask.spots.push_back({(line[i].first + line[i - 1].first) / 2,
                                 (line[i].second + line[i - 1].second) / 2});
    }
    return ask;
}

namespace {

// How far a label set off its line stands from it, in pixels, nearest first.
const double calloutDistances[] = {6, 12, 20, 30, 42, 56, 72, 90};
// A leader's half width, for the texts to keep off.
const double leaderHalfWidth = 1;

// The label set off outward from a point of its line, where its box is `clear` and its
// leader crosses no more than faint lines; false where no place is. Its leader goes from the point
// to the box's nearest edge.
template <typename Clear, typename ClearButFaintLines>
bool calloutBy(const LabelAsk& ask, const Clear& clear,
               const ClearButFaintLines& clearButFaintLines, DrawnText& placed,
               std::vector<LabelBox>& boxes) {
    const LabelBox shape = textBox(0, 0, ask.text, ask.fontSize, true);
    const double halfW = (shape.x1 - shape.x0) / 2, halfH = (shape.y1 - shape.y0) / 2;
    // At most this many of the line's points, spread along it.
    const size_t tried = 24, every = std::max<size_t>(1, ask.calloutFrom.size() / tried);
    // Outward from the centre first; then up, to the right, and so round.
    const double diagonal = std::sqrt(0.5);
    const double compass[][2] = {{0, 0},
                                 {0, -1},
                                 {diagonal, -diagonal},
                                 {1, 0},
                                 {-diagonal, -diagonal},
                                 {-1, 0},
                                 {diagonal, diagonal},
                                 {-diagonal, diagonal},
                                 {0, 1}};
    for (const auto& way : compass)
        for (double distance : calloutDistances)
            for (size_t i = 0; distance > ask.calloutGap && i < ask.calloutFrom.size();
                 i += every) {
                const auto [px, py] = ask.calloutFrom[i];
                double dx = way[0], dy = way[1];
                if (dx == 0 && dy == 0) {
                    dx = px - ask.centre.first, dy = py - ask.centre.second;
                    const double length = std::hypot(dx, dy);
                    if (!(length > 0))
                        continue;
                    dx /= length, dy /= length;
                }
                // The box's centre: its nearest edge `distance` from the point, outward.
                const double reach =
                    std::min(std::fabs(dx) > 1e-9 ? halfW / std::fabs(dx) : INFINITY,
                             std::fabs(dy) > 1e-9 ? halfH / std::fabs(dy) : INFINITY);
                const double cx = px + dx * (distance + reach), cy = py + dy * (distance + reach);
                const double baseline = cy - (shape.y0 + shape.y1) / 2;
                LabelBox box = textBox(cx, baseline, ask.text, ask.fontSize, true);
                box.owner = ask.owner;
                if (!clear(box))
                    continue;
                const double sx = px + dx * ask.calloutGap, sy = py + dy * ask.calloutGap;
                const double ex = px + dx * distance, ey = py + dy * distance; // the edge
                std::vector<LabelBox> leader =
                    boxesAlong({{sx, sy}, {ex, ey}}, leaderHalfWidth, lineBoxStep);
                if (!std::all_of(leader.begin(), leader.end(), clearButFaintLines))
                    continue;
                box.owner = -1;
                boxes.push_back(box);
                for (LabelBox& piece : leader) {
                    piece.owner = ask.owner; // a line of the label's own, as its line
                    boxes.push_back(piece);
                }
                placed = {ask.text, ask.ink, cx, baseline, ask.fontSize, true, sx, sy, ex, ey};
                return true;
            }
    return false;
}

// The label placed where `clear` first says it is, its own line's pieces no bar to it;
// its boxes (its own, and its leader's where it has one). An empty text where no place
// is clear.
template <typename Clear, typename ClearButFaintLines>
DrawnText placedBy(const LabelAsk& ask, const Clear& clear,
                   const ClearButFaintLines& clearButFaintLines, std::vector<LabelBox>& boxes) {
    auto owned = [&](LabelBox b) {
        b.owner = ask.owner;
        return clear(b);
    };
    if (std::isfinite(ask.speedLineRpm)) {
        const LineLabel named = speedLineLabelBy(ask.speedLineRpm, ask.spots.front().first,
                                                 ask.spots.front().second, ask.fontSize, owned);
        if (!named.text.empty() || ask.spots.size() == 1) {
            if (!named.text.empty())
                boxes.push_back(named.box);
            return {named.text, ask.ink, named.x, named.baseline, ask.fontSize, false};
        }
        // Else across the line, centred on it: the line under the label's halo.
        const std::string text = speedFigure(ask.speedLineRpm, lineLabelStepRpm);
        const double lift = ask.fontSize * tallHeightEm / 2;
        for (size_t i = 1; i < ask.spots.size(); ++i) {
            const LabelBox b =
                textBox(ask.spots[i].first, ask.spots[i].second + lift, text, ask.fontSize, true);
            if (owned(b)) {
                boxes.push_back(b);
                return {text,         ask.ink, ask.spots[i].first, ask.spots[i].second + lift,
                        ask.fontSize, true};
            }
        }
        // Else set off from the line with a leader, where that is asked.
        LabelAsk asText = ask;
        asText.text = text;
        DrawnText placed;
        if (!ask.calloutFrom.empty() && calloutBy(asText, clear, clearButFaintLines, placed, boxes))
            return placed;
        return {"", ask.ink, 0, 0, ask.fontSize, false};
    }
    // A label that can be led back to its line is, rather than stand lines away from it.
    const bool callout = !ask.calloutFrom.empty();
    auto [x, y] = firstClearSpotBy(ask.spots, ask.text, ask.fontSize, ask.middle, owned, !callout);
    if (std::isnan(x) && callout) {
        DrawnText placed;
        if (calloutBy(ask, clear, clearButFaintLines, placed, boxes))
            return placed;
        std::tie(x, y) = firstClearSpotBy(ask.spots, ask.text, ask.fontSize, ask.middle, owned);
    }
    if (std::isnan(x))
        return {"", ask.ink, 0, 0, ask.fontSize, ask.middle};
    boxes.push_back(textBox(x, y, ask.text, ask.fontSize, ask.middle));
    return {ask.text, ask.ink, x, y, ask.fontSize, ask.middle};
}

} // namespace

DrawnText placeLabel(const LabelAsk& ask, std::vector<LabelBox>& taken) {
    std::vector<LabelBox> boxes;
    const DrawnText placed = placedBy(
        ask, [&](const LabelBox& b) { return isClear(b, taken); },
        [&](const LabelBox& b) { return isClearButFaintLines(b, taken); }, boxes);
    taken.insert(taken.end(), boxes.begin(), boxes.end());
    return placed;
}

std::vector<DrawnText> placeLabels(const std::vector<LabelAsk>& asks,
                                   std::vector<LabelBox>& taken) {
    // What was taken before looked at by its height: a log's thousands of points once
    // ordered, not scanned at every place tried; the labels placed here, few, in turn.
    const BoxGrid before(taken);
    std::vector<LabelBox> placedBoxes;
    auto clear = [&](const LabelBox& b) { return before.clear(b) && isClear(b, placedBoxes); };
    auto clearButFaintLines = [&](const LabelBox& b) {
        return before.clear(b, true) && isClearButFaintLines(b, placedBoxes);
    };
    std::vector<DrawnText> placed;
    placed.reserve(asks.size());
    for (const LabelAsk& ask : asks)
        placed.push_back(placedBy(ask, clear, clearButFaintLines, placedBoxes));
    taken.insert(taken.end(), placedBoxes.begin(), placedBoxes.end());
    return placed;
}
