// The Compute button on the real window: what one press shows.
#include "window_fixture.h"

#include <cstdio>
#include <fstream>

namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// Pairs each text with its field's label, so that a failed comparison names the field.
Texts computedTexts() {
    Texts texts;
    for (Fl_Input* f : computedFields())
        texts.emplace_back(f->label(), f->value());
    return texts;
}

// The values must follow the order of computedFields(); at() throws when there are fewer values
// than fields.
Texts expectedTexts(const std::vector<const char*>& values) {
    Texts texts;
    size_t i = 0;
    for (Fl_Input* f : computedFields())
        texts.emplace_back(f->label(), values.at(i++));
    return texts;
}

// 2000 cc at 6000 rpm, 90 %, 25 C, compressor and intercooler 70 %, 0.1 bar lost: the
// texts Compute shows, kept once for every test (figures from tests/figures/model_figures.py).
Texts exampleTexts() {
    // Each line is a label, a tab and the text shown. A file that cannot be opened gives an empty
    // list, which then fails the comparison.
    Texts texts;
    std::ifstream in(WORKED_EXAMPLE);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            texts.emplace_back(line.substr(0, line.find('\t')), line.substr(line.find('\t') + 1));
    return texts;
}

} // namespace

class ComputeTest : public WindowTest {
  protected:
    // Leaves the boost out so that each test can enter it through the field it is about.
    void enterExampleExceptBoost() {
        enter(GUI_cc, "2000");
        enter(GUI_Rpm, "6000");
        enter(GUI_VolEff, "90");
        enter(GUI_AirTempC, "25");
        enter(GUI_TurboEff, "70");
        enter(GUI_InterEff, "70");
        enter(GUI_PresDropBar, "0.1");
    }
};

TEST_F(ComputeTest, ExampleShowsEighteenTexts) {
    enterExampleExceptBoost();
    enter(GUI_Bar, "1");
    // Drops the trace of the entries above, leaving only what the press itself writes.
    takeTrace();
    press("Compute");
    EXPECT_EQ(takeTrace(), std::vector<std::string>{"onCompute()"});
    EXPECT_EQ(computedTexts(), exampleTexts());
    // Fields Compute does not write keep their text.
    EXPECT_STREQ(GUI_AirTempC->value(), "25");
    EXPECT_STREQ(GUI_Bar->value(), "1");
    // Entering 1 bar filled in its partners: 14.7 psi, and a ratio of (1 + 1) / 1 = 2.
    EXPECT_STREQ(GUI_Psi->value(), "14.7");
    EXPECT_STREQ(GUI_PresRatio->value(), "2");
    EXPECT_STREQ(GUI_Rpm->value(), "6000");
    EXPECT_STREQ(GUI_PresDropPsi->value(), "1.47");
}

TEST_F(ComputeTest, BoostEnteredAsRatioShowsTheSame) {
    enterExampleExceptBoost();
    enter(GUI_PresRatio, "2");
    press("Compute");
    EXPECT_EQ(computedTexts(), exampleTexts());
}

TEST_F(ComputeTest, TemperatureDropInCelsiusIsTheDifference) {
    enterExampleExceptBoost();
    enter(GUI_Bar, "1");
    press("Compute");
    double before = std::atof(GUI_BInterC->value());
    double after = std::atof(GUI_AInterC->value());
    // A difference converts without the 32 degree offset, which would shift it by 32 / 1.8 = 17.8.
    // The tolerance covers the rounding of the shown texts: above 100, six digits leave an error
    // of up to 0.0005.
    EXPECT_NEAR(std::atof(GUI_TempDropC->value()), before - after, 1e-3);
}

TEST_F(ComputeTest, StartStateShowsInfinitiesNaNAndNegativeZero) {
    enter(GUI_AirTempC, "25.0");
    // Must follow the entry, whose handler stores 25 and would undo an earlier reset.
    my.temp_air = temp{}; // back to the start state, keeping the typed text
    press("Compute");
    // Compared as text, so "-0" and "0" differ although the numbers are equal. An absolute
    // temperature of zero shows as -460 F, and (-460 - 32) / 1.8 gives the -273.333 C below it.
    const Texts startTexts = expectedTexts({
        "0",
        "0",
        "0",
        "0",
        "0",
        "-460",
        "-273.333",
        "-inf",
        "-inf",
        "-nan",
        "-nan",
        "-nan",
        "-nan",
        "-nan",
        "-0",
        "-nan",
        "0",
        "-nan",
    });
    EXPECT_EQ(computedTexts(), startTexts);
    EXPECT_STREQ(GUI_AirTempC->value(), "25.0");
    EXPECT_STREQ(GUI_Rpm->value(), "");

    // A second press must not pick up anything the first one left behind, infinities and NaNs
    // included.
    press("Compute");
    EXPECT_EQ(computedTexts(), startTexts);
    // Nothing has taken the trace before this, so it covers the whole test: one entry, then two
    // presses.
    EXPECT_EQ(takeTrace(), (std::vector<std::string>{"setAirTempC()", "input was : 25.0",
                                                     "onCompute()", "onCompute()"}));
}

TEST_F(ComputeTest, SecondPressWritesTheSameTexts) {
    enterExampleExceptBoost();
    enter(GUI_Bar, "1");
    press("Compute");
    // Holds copies of the strings, so the second press cannot change them.
    const Texts first = computedTexts();
    press("Compute");
    EXPECT_EQ(computedTexts(), first);
}

TEST_F(ComputeTest, ValueTypedAndNotLeftIsStoredBeforeCompute) {
    enterExampleExceptBoost();
    enter(GUI_Bar, "1");
    // Typed without leaving the field, so the handler has not run yet; its lines appear in the
    // trace only after the press, ahead of onCompute().
    type(GUI_Rpm, "3000");
    takeTrace();
    press("Compute");
    EXPECT_EQ(takeTrace(),
              (std::vector<std::string>{"setRpm()", "input was : 3000", "onCompute()"}));
    // The engine's swept air at 3000 rpm: 2000 cc in ft³ (30.48 cm a foot), half of it a
    // revolution, as the window shows a figure (six significant digits).
    char cfm[32];
    // 2000 / 28316.8 = 0.0706293 ft³, times 3000 / 2 gives the text 105.944.
    std::snprintf(cfm, sizeof cfm, "%g", 3000 * (2000 / (30.48 * 30.48 * 30.48)) / 2);
    EXPECT_STREQ(GUI_Cfm->value(), cfm);
}

TEST_F(ComputeTest, RewritesTypedInputTextsAndReplacesOutputTexts) {
    enter(GUI_cf, "0.50");
    enter(GUI_AirTempF, "77.0");
    type(GUI_Cfm, "999");
    // Leaving the last field changes no typed text; only the partner is filled in, (77 - 32) / 1.8
    // = 25.
    focus(GUI_AIDensity);
    EXPECT_STREQ(GUI_cf->value(), "0.50");
    EXPECT_STREQ(GUI_AirTempF->value(), "77.0");
    EXPECT_STREQ(GUI_AirTempC->value(), "25");
    press("Compute");
    // The press writes inputs back from their stored numbers, which drops the trailing zeros.
    EXPECT_STREQ(GUI_cf->value(), "0.5");
    EXPECT_STREQ(GUI_AirTempF->value(), "77");
    // No engine speed was entered, so the typed 999 gives way to a computed flow of zero.
    EXPECT_STREQ(GUI_Cfm->value(), "0");
    EXPECT_STREQ(GUI_AirTempC->value(), "25");
}
