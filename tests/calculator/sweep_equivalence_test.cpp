// The sweep's row for one speed holds the numbers the window shows for the same
// inputs typed into its fields.
#include "../library/request_args.h"
#include "rows/sweep.h"
#include "window_fixture.h"

namespace {

// One window entry, held by the address of the global field pointer because the field does not
// exist yet when the table is initialised.
struct Typed {
    Fl_Input** field;
    const char* text;
};

// The same inputs written twice, as request arguments and as typed entries. The two lists must be
// kept in step by hand, and the first argument pair also labels the case in failure messages.
struct EquivalenceCase {
    std::vector<std::string> args;
    std::vector<Typed> typed;
};

// The cases vary the unit each quantity is given in: displacement as cc, ci or cf, boost as psi or
// ratio, temperature as C or F. The third omits the pressure drop on both sides, so the argument
// default has to match an empty field.
const EquivalenceCase equivalenceCases[] = {
    {{"--cc", "2000", "--rpm", "6000", "--ve", "90", "--psi", "14.7", "--temp-c", "25",
      "--turbo-eff", "70", "--inter-eff", "70", "--drop-psi", "1.47"},
     {{&GUI_cc, "2000"},
      {&GUI_Rpm, "6000"},
      {&GUI_VolEff, "90"},
      {&GUI_Psi, "14.7"},
      {&GUI_AirTempC, "25"},
      {&GUI_TurboEff, "70"},
      {&GUI_InterEff, "70"},
      {&GUI_PresDropPsi, "1.47"}}},
    {{"--ci", "122", "--rpm", "6000", "--ve", "85", "--ratio", "2", "--temp-f", "77", "--turbo-eff",
      "70", "--inter-eff", "60", "--drop-psi", "1.47"},
     {{&GUI_cubicinches, "122"},
      {&GUI_Rpm, "6000"},
      {&GUI_VolEff, "85"},
      {&GUI_PresRatio, "2"},
      {&GUI_AirTempF, "77"},
      {&GUI_TurboEff, "70"},
      {&GUI_InterEff, "60"},
      {&GUI_PresDropPsi, "1.47"}}},
    {{"--cf", "0.2", "--rpm", "7250", "--ve", "97.5", "--psi", "21.3", "--temp-c", "-12.5",
      "--turbo-eff", "68", "--inter-eff", "85"},
     {{&GUI_cf, "0.2"},
      {&GUI_Rpm, "7250"},
      {&GUI_VolEff, "97.5"},
      {&GUI_Psi, "21.3"},
      {&GUI_AirTempC, "-12.5"},
      {&GUI_TurboEff, "68"},
      {&GUI_InterEff, "85"}}},
    {{"--cc", "1598.7", "--rpm", "3333", "--ve", "100", "--ratio", "1", "--temp-f", "104",
      "--turbo-eff", "100", "--inter-eff", "0.5", "--drop-psi", "3.675"},
     {{&GUI_cc, "1598.7"},
      {&GUI_Rpm, "3333"},
      {&GUI_VolEff, "100"},
      {&GUI_PresRatio, "1"},
      {&GUI_AirTempF, "104"},
      {&GUI_TurboEff, "100"},
      {&GUI_InterEff, "0.5"},
      {&GUI_PresDropPsi, "3.675"}}},
};

} // namespace

TEST_F(WindowTest, SweepRowShowsWhatTheWindowShows) {
    for (const EquivalenceCase& c : equivalenceCases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        resetState();
        for (const Typed& t : c.typed)
            enter(*t.field, t.text);
        // Compute has to come after all entries, since it works from the model their handlers
        // filled.
        press("Compute");

        const PreparedMatch prepared = matchFromArgs(c.args);
        ASSERT_EQ(describe(prepared.fault), "");
        // A single --rpm value must give one speed and so one row, the one compared with the
        // window.
        ASSERT_EQ(prepared.used.speeds.size(), 1u);
        const SweepTable table = computeSweep(prepared.used, prepared.maps);
        ASSERT_EQ(table.rows.size(), 1u);
        // After the speed, the row's columns hold the fields Compute writes, in its order.
        const std::vector<Fl_Input*> shown = computedFields();
        // The columns needed are the speed plus the 18 computed fields, so indices 0 to 18 must
        // exist before the loop below reads them.
        ASSERT_GT(table.columns.size(), shown.size());
        std::vector<double> row;
        // This c is a column index and hides the case variable of the outer loop.
        for (size_t c = 0; c <= shown.size(); ++c)
            row.push_back(table.columns[c]->value(table.rows[0]).value);
        // Compute does not rewrite the speed field, so it still holds the typed text. Speeds in
        // the table must therefore be written the way formatNumber prints them.
        EXPECT_EQ(formatNumber(row[0]), GUI_Rpm->value());
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(formatNumber(row[i + 1]), shown[i]->value()) << shown[i]->label();
        // Not only the same text: the same doubles as the model behind the window.
        EXPECT_EQ(row[16], my.cfmInter);
        // Column i + 1 belongs to computed field i, so 16 is CFM with intercooler and 6 is the
        // adiabatic temperature in F. Reordering the computed fields or the columns means changing
        // these two indices.
        EXPECT_EQ(row[6], my.temp_adiabatic.f);
    }
}
