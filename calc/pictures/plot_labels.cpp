#include "pictures/plot_labels.h"

#include "text_and_files/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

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

    bool clear(const LabelBox& box) const {
        if (!isClear(box, large_))
            return false;
        if (byCell_.empty() || !(box.x1 > left_) || !(box.y1 > top_))
            return true;
        const size_t rows = (cellStart_.size() - 1) / columns_;
        const auto [c0, c1] = span(box.x0 - widest_ - left_, box.x1 - left_, cellW_, columns_);
        const auto [r0, r1] = span(box.y0 - tallest_ - top_, box.y1 - top_, cellH_, rows);
        for (size_t r = r0; r < r1; ++r)
            for (size_t i = cellStart_[r * columns_ + c0]; i < cellStart_[r * columns_ + c1]; ++i)
                if (overlap(box, byCell_[i]))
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

bool isClear(const LabelBox& box, const std::vector<LabelBox>& taken) {
    for (const LabelBox& other : taken)
        if (overlap(box, other))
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
                                           const Clear& clear) {
    for (const auto& spot : spots)
        if (clear(textBox(spot.first, spot.second, text, fontSize, middle)))
            return spot;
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

LabelAsk speedLineAsk(double rpm, double x, double baseline, const std::string& ink) {
    return {"", ink, {{x, baseline}}, smallTextSize, false, rpm};
}

namespace {} // namespace

namespace {

// The label placed where `clear` first says it is, its own line's pieces no bar to it;
// its box. An empty text where no place is clear.
template <typename Clear>
DrawnText placedBy(const LabelAsk& ask, const Clear& clear, LabelBox& box) {
    auto owned = [&](LabelBox b) {
        b.owner = ask.owner;
        return clear(b);
    };
    if (std::isfinite(ask.speedLineRpm)) {
        const LineLabel named = speedLineLabelBy(ask.speedLineRpm, ask.spots.front().first,
                                                 ask.spots.front().second, ask.fontSize, owned);
        box = named.box;
        return {named.text, ask.ink, named.x, named.baseline, ask.fontSize, false};
    }
    const auto [x, y] = firstClearSpotBy(ask.spots, ask.text, ask.fontSize, ask.middle, owned);
    if (std::isnan(x))
        return {"", ask.ink, 0, 0, ask.fontSize, ask.middle};
    box = textBox(x, y, ask.text, ask.fontSize, ask.middle);
    return {ask.text, ask.ink, x, y, ask.fontSize, ask.middle};
}

} // namespace

DrawnText placeLabel(const LabelAsk& ask, std::vector<LabelBox>& taken) {
    LabelBox box;
    const DrawnText placed = placedBy(
        ask, [&](const LabelBox& b) { return isClear(b, taken); }, box);
    if (!placed.text.empty())
        taken.push_back(box);
    return placed;
}

std::vector<DrawnText> placeLabels(const std::vector<LabelAsk>& asks,
                                   std::vector<LabelBox>& taken) {
    // What was taken before looked at by its height: a log's thousands of points once
    // ordered, not scanned at every place tried; the labels placed here, few, in turn.
    const BoxGrid before(taken);
    std::vector<LabelBox> placedBoxes;
    auto clear = [&](const LabelBox& b) { return before.clear(b) && isClear(b, placedBoxes); };
    std::vector<DrawnText> placed;
    placed.reserve(asks.size());
    for (const LabelAsk& ask : asks) {
        LabelBox box;
        placed.push_back(placedBy(ask, clear, box));
        if (!placed.back().text.empty())
            placedBoxes.push_back(box);
    }
    taken.insert(taken.end(), placedBoxes.begin(), placedBoxes.end());
    return placed;
}
