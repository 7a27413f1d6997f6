// The table's numbers: fixed decimals as printf rounds them, and no number wider than
// the table.
#include "text_and_files/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

// The table's fixed decimals; a number too wide for a table is marked, never cut.
TEST(TableText, FixedDecimalsAndNoNumberWiderThanTheTable) {
    const struct {
        double x;
        int decimals;
        const char* shown;
    } cases[] = {
        {-0.04, 1, "0.0"},
        {154567, -2, "154600"},
        {999999999.4, 0, "999999999"},
        {1e9, 0, "#########"},
        {-1e300, 1, "#########"},
        {1e308, -2, "#########"},
        {123456.789, 2, "123456.79"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixedNumber(c.x, c.decimals), c.shown) << c.x;
}

// Every figure with fixed decimals is printf's %.*f of it (its exact value rounded, a
// half to the even digit), with no sign on a value that rounds to zero: across the
// magnitudes a table shows, on the halves themselves and a step to either side of them.
TEST(TableText, FixedDecimalsAsPrintfRoundsThem) {
    auto printfs = [](double x, int decimals) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, x);
        std::string out = text;
        if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos)
            out.erase(0, 1);
        return out;
    };
    std::vector<double> values = {
        0,     -0.0,   0.5,   -0.5, 1.5,   2.5,         0.125,      0.375,  1.005,
        2.675, -2.675, 0.045, 1e-7, -1e-7, 999999999.5, 123456.785, 99.995, 0.0049999999999999999};
    // Halves at each decimal that a double holds exactly, and their neighbours.
    for (int decimals = 0; decimals <= 6; ++decimals)
        for (double k : {0.0, 1.0, 2.0, 7.0, 10.0, 12345.0, 99999.0}) {
            const double half = (k + 0.5) / std::pow(2.0, decimals);
            for (double x : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)})
                values.insert(values.end(), {x, -x});
        }
    std::mt19937_64 random(29);
    for (int i = 0; i < 200000; ++i) {
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<>(-8, 9)(random));
        values.push_back(std::uniform_real_distribution<>(-1, 1)(random) * magnitude);
    }
    for (double x : values)
        for (int decimals = 0; decimals <= 6; ++decimals) {
            if (std::fabs(x) >= tooWideForTable)
                continue;
            ASSERT_EQ(fixedNumber(x, decimals), printfs(x, decimals))
                << std::hexfloat << x << " to " << decimals;
        }
}
