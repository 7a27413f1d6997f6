#include "pictures/plot_labels.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A character's advance in the picture's sans-serif font, in ems, on the wide side: a
// digit's, a narrow letter's or mark's, a wide one's.
const double characterWidthEm = 0.64, narrowWidthEm = 0.42, wideWidthEm = 1.0;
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

bool overlap(const LabelBox& a, const LabelBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

} // namespace

bool isClear(const LabelBox& box, const std::vector<LabelBox>& taken) {
    for (const LabelBox& other : taken)
        if (overlap(box, other))
            return false;
    return true;
}

namespace {

// Above the marker, else below, right or left of it; false when every place is taken.
bool place(const SpeedMarker& m, const std::string& text, const std::vector<LabelBox>& taken,
           double& x, double& baseline) {
    const double width = textWidthEm(text) * speedLabelFontSize;
    const double spots[][2] = {{m.x, m.y - 10},
                               {m.x, m.y + 10 + speedLabelFontSize},
                               {m.x + 8 + width / 2, m.y + 4},
                               {m.x - 8 - width / 2, m.y + 4}};
    for (const auto& spot : spots)
        if (isClear(textBox(spot[0], spot[1], text, speedLabelFontSize, true), taken)) {
            x = spot[0];
            baseline = spot[1];
            return true;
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
    return {x0, baseline - fontSize, x0 + width, baseline + fontSize * 0.25};
}

std::pair<double, double> firstClearSpot(const std::vector<std::pair<double, double>>& spots,
                                         const std::string& text, double fontSize, bool middle,
                                         const std::vector<LabelBox>& taken) {
    for (const auto& spot : spots)
        if (isClear(textBox(spot.first, spot.second, text, fontSize, middle), taken))
            return spot;
    const int linesAway = 4;
    for (int k = 1; k <= linesAway; ++k)
        for (const auto& spot :
             {std::pair{spots.front().first, spots.front().second - k * fontSize},
              std::pair{spots.back().first, spots.back().second + (k + 1) * fontSize}})
            if (isClear(textBox(spot.first, spot.second, text, fontSize, middle), taken))
                return spot;
    return spots.front();
}

std::string speedLabelText(double rpm) {
    char text[32];
    std::snprintf(text, sizeof text, "%g rpm", rpm);
    return text;
}

std::vector<PlacedLabel> placeSpeedLabels(const std::vector<SpeedMarker>& markers,
                                          const std::vector<LabelBox>& taken) {
    std::vector<LabelBox> blocked;
    blocked.reserve(taken.size() + markers.size());
    blocked.assign(taken.begin(), taken.end());
    for (const SpeedMarker& m : markers)
        blocked.push_back(
            {m.x - markerRadius, m.y - markerRadius, m.x + markerRadius, m.y + markerRadius});
    // Places the labels of the chosen markers in turn; true when every one found room.
    auto placeAll = [&](const std::vector<size_t>& chosen, std::vector<PlacedLabel>& placed) {
        std::vector<LabelBox> room;
        room.reserve(blocked.size() + chosen.size());
        room.assign(blocked.begin(), blocked.end());
        bool all = true;
        for (size_t i : chosen) {
            const std::string text = speedLabelText(markers[i].rpm);
            double x, baseline;
            if (place(markers[i], text, room, x, baseline)) {
                placed.push_back({i, x, baseline});
                room.push_back(textBox(x, baseline, text, speedLabelFontSize, true));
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

// A speed rounded to `step` rpm, its thousands set apart by a blank: "50 400".
std::string groupedRpm(double rpm, double step) {
    const long long rounded = std::llround(rpm / step) * static_cast<long long>(step);
    const std::string digits = std::to_string(std::llabs(rounded));
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ' ';
        text += digits[i];
    }
    return (rounded < 0 ? "-" : "") + text;
}

const double lineLabelStepRpm = 100, shortLabelStepRpm = 1000;

} // namespace

LineLabel speedLineLabel(double rpm, double x, double baseline, double fontSize,
                         const std::vector<LabelBox>& taken) {
    const std::string full = groupedRpm(rpm, lineLabelStepRpm);
    const std::string brief = std::to_string(std::llround(rpm / shortLabelStepRpm)) + "k";
    for (double lines : {0, -1, 1, -2, 2, -3, 3})
        for (const std::string& text : {full, brief}) {
            const double shifted = baseline + lines * fontSize;
            const LabelBox box = textBox(x, shifted, text, fontSize, false);
            if (isClear(box, taken))
                return {text, x, shifted, box};
        }
    return {"", x, baseline, {x, baseline, x, baseline}}; // a label covered is no label
}
