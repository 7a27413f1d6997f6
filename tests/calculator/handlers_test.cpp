// Input field handlers, driven by typing into the real window and leaving the field.
#include "window_fixture.h"

#include <cmath>
#include <limits>

namespace {

// One exact check on the global model. The getter is a plain function pointer, so it reads the
// model when the test calls it, after the handler has run, not when the table is built.
struct ModelValue {
    const char* name;
    double (*get)();
    double expected;
};

// A field the handler must rewrite, with its expected text. It holds the address of the global
// pointer because that pointer is set only once the window exists, which is later than this
// table's initialisation.
struct Companion {
    Fl_Input** field;
    const char* text;
};

// One entry typed into one field. Companions must list every other field whose text changes, since
// the test compares all unlisted fields before and after. An empty model list just means no stored
// value is checked for that row.
struct HandlerCase {
    Fl_Input** field;
    const char* typed;
    const char* traceName;
    std::vector<Companion> companions;
    std::vector<ModelValue> model;
};

// Pairs the expression's source text, used in failure messages, with a lambda that evaluates it.
// The lambda must capture nothing to convert to a function pointer, so the expression can name
// globals such as my but no locals.
#define MODEL(expr, value)                                                                         \
    ModelValue {                                                                                   \
#expr, [] { return double(expr); }, value                                                  \
    }

const double inf = std::numeric_limits<double>::infinity();

const HandlerCase handlerCases[] = {
    {&GUI_Rpm, "6000", "setRpm()", {}, {MODEL(my.rpm, 6000)}},
    {&GUI_VolEff, "85", "setVolEff()", {}, {MODEL(my.volEff, 85)}},
    {&GUI_TurboEff, "70", "setTurboEff()", {}, {MODEL(my.turbo_eff, 70)}},
    {&GUI_InterEff, "60", "setInterEff()", {}, {MODEL(my.inter_eff, 60)}},
    {&GUI_cubicinches,
     "122",
     "setCubicInches()",
     {{&GUI_cc, "1999.22"}, {&GUI_cf, "0.0706019"}},
     {MODEL(my.vol.ci, 122), MODEL(my.vol.cc, 122 * 2.54 * 2.54 * 2.54)}},
    {&GUI_cc,
     "2000",
     "setCc()",
     {{&GUI_cubicinches, "122.047"}, {&GUI_cf, "0.0706293"}},
     {MODEL(my.vol.cc, 2000), MODEL(my.vol.cf, 2000 / 28316.846592)}},
    {&GUI_cf,
     "1",
     "setCf()",
     {{&GUI_cc, "28316.8"}, {&GUI_cubicinches, "1728"}},
     {MODEL(my.vol.cf, 1), MODEL(my.vol.cc, 28316.846592)}},
    {&GUI_Bar,
     "1",
     "setBar()",
     {{&GUI_Psi, "14.7"}, {&GUI_PresRatio, "2"}},
     {MODEL(my.pres.bar, 1), MODEL(my.pres.psia, 14.7), MODEL(my.presRatio, 2)}},
    {&GUI_Psi,
     "14.7",
     "setPsi()",
     {{&GUI_Bar, "1"}, {&GUI_PresRatio, "2"}},
     {MODEL(my.pres.bar, 1), MODEL(my.pres.psia, 14.7), MODEL(my.presRatio, 2)}},
    {&GUI_Psi,
     "29.4",
     "setPsi()",
     {{&GUI_Bar, "2"}, {&GUI_PresRatio, "3"}},
     {MODEL(my.pres.bar, 2), MODEL(my.presRatio, 2.9999999999999996)}},
    {&GUI_PresRatio,
     "2",
     "setPresRatio()",
     {{&GUI_Psi, "14.7"}, {&GUI_Bar, "1"}},
     {MODEL(my.presRatio, 2), MODEL(my.pres.bar, 0), MODEL(my.pres.psia, 0)}},
    {&GUI_PresRatio, "1", "setPresRatio()", {{&GUI_Psi, "0"}, {&GUI_Bar, "0"}}, {}},
    {&GUI_PresRatio,
     "",
     "setPresRatio()",
     {{&GUI_Psi, "-14.7"}, {&GUI_Bar, "-1"}},
     {MODEL(my.presRatio, 0)}},
    {&GUI_Bar,
     "abc",
     "setBar()",
     {{&GUI_Psi, "0"}, {&GUI_PresRatio, "1"}},
     {MODEL(my.pres.bar, 0), MODEL(my.presRatio, 1)}},
    {&GUI_Bar, "", "setBar()", {{&GUI_Psi, "0"}, {&GUI_PresRatio, "1"}}, {}},
    {&GUI_AirTempC, "20", "setAirTempC()", {{&GUI_AirTempF, "68"}}, {MODEL(my.temp_air.r, 528)}},
    {&GUI_AirTempC, "-40", "setAirTempC()", {{&GUI_AirTempF, "-40"}}, {}},
    {&GUI_AirTempC, "100", "setAirTempC()", {{&GUI_AirTempF, "212"}}, {}},
    {&GUI_AirTempF, "212", "setAirTempF()", {{&GUI_AirTempC, "100"}}, {}},
    {&GUI_AirTempF, "32", "setAirTempF()", {{&GUI_AirTempC, "0"}}, {MODEL(my.temp_air.r, 492)}},
    {&GUI_PresDropBar,
     "0.1",
     "setPresDropBar()",
     {{&GUI_PresDropPsi, "1.47"}},
     {MODEL(my.pres_drop.bar, 0.1), MODEL(my.pres.bar, 0), MODEL(my.presRatio, 0)}},
    {&GUI_PresDropPsi,
     "1.47",
     "setPresDropPsi()",
     {{&GUI_PresDropBar, "0.1"}},
     {MODEL(my.pres_drop.psia, 1.47)}},
    // atof as it stands: trailing letters end the number, a comma ends it too,
    // leading blanks are skipped, and the platform's own forms are read.
    {&GUI_Rpm, "12abc", "setRpm()", {}, {MODEL(my.rpm, 12)}},
    {&GUI_Bar, "1,5", "setBar()", {{&GUI_Psi, "14.7"}, {&GUI_PresRatio, "2"}}, {}},
    {&GUI_Rpm, "  7", "setRpm()", {}, {MODEL(my.rpm, 7)}},
    {&GUI_Rpm, "1e3", "setRpm()", {}, {MODEL(my.rpm, 1000)}},
    {&GUI_Rpm, "0x10", "setRpm()", {}, {MODEL(my.rpm, 16)}},
    {&GUI_Bar, "inf", "setBar()", {{&GUI_Psi, "inf"}, {&GUI_PresRatio, "inf"}}, {}},
    {&GUI_Bar,
     "-1e400",
     "setBar()",
     {{&GUI_Psi, "-inf"}, {&GUI_PresRatio, "-inf"}},
     {MODEL(my.pres.bar, -inf)}},
};

} // namespace

TEST_F(WindowTest, HandlersTraceStoreAndRewriteCompanions) {
    for (const HandlerCase& c : handlerCases) {
        // The rows that expect an untouched value of 0 depend on a fresh model, so nothing may
        // carry over from the row before.
        resetState();
        Fl_Input* field = *c.field;
        SCOPED_TRACE(std::string(c.traceName) + " with \"" + c.typed + "\"");
        // The typed field counts as changed too; otherwise its own new text would fail the
        // comparison of untouched fields.
        std::vector<Fl_Input*> changed = {field};
        for (const Companion& comp : c.companions)
            changed.push_back(*comp.field);
        // Must be taken after the reset and before typing, so that a difference can come only from
        // this row's entry.
        const auto untouchedBefore = textsExcept(changed);
        field->value("9"); // a text to replace, so that emptying the field is a change

        enter(field, c.typed);

        // Comparing the whole trace also proves that the handler ran exactly once and that
        // rewriting the companions set off no other handler.
        EXPECT_EQ(takeTrace(),
                  (std::vector<std::string>{c.traceName, std::string("input was : ") + c.typed}));
        // The handler leaves the typed text as it is: "12abc" stays in the field although the
        // model stores 12.
        EXPECT_STREQ(field->value(), c.typed);
        for (const Companion& comp : c.companions)
            EXPECT_STREQ((*comp.field)->value(), comp.text);
        EXPECT_EQ(textsExcept(changed), untouchedBefore);
        for (const ModelValue& m : c.model)
            EXPECT_EQ(m.get(), m.expected) << m.name;
    }
}

// A ratio entry updates the boost texts but not the stored boost. Ratio 3 shows (3 - 1) * 14.7 =
// 29.4 psi and 2 bar, while the model still holds the 1 bar and 14.7 psi entered before it.
TEST_F(WindowTest, RatioEntryKeepsTheStoredBoostPressure) {
    enter(GUI_Bar, "1");
    enter(GUI_PresRatio, "3");
    EXPECT_STREQ(GUI_Psi->value(), "29.4");
    EXPECT_STREQ(GUI_Bar->value(), "2");
    EXPECT_EQ(my.presRatio, 3);
    EXPECT_EQ(my.pres.bar, 1);
    EXPECT_EQ(my.pres.psia, 14.7);
}

// Boost and pressure drop both come in psi and bar, so each is entered after the other to show
// that neither handler overwrites the other's stored value or text.
TEST_F(WindowTest, PressureDropAndBoostHandlersStayApart) {
    enter(GUI_Bar, "1");
    enter(GUI_PresDropPsi, "1.47");
    EXPECT_EQ(my.pres.bar, 1);
    EXPECT_STREQ(GUI_Psi->value(), "14.7");
    enter(GUI_Psi, "29.4");
    EXPECT_EQ(my.pres_drop.psia, 1.47);
    EXPECT_STREQ(GUI_PresDropBar->value(), "0.1");
}

TEST_F(WindowTest, LeavingAnUnchangedFieldRunsNoHandler) {
    enter(GUI_Rpm, "5000");
    // Drains the two lines of the real entry, so that the final check sees only what the later
    // focus moves cause.
    EXPECT_EQ(takeTrace().size(), 2u);
    focus(GUI_Rpm);
    focus(GUI_VolEff);
    focus(GUI_Rpm);
    // The last move goes to a field without a handler, so that GUI_Rpm is left once more before
    // the trace is read.
    focus(GUI_Cfm);
    EXPECT_TRUE(takeTrace().empty());
}

// Psi and ratio texts written by the bar handler do not count as user edits. If they did, walking
// through those fields would run their handlers and parse rounded text back into the model.
TEST_F(WindowTest, RewrittenCompanionRunsNoHandler) {
    enter(GUI_Bar, "1");
    takeTrace();
    focus(GUI_Psi);
    focus(GUI_PresRatio);
    focus(GUI_Cfm);
    EXPECT_TRUE(takeTrace().empty());
    EXPECT_EQ(my.pres.psia, 14.7);
}

TEST_F(WindowTest, EnterMovesFocusOnAndTheHandlerRunsOnce) {
    type(GUI_Rpm, "6000");
    EXPECT_TRUE(takeTrace().empty()); // typing alone runs nothing
    key(FL_Enter, "\r");
    EXPECT_EQ(Fl::focus(), GUI_Cfm);
    EXPECT_EQ(takeTrace(), (std::vector<std::string>{"setRpm()", "input was : 6000"}));
    EXPECT_EQ(my.rpm, 6000);
    // This Enter leaves GUI_Cfm. Returning to GUI_Rpm and leaving it again must stay silent,
    // because the first run used up the edit.
    key(FL_Enter, "\r");
    focus(GUI_Rpm);
    focus(GUI_Cfm);
    EXPECT_TRUE(takeTrace().empty());
}

// Backspace removes the last zero of 60000, so the handler must receive the edited text, 6000, and
// not the keys as they were typed.
TEST_F(WindowTest, EditingKeysAreSeenByTheHandler) {
    type(GUI_Rpm, "60000");
    key(FL_BackSpace);
    focus(GUI_Cfm);
    EXPECT_EQ(takeTrace(), (std::vector<std::string>{"setRpm()", "input was : 6000"}));
    EXPECT_EQ(my.rpm, 6000);
}

// Pins six significant digits and the switch to exponent form. 123456 fits as it is, 1234567 does
// not, and 999999.5 rounds up to seven digits and becomes 1e+06. On the small side 0.0001 stays
// plain while 1e-5 does not. Negative zero and negative NaN keep their sign.
TEST(D2s, WritesWhatADefaultStreamWrites) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct {
        double value;
        const char* text;
    } cases[] = {
        {2000, "2000"},
        {14.7, "14.7"},
        {-460, "-460"},
        {0, "0"},
        {-0.0, "-0"},
        {1e6, "1e+06"},
        {123456, "123456"},
        {1234567, "1.23457e+06"},
        {999999.5, "1e+06"},
        {1e-5, "1e-05"},
        {0.0001, "0.0001"},
        {0.000123456, "0.000123456"},
        {0.1 + 0.2, "0.3"},
        {2000 / 28316.846592, "0.0706293"},
        {-492 * (5.0 / 9), "-273.333"},
        {1e300, "1e+300"},
        {4.9406564584124654e-324, "4.94066e-324"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
        {-nan, "-nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d2s(c.value), c.text);
}

// Fills each input field to its limit and checks that field, trace and number parsing all see the
// full text. The text is 2 + 20000 characters of number and 12765 of filler, 32767 in all.
TEST_F(WindowTest, FullLengthTextsArriveWhole) {
    for (Fl_Input* field : inputFields()) {
        SCOPED_TRACE(field->label());
        ASSERT_EQ(field->maximum_size(), 32767);
        // A long number in exponent-free form, then a long tail of other text.
        std::string text = "1." + std::string(20000, '5');
        text += std::string(field->maximum_size() - text.size(), 'x');
        resetState();
        Fl::focus(field);
        // The event points straight into the local string, which therefore has to outlive the
        // handle call below.
        Fl::e_text = const_cast<char*>(text.c_str()); // pasted, as Ctrl+V delivers it
        Fl::e_length = static_cast<int>(text.size());
        field->handle(FL_PASTE); // the toolkit hands a paste to the requesting widget
        focus(GUI_Cfm);
        EXPECT_EQ(std::string(field->value()), text);
        const auto lines = takeTrace();
        // Stops here if the handler did not run, since the next check indexes the second line.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], "input was : " + text);
        // Parsing ends at the first x, and the 20000 fives round to the nearest double.
        EXPECT_EQ(std::atof(field->value()), 1.5555555555555556);
    }
}
