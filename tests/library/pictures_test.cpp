// The pictures' labels: speed lines labelled rounded and short where crowded, placed
// together where each alone would land, off the surge line and the lines they name.
#include "pictures/plot_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

// A map's speed lines are labelled to the 100 rpm with the thousands set apart, in
// thousands where the long label would touch one already placed, and a line up or down
// where neither fits.
TEST(PlotLabels, SpeedLinesReadRoundedAndShortWhereCrowded) {
    const struct {
        double rpm;
        const char* full;
        const char* brief;
    } cases[] = {
        {50390.1, "50 400", "50k"},      {175000, "175 000", "175k"}, {999, "1 000", "1k"},
        {60000, "60 000", "60k"},        {149951, "150 000", "150k"}, {500, "500", "1k"},
        {1234567, "1 234 600", "1235k"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(speedLineLabel(c.rpm, 100, 100, 10, {}).text, c.full) << c.rpm;
        // A label already where the long one would end, clear of the short one.
        const double briefEnd = textBox(100, 100, c.brief, 10, false).x1;
        const std::vector<LabelBox> crowded = {{briefEnd + 1, 80, briefEnd + 200, 120}};
        const LineLabel brief = speedLineLabel(c.rpm, 100, 100, 10, crowded);
        EXPECT_EQ(brief.text, c.brief) << c.rpm;
        EXPECT_EQ(brief.baseline, 100);
        EXPECT_LT(brief.box.x1 - brief.box.x0, textBox(100, 100, c.full, 10, false).x1 - 100 + 1e-9)
            << c.rpm;
        // One where either would start: the long one, a line up.
        const LineLabel moved = speedLineLabel(c.rpm, 100, 100, 10, {{99, 95, 105, 101}});
        EXPECT_EQ(moved.text, c.full) << c.rpm;
        EXPECT_EQ(moved.baseline, 90) << c.rpm;
        EXPECT_EQ(moved.x, 100);
        // Covered on every line it may take (a legend over the line's end): no label.
        const LineLabel none = speedLineLabel(c.rpm, 100, 100, 10, {{99, 50, 300, 150}});
        EXPECT_EQ(none.text, "") << c.rpm;
    }
}

// Labels placed together among thousands of boxes (a log's points, a legend, boxes far
// off or not finite) land where each placed alone, testing every box in turn, lands.
TEST(PlotLabels, LabelsPlacedTogetherLandWhereEachAloneWould) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, 800), size(0, 12), jitter(-3, 3);
    for (int round = 0; round < 20; ++round) {
        std::vector<LabelBox> taken;
        // A logged pull: thousands of small boxes close together along a curve.
        for (int i = 0; i < 3000; ++i) {
            const double x = 100 + i * 0.2 + jitter(random), y = 500 - i * 0.1 + jitter(random);
            taken.push_back({x - 5, y - 5, x + 5, y + 5});
        }
        for (int i = 0; i < 200; ++i) {
            const double x = at(random), y = at(random);
            taken.push_back({x, y, x + size(random), y + size(random)});
        }
        taken.push_back({600, 40, 780, 200}); // a legend
        if (round % 2)                        // far off: every box in one cell
            taken.push_back({1e12, 1e12, 1e12 + 5, 1e12 + 5});
        taken.push_back({NAN, 10, NAN, 20});
        taken.push_back({-INFINITY, 300, INFINITY, 302}); // across the chart
        std::vector<LabelAsk> asks;
        for (int i = 0; i < 30; ++i) {
            std::vector<std::pair<double, double>> spots;
            for (int s = 0; s < 40; ++s)
                spots.push_back({at(random), at(random)});
            std::sort(spots.begin(), spots.end(),
                      [](const auto& a, const auto& b) { return a.second < b.second; });
            asks.push_back(
                i % 3 == 0
                    ? speedLineAsk(1000 * at(random), at(random), at(random), "#666666")
                    : LabelAsk{std::to_string(i) + "%", "#000000", spots, 11, i % 2 == 0, NAN});
        }
        std::vector<LabelBox> alone = taken, together = taken;
        std::vector<DrawnText> each;
        for (const LabelAsk& ask : asks)
            each.push_back(placeLabel(ask, alone));
        const std::vector<DrawnText> all = placeLabels(asks, together);
        ASSERT_EQ(all.size(), each.size());
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i].text, each[i].text) << round << " " << i;
            EXPECT_EQ(all[i].x, each[i].x) << round << " " << i;
            EXPECT_EQ(all[i].baseline, each[i].baseline) << round << " " << i;
        }
        ASSERT_EQ(together.size(), alone.size());
        // The boxes stood in the way: some labels moved off their first spot.
        size_t moved = 0;
        for (size_t i = 0; i < asks.size(); ++i)
            moved += each[i].x != asks[i].spots.front().first ||
                     each[i].baseline != asks[i].spots.front().second;
        EXPECT_GT(moved, 3u) << round;
    }
}

// An rpm label keeps off a map's line where one of its places is clear of it, and where
// none is, takes the first place clear of the boxes, as without the line.
TEST(PlotLabels, SpeedLabelsKeepOffTheSurgeLineWhereTheyCan) {
    const SpeedMarker marker{200, 200, 4000};
    const std::string text = speedLabelText(4000);
    const LabelBox above = textBox(200, 190, text, speedLabelFontSize, true);
    const LabelBox below = textBox(200, 210 + speedLabelFontSize, text, speedLabelFontSize, true);
    // A surge line rising right through the place above the marker, left of it below.
    const double aboveMiddleY = (above.y0 + above.y1) / 2;
    const std::vector<LabelBox> steep =
        boxesAlong({{150, 260}, {above.x0 + 5, aboveMiddleY}, {above.x0 + 15, 100}}, 1.5, 4);
    ASSERT_FALSE(isClear(above, steep));
    ASSERT_TRUE(isClear(below, steep));
    const struct {
        const char* what;
        std::vector<LabelBox> lines;
        double baseline;
    } cases[] = {
        {"no line", {}, 190},
        {"a line through the place above", steep, 210 + speedLabelFontSize},
        // Across every place: the first, as though there were no line.
        {"a line across them all", boxesAlong({{0, 100}, {400, 300}}, 400, 4), 190},
    };
    for (const auto& c : cases) {
        const std::vector<PlacedLabel> placed = placeSpeedLabels({marker}, {}, c.lines);
        ASSERT_EQ(placed.size(), 1u) << c.what;
        EXPECT_EQ(placed[0].x, 200) << c.what;
        EXPECT_EQ(placed[0].baseline, c.baseline) << c.what;
    }
}

// Boxes along a line cover every point of it, each no longer than asked, and a segment
// with no number or too long for any chart gives none.
TEST(PlotLabels, BoxesAlongALineCoverItInShortPieces) {
    const std::vector<std::pair<double, double>> line = {{10, 10}, {110, 60}, {110, 160}};
    const std::vector<LabelBox> boxes = boxesAlong(line, 1.5, 4);
    for (const LabelBox& b : boxes) {
        EXPECT_LE(std::hypot(b.x1 - b.x0 - 3, b.y1 - b.y0 - 3), 4 + 1e-9);
    }
    for (double t = 0; t <= 1; t += 0.001) {
        const LabelBox first{10 + 100 * t, 10 + 50 * t, 10 + 100 * t, 10 + 50 * t};
        const LabelBox second{110, 60 + 100 * t, 110, 60 + 100 * t};
        EXPECT_FALSE(isClear(first, boxes)) << t;
        EXPECT_FALSE(isClear(second, boxes)) << t;
    }
    EXPECT_TRUE(boxesAlong({{0, 0}, {NAN, 5}}, 1.5, 4).empty());
    EXPECT_TRUE(boxesAlong({{0, 0}, {1e12, 5}}, 1.5, 4).empty());
    EXPECT_TRUE(boxesAlong({{0, 0}}, 1.5, 4).empty());
}
