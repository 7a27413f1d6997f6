// The pictures: speed lines labelled rounded and short where crowded, placed together
// where each alone would land and off the lines; the shade only where a map is
// extrapolated, its memos never another map's; contours where the rows read their
// efficiency; each row's point in the frames as drawn.
#include "../model/box_map.h"
#include "map_files/map_file.h"
#include "pictures/chart_readout.h"
#include "pictures/extrapolated_shade.h"
#include "pictures/map_contours.h"
#include "pictures/map_limits.h"
#include "pictures/picture.h"
#include "pictures/plot_labels.h"
#include "pictures/svg_parts.h"
#include "pictures/svg_plot.h"
#include "request_args.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

// A map's speed lines are labelled to the 100 rpm with the thousands set apart, in
// thousands where the long label would touch one already placed, and a line up or down
// where neither fits.
TEST(PlotLabels, SpeedLinesReadRoundedWithTheirThousandsApartFromFiveDigits) {
    const struct {
        double rpm;
        const char* text;
    } cases[] = {
        {50390.1, "50 400"},    {175000, "175 000"}, {999, "1000"},
        {60000, "60 000"},      {149951, "150 000"}, {500, "500"},
        {1234567, "1 234 600"}, {9940, "9900"},      {9999, "10 000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(speedLineLabel(c.rpm, 100, 100, 10, {}).text, c.text) << c.rpm;
        // One where it would start: the same text, a line up.
        const LineLabel moved = speedLineLabel(c.rpm, 100, 100, 10, {{99, 95, 105, 101}});
        EXPECT_EQ(moved.text, c.text) << c.rpm;
        EXPECT_EQ(moved.baseline, 90) << c.rpm;
        EXPECT_EQ(moved.x, 100);
        // Covered on every line it may take (a legend over the line's end): no label.
        const LineLabel none = speedLineLabel(c.rpm, 100, 100, 10, {{99, 50, 300, 150}});
        EXPECT_EQ(none.text, "") << c.rpm;
    }
    // Every other speed a picture writes, in the same figures with its unit.
    EXPECT_EQ(speedLabelText(3000), "3000 rpm");
    EXPECT_EQ(speedLabelText(147000), "147 000 rpm");
    EXPECT_EQ(speedLabelText(43500.4), "43 500 rpm");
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
            asks.push_back(i % 3 == 0 ? speedLineAsk(1000 * at(random), at(random), at(random),
                                                     "#666666", {spots.begin(), spots.begin() + 3})
                                      : LabelAsk{std::to_string(i) + "%", "#000000", spots, 11,
                                                 i % 2 == 0, NAN});
            if (i % 3 == 1) { // led out from its line where no spot is clear
                asks.back().calloutFrom = {spots.begin(), spots.begin() + 6};
                asks.back().centre = {at(random), at(random)};
            }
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

// Islands nested too close for a label between them: it is set off outside, clear of
// every text, marker and line, its leader from a point of its own ring across no more
// than the other rings, never across the surge line.
TEST(PlotLabels, ALabelWithNoRoomByItsRingIsLedOutToOne) {
    auto ring = [](double radius) {
        std::vector<std::pair<double, double>> points;
        for (int k = 0; k <= 48; ++k)
            points.push_back({300 + radius * std::cos(k * M_PI / 24),
                              300 + radius * std::sin(k * M_PI / 24) * 2});
        return points;
    };
    std::vector<LabelBox> taken;
    for (int r = 0; r < 6; ++r) // rings 3 px apart, each its own island
        for (LabelBox b : boxesAlong(ring(20 + 3 * r), 1, lineBoxStep)) {
            b.owner = lineOwner::island + r;
            taken.push_back(b);
        }
    // A surge line just left of the rings, an operating point's marker over them.
    for (LabelBox b : boxesAlong({{270, 600}, {270, 0}}, 1.25, lineBoxStep)) {
        b.owner = lineOwner::surge;
        taken.push_back(b);
    }
    taken.push_back({296, 240, 304, 248});
    LabelAsk ask{"76%", "#000000", {}, 11, true, NAN, lineOwner::island + 2};
    for (const auto& p : ring(26))
        ask.spots.push_back({p.first, p.second + 4});
    ask.calloutFrom = ring(26);
    ask.centre = {300, 300};
    const std::vector<LabelBox> before = taken;
    const DrawnText placed = placeLabel(ask, taken);
    ASSERT_EQ(placed.text, "76%");
    ASSERT_TRUE(std::isfinite(placed.leaderX0));
    // The label's box clear of everything; its leader from its own ring.
    EXPECT_TRUE(isClear(textBox(placed.x, placed.baseline, "76%", 11, true), before));
    const double fromCentre =
        std::hypot((placed.leaderX0 - 300) / 26, (placed.leaderY0 - 300) / 52);
    EXPECT_NEAR(fromCentre, 1, 1e-9);
    // Its leader crosses the other rings only: clear of the marker and the surge line.
    std::vector<LabelBox> bars;
    for (const LabelBox& b : before)
        if (!isFaintLine(b.owner))
            bars.push_back(b);
    for (const LabelBox& piece :
         boxesAlong({{placed.leaderX0, placed.leaderY0}, {placed.leaderX1, placed.leaderY1}}, 1,
                    lineBoxStep))
        EXPECT_TRUE(isClear(piece, bars));
    // Placed, its leader bars the labels after it; with no callout asked, no label.
    EXPECT_GT(taken.size(), before.size() + 1);
    ask.calloutFrom.clear();
    std::vector<LabelBox> again = before;
    EXPECT_EQ(placeLabel(ask, again).text, "");
}

// A speed line whose end is taken is labelled across itself, from its end back.
TEST(PlotLabels, ASpeedLineWithItsEndTakenIsLabelledAcrossItself) {
    const std::vector<std::pair<double, double>> line = {{100, 300}, {200, 250}, {300, 320}};
    std::vector<LabelBox> taken = {{290, 260, 420, 380}}; // a legend over the end
    for (LabelBox b : boxesAlong(line, 1, lineBoxStep)) {
        b.owner = lineOwner::speedLine;
        taken.push_back(b);
    }
    LabelAsk ask = speedLineAsk(90000, 304, 324, "#666666", line);
    ask.owner = lineOwner::speedLine;
    const std::vector<LabelBox> before = taken;
    const DrawnText placed = placeLabel(ask, taken);
    EXPECT_EQ(placed.text, "90 000");
    EXPECT_TRUE(placed.middle);
    // The first spot back along the line clear of the legend: half way to the corner.
    EXPECT_EQ(placed.x, 250);
    LabelBox box = textBox(placed.x, placed.baseline, placed.text, placed.fontSize, true);
    EXPECT_LT(box.y0, 285);
    EXPECT_GT(box.y1, 285); // across its own line
    box.owner = lineOwner::speedLine;
    EXPECT_TRUE(isClear(box, before));
    // Every place by it and on it taken by another map's islands: led out from a point
    // of it, where that is asked; else no label.
    std::vector<LabelBox> crowded = before;
    for (double y = 200; y <= 380; y += 6)
        for (LabelBox b : boxesAlong({{90, y}, {310, y}}, 1, lineBoxStep)) {
            b.owner = ownersPerMap + lineOwner::island;
            crowded.push_back(b);
        }
    LabelAsk notLedOut = ask;
    notLedOut.calloutFrom.clear();
    std::vector<LabelBox> again = crowded;
    EXPECT_EQ(placeLabel(notLedOut, again).text, "");
    const DrawnText led = placeLabel(ask, crowded);
    EXPECT_EQ(led.text, "90 000");
    ASSERT_TRUE(std::isfinite(led.leaderX0));
    EXPECT_TRUE(std::find(line.begin(), line.end(), std::make_pair(led.leaderX0, led.leaderY0)) !=
                line.end());
    EXPECT_TRUE(isClear(textBox(led.x, led.baseline, led.text, led.fontSize, true), again));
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

// The chart shades where the map is read by its extension rules: below the lowest speed
// line, not between the measured lines, and not where the map says nothing at all.
TEST(MapGeometry, TheChartShadesOnlyWhatTheMapExtrapolates) {
    const CompressorMap map = boxMap();
    const PlotFrame frame = panelFrame({0, 40, 10}, {1, 3, 0.5});
    const ShadedArea area = extrapolatedArea(map, frame);
    auto shaded = [&](double flow, double ratio) {
        return inArea(area, frame.px(flow), frame.py(ratio));
    };
    const struct {
        double flow, ratio;
        bool shaded;
    } cases[] = {
        {20, 2.0, false}, {15, 1.6, false}, {25, 2.4, false}, // between the lines
        {12, 1.3, true},  {15, 1.4, true},  // below the lowest line, moved down by similarity
        {28, 1.2, false},                   // right of where the moved lines end: no reading
        {20, 2.8, false}, {20, 0.9, false}, // beyond the map: no reading
    };
    for (const auto& c : cases)
        EXPECT_EQ(shaded(c.flow, c.ratio), c.shaded) << c.flow << ", " << c.ratio;
    // Everywhere over the plot, the shade is where the map reads as extrapolated: the
    // outline within a pixel of where the reading changes (points nearer left out).
    const double near = 1;
    size_t looked = 0;
    for (double x = chartLeft + 0.5; x < chartLeft + frame.plotW; x += 3)
        for (double y = chartTop + 0.5; y < chartTop + frame.plotH; y += 3) {
            auto extrapolated = [&](double px, double py) {
                const double flow =
                    frame.x.from + (px - chartLeft) / frame.plotW * (frame.x.to - frame.x.from);
                const double ratio =
                    frame.y.to - (py - chartTop) / frame.plotH * (frame.y.to - frame.y.from);
                return readMap(map, {flow, ratio}).kind == MapReadingKind::extrapolated;
            };
            const bool here = extrapolated(x, y);
            bool edgeNear = false;
            for (const auto& [dx, dy] : {std::pair{near, 0.0},
                                         {-near, 0.0},
                                         {0.0, near},
                                         {0.0, -near},
                                         {near, near},
                                         {-near, -near},
                                         {near, -near},
                                         {-near, near}})
                edgeNear = edgeNear || extrapolated(x + dx, y + dy) != here;
            if (edgeNear)
                continue;
            ++looked;
            ASSERT_EQ(inArea(area, x, y), here) << x << ", " << y;
        }
    EXPECT_GT(looked, 10000u);
    // A map without speed lines extrapolates nothing.
    CompressorMap islandsOnly = map;
    islandsOnly.speedLines.clear();
    sortMap(islandsOnly);
    EXPECT_TRUE(extrapolatedArea(islandsOnly, frame).shadesNothing());
}

// A window's memo gives the shade worked out before for the same map and frame, and
// works it out again when the map's lines or the frame differ.
TEST(MapGeometry, TheShadeMemoNeverGivesAnotherMapsShade) {
    const CompressorMap map = boxMap();
    CompressorMap changed = map;
    changed.speedLines[0].points = {{10, 1.3}, {30, 1.3}}; // the 100000 line, lower
    sortMap(changed);
    const CompressorMap& lower = changed;
    const PlotFrame frame = panelFrame({0, 40, 10}, {1, 3, 0.5});
    const PlotFrame wider = panelFrame({0, 50, 10}, {1, 3, 0.5});
    auto sameRuns = [](const ShadedArea& a, const ShadedArea& b) {
        return a.outlines == b.outlines;
    };
    ShadeMemo memo;
    for (int round = 0; round < 2; ++round)
        for (const auto& [m, f] :
             {std::pair{&map, &frame}, std::pair{&lower, &frame}, std::pair{&map, &wider}})
            EXPECT_TRUE(sameRuns(mapOverlays(*m, *f, memo, "#000000", "#000000").area,
                                 extrapolatedArea(*m, *f)));
    EXPECT_EQ(memo.entries.size(), 3u); // each worked out once
    EXPECT_FALSE(sameRuns(extrapolatedArea(map, frame), extrapolatedArea(lower, frame)));
    // The memo keeps the map's drawing too: a map whose islands alone differ is another.
    ASSERT_FALSE(map.islands.empty());
    CompressorMap otherIslands = map;
    otherIslands.islands[0].efficiency += 1;
    const std::string other = mapOverlays(otherIslands, frame, memo, "#000000", "#000000").lines;
    EXPECT_NE(other, mapOverlays(map, frame, memo, "#000000", "#000000").lines);
    EXPECT_EQ(memo.entries.size(), 4u); // the first map's found again
}

// An overlaid chart's maps, drawn once for their frame in the window, are what drawing
// them afresh gives, and drawn again where a map's lines or the frame differ.
TEST(MapGeometry, TheOverlaidMapsMemoNeverGivesOtherMaps) {
    const CompressorMap map = boxMap();
    CompressorMap lower = map;
    for (MapPoint& p : lower.surge) // its surge line further right
        p.flow += 2;
    sortMap(lower);
    const std::vector<std::vector<OperatingPoint>> lines = {{{3000, 15, 1.6}, {5000, 25, 2.0}},
                                                            {{3000, 16, 1.7}, {5000, 27, 2.1}}};
    const std::vector<std::vector<OperatingPoint>> further = {{{3000, 15, 1.6}, {5000, 45, 2.9}},
                                                              {{3000, 16, 1.7}}};
    auto drawn = [&](const std::vector<std::vector<OperatingPoint>>& on,
                     const std::vector<CompressorMap>& maps, ShadeMemo* memo) {
        PictureParts parts;
        parts.shades = memo;
        return mapsOverlaidSvg(on, maps, "flow", "", &parts);
    };
    ShadeMemo memo;
    for (int round = 0; round < 2; ++round)
        for (const auto& [on, maps] :
             {std::pair{&lines, std::vector{map, map}}, std::pair{&lines, std::vector{map, lower}},
              std::pair{&further, std::vector{map, lower}}}) {
            ShadeMemo none;
            EXPECT_EQ(drawn(*on, maps, &memo), drawn(*on, maps, &none)) << round;
        }
    EXPECT_NE(drawn(lines, {map, map}, &memo), drawn(lines, {map, lower}, &memo));
}

// A bench's map is traced in contours of round efficiency where it is read from its
// measured lines: every point of every contour reads, as a row would, its contour's
// value; a digitized map, which has islands, is traced in none.
TEST(MapGeometry, ContoursLieWhereTheRowsReadTheirEfficiency) {
    const MapLoad load = loadMapFile(std::string(EXAMPLES_DIR) + "/bench-compressor.txt", {});
    ASSERT_EQ(load.fault, "");
    const PlotFrame frame = panelFrame({0, 40, 10}, {1, 3, 0.5});
    const std::vector<EfficiencyContour> contours = efficiencyContours(load.map, frame);
    ASSERT_GE(contours.size(), 3u);
    auto flowAt = [&](double x) {
        return frame.x.from + (x - chartLeft) / frame.plotW * (frame.x.to - frame.x.from);
    };
    auto ratioAt = [&](double y) {
        return frame.y.to - (y - chartTop) / frame.plotH * (frame.y.to - frame.y.from);
    };
    // Last, the peak: where the map reads its best, above every level; no point of the
    // plot reads more than a little above it (the grid lies 8 pixels apart).
    ASSERT_TRUE(contours.back().peak);
    const EfficiencyContour& peak = contours.back();
    const MapReading best = readMap(load.map, {flowAt(peak.labelX), ratioAt(peak.labelY)});
    ASSERT_TRUE(best.hasEfficiency);
    EXPECT_NEAR(best.efficiencyPct, peak.efficiencyPct, 1e-9);
    for (double x = chartLeft; x <= chartLeft + frame.plotW; x += 2)
        for (double y = chartTop; y <= chartTop + frame.plotH; y += 2) {
            const MapReading r = readMap(load.map, {flowAt(x), ratioAt(y)});
            if (r.hasEfficiency && r.kind != MapReadingKind::extrapolated) {
                ASSERT_LE(r.efficiencyPct, peak.efficiencyPct + 0.3) << x << ", " << y;
            }
        }
    for (const EfficiencyContour& c : contours) {
        if (c.peak)
            continue;
        EXPECT_LT(c.efficiencyPct, peak.efficiencyPct);
        EXPECT_EQ(std::fmod(c.efficiencyPct, 2), 0) << c.efficiencyPct; // round values
        for (const ContourSegment& s : c.segments)
            for (const auto& [x, y] : {std::pair{s.x0, s.y0}, std::pair{s.x1, s.y1}}) {
                const MapReading r = readMap(load.map, {flowAt(x), ratioAt(y)});
                // Straight between grid nodes 8 px apart: within a quarter point.
                ASSERT_TRUE(r.hasEfficiency);
                EXPECT_NEAR(r.efficiencyPct, c.efficiencyPct, 0.25) << x << ", " << y;
            }
    }
    // The pieces joined into lines, each closed where it comes round (its last point its
    // first) or open: every piece in one line, the lines' pieces in turn.
    size_t closed = 0;
    for (const EfficiencyContour& c : contours) {
        size_t pieces = 0;
        for (const ContourLine& line : c.lines) {
            ASSERT_GE(line.points.size(), 2u);
            pieces += line.points.size() - 1;
            if (line.closed) {
                ++closed;
                EXPECT_EQ(line.points.front(), line.points.back());
            }
        }
        EXPECT_EQ(pieces, c.segments.size());
    }
    EXPECT_GE(closed, 1u); // the bench's best island lies inside its measured lines
    const MapLoad digitized = loadMapFile(std::string(EXAMPLES_DIR) + "/small-compressor.csv", {});
    ASSERT_EQ(digitized.fault, "");
    EXPECT_TRUE(efficiencyContours(digitized.map, frame).empty());
}

// A surge margin line's every point reads that surge margin; the speed limit's line reads
// the limit: the map read by its own rules says the lines stand where they are drawn.
TEST(MapGeometry, TheLimitsLinesReadTheirLimits) {
    for (const char* file :
         {"small-compressor.csv", "large-compressor.csv", "bench-compressor.txt"}) {
        SCOPED_TRACE(file);
        const MapLoad load = loadMapFile(std::string(EXAMPLES_DIR) + "/" + file, {});
        ASSERT_EQ(load.fault, "");
        for (double pct : {5.0, 15.0, 40.0}) {
            const std::vector<MapPoint> line = surgeMarginLine(load.map, pct);
            ASSERT_EQ(line.size(), load.map.surge.size());
            for (const MapPoint& p : line) {
                const MapReading r = readMap(load.map, p);
                if (r.kind == MapReadingKind::extrapolated && load.map.edgesFromLines)
                    continue; // above a bench's lines, its moved line's end is the surge's
                ASSERT_TRUE(r.hasSurgeMargin) << p.flow << ", " << p.ratio;
                EXPECT_NEAR(r.surgeMarginPct, pct, 1e-9) << p.flow << ", " << p.ratio;
            }
        }
        EXPECT_TRUE(surgeMarginLine(load.map, NAN).empty());
    }
    const MapLoad bench = loadMapFile(std::string(EXAMPLES_DIR) + "/bench-compressor.txt", {});
    ASSERT_EQ(bench.map.speedLimitRpm, 175000);
    const std::vector<MapPoint> limit = speedLimitLine(bench.map);
    ASSERT_GE(limit.size(), 10u);
    for (const MapPoint& p : limit) {
        const MapReading r = readMap(bench.map, p);
        ASSERT_TRUE(r.hasShaftSpeed) << p.flow << ", " << p.ratio;
        EXPECT_NEAR(r.shaftRpm, 175000, 175000 * 1e-6) << p.flow << ", " << p.ratio;
    }
    CompressorMap none = bench.map;
    none.speedLimitRpm = 0;
    EXPECT_TRUE(speedLimitLine(none).empty());
}

// The window finds each row's point in the frames the picture drew its charts in: the
// same place as laying the charts out afresh, for charts whose frames differ (one map's
// legend beside its plot, the other's not), overlaid maps and one map.
TEST(Picture, RowsPointsInTheFramesAsDrawnAreThoseLaidOutAfresh) {
    const std::string examples = EXAMPLES_DIR;
    const std::vector<std::string> engine = {"--cc",        "2000",
                                             "--ve",        "2000:85,4500:98,7000:92",
                                             "--psi",       "2000:6,3500:18,7000:17",
                                             "--temp-c",    "25",
                                             "--turbo-eff", "map",
                                             "--rpm",       "2500:7000:250",
                                             "--afr",       "12",
                                             "--bsfc",      "0.55"};
    const std::string bench = examples + "/bench-compressor.txt",
                      small = examples + "/small-compressor.csv";
    const std::vector<std::vector<std::string>> jobs = {
        {"--map", bench, "--map", small, "--units", "metric", "--turbine",
         examples + "/vnt-turbine.txt", "--turbine", examples + "/turbine.csv", "--vane", "0.8"},
        {"--map", bench, "--map", small, "--overlay"},
        {"--map", small}};
    for (const std::vector<std::string>& job : jobs) {
        std::vector<std::string> args = engine;
        args.insert(args.end(), job.begin(), job.end());
        SCOPED_TRACE(args[args.size() - 2]);
        const PreparedMatch prepared = matchFromArgs(args);
        ASSERT_FALSE(isFault(prepared.fault)) << describe(prepared.fault);
        SweepRequest request = prepared.used;
        const LoadedMaps& maps = prepared.maps;
        const size_t charts = request.overlay ? 1 : maps.compressors.size();
        // Two charts: a size where their frames differ (a legend beside or under one's
        // plot, not the other's), the case where a chart's own frame matters.
        PictureParts parts;
        SweepTable table;
        bool found = false;
        for (double height : {900, 700, 1200, 600})
            for (double width = 1000; width <= 2000 && !found; width += 100) {
                request.pictureWidth = width, request.pictureHeight = height;
                table = computeSweep(request, maps);
                parts = PictureParts();
                sweepPicture(request, maps, table, &parts, nullptr);
                ASSERT_EQ(parts.compressorFrames.size(), charts);
                auto differ = [](const PlotFrame& a, const PlotFrame& b) {
                    return a.plotW != b.plotW || a.plotH != b.plotH;
                };
                found = charts < 2 || differ(parts.compressorFrames[0], parts.compressorFrames[1]);
            }
        if (charts == 2) {
            EXPECT_TRUE(parts.compressorFrames[0].plotW != parts.compressorFrames[1].plotW ||
                        parts.compressorFrames[0].plotH != parts.compressorFrames[1].plotH);
        }
        const std::vector<PanelPlace> afresh = rowPositions(request, maps, table, nullptr);
        const std::vector<PanelPlace> kept =
            rowPositions(request, maps, table, parts.compressorFrames);
        ASSERT_EQ(kept.size(), table.rows.size());
        ASSERT_EQ(kept.size(), afresh.size());
        for (size_t row = 0; row < kept.size(); ++row) {
            EXPECT_EQ(kept[row].x, afresh[row].x) << row;
            EXPECT_EQ(kept[row].y, afresh[row].y) << row;
            // And on a marker the picture draws.
            bool onMarker = false;
            for (const DrawnLine& line : parts.lines)
                for (const DrawnMarker& m : line.markers)
                    onMarker = onMarker || (std::fabs(m.x - kept[row].x) < 1e-9 &&
                                            std::fabs(m.y - kept[row].y) < 1e-9);
            EXPECT_TRUE(onMarker) << row;
        }
    }
}

// The window's labels, laid out for charts side by side: each one led out to free space
// has its leader end at its own box, in the picture as placed, on every chart.
TEST(Picture, AWindowsLeadersEndAtTheirLabels) {
    const std::string examples = EXAMPLES_DIR;
    const std::vector<std::string> args = {"--cc",        "2000",
                                           "--ve",        "2000:85,4500:98,7000:92",
                                           "--psi",       "2000:6,3500:18,7000:17",
                                           "--temp-c",    "25",
                                           "--turbo-eff", "map",
                                           "--rpm",       "2000:7000:500",
                                           "--map",       examples + "/small-compressor.csv",
                                           "--map",       examples + "/large-compressor.csv"};
    const PreparedMatch prepared = matchFromArgs(args);
    ASSERT_FALSE(isFault(prepared.fault)) << describe(prepared.fault);
    SweepRequest request = prepared.used;
    request.pictureWidth = 800, request.pictureHeight = 600;
    const SweepTable table = computeSweep(request, prepared.maps);
    ShadeMemo memo;
    PictureParts parts;
    parts.shades = &memo;
    sweepPicture(request, prepared.maps, table, &parts, nullptr);
    size_t led = 0, onTheRight = 0;
    for (const DrawnText& t : parts.texts) {
        if (t.text.empty() || !std::isfinite(t.leaderX0))
            continue;
        ++led;
        onTheRight += t.x > 400; // the second chart's
        const LabelBox box = textBox(t.x, t.baseline, t.text, t.fontSize, t.middle);
        const double dx = std::max({box.x0 - t.leaderX1, 0.0, t.leaderX1 - box.x1});
        const double dy = std::max({box.y0 - t.leaderY1, 0.0, t.leaderY1 - box.y1});
        EXPECT_LT(std::hypot(dx, dy), 1) << t.text << " at " << t.x << "," << t.baseline;
    }
    EXPECT_GT(led, 0u);
    EXPECT_GT(onTheRight, 0u);
}

// Over a turbine's chart the pointer reads its map: between two speed lines, the speed
// straight between them where their flows at the ratio bracket the pointer's, and the
// efficiency the map gives there; above every line, no speed and no efficiency.
TEST(ChartReadout, ATurbinesChartReadsItsSpeedAndEfficiencyBetweenItsLines) {
    const std::string examples = EXAMPLES_DIR;
    const PreparedMatch prepared =
        matchFromArgs({"--cc",          "2000",
                       "--rpm",         "2000:7000:500",
                       "--ve",          "90",
                       "--psi",         "15",
                       "--temp-c",      "25",
                       "--turbo-eff",   "map",
                       "--afr",         "12",
                       "--bsfc",        "0.55",
                       "--map",         examples + "/small-compressor.csv",
                       "--turbine",     examples + "/turbine.csv",
                       "--turbine-eff", "map"});
    ASSERT_FALSE(isFault(prepared.fault)) << describe(prepared.fault);
    const SweepRequest& request = prepared.used;
    const SweepTable table = computeSweep(request, prepared.maps);
    const TurbineMap& map = prepared.maps.turbines.at(0);
    const std::vector<PlotFrame> frames = turbineFrames(request, prepared.maps, table);
    const PanelPlace at = pictureLayout(request, prepared.maps).turbine.at(0);
    auto readAt = [&](double ratio, double flow) {
        return chartReadoutAt(request, prepared.maps, table, {}, at.x + frames[0].px(ratio),
                              at.y + frames[0].py(flow));
    };
    // Half way between the 70 000 and 90 000 rpm lines' flows at a measured ratio.
    const double ratio = 2.0;
    const double f70 = readTurbine(map, 70000, ratio).correctedFlow;
    const double f90 = readTurbine(map, 90000, ratio).correctedFlow;
    const TurbineReading between = readTurbine(map, 80000, ratio);
    const std::string tip = readAt(ratio, (f70 + f90) / 2);
    EXPECT_NE(tip.find("expansion ratio 2.00\n"), std::string::npos) << tip;
    EXPECT_NE(tip.find("turbine speed 80 000 rpm (interpolated)"), std::string::npos) << tip;
    EXPECT_NE(tip.find("turbine efficiency " + fixedNumber(between.efficiencyPct, 1) + " %"),
              std::string::npos)
        << tip;
    // Above the fastest line's flow: no line brackets it.
    const std::string above = readAt(ratio, f90 + 3);
    EXPECT_NE(above.find("expansion ratio"), std::string::npos) << above;
    EXPECT_EQ(above.find("turbine speed"), std::string::npos) << above;
    EXPECT_EQ(above.find("turbine efficiency"), std::string::npos) << above;
}
