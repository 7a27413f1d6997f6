// brenvik-match in-process: its inputs, typed through the toolkit's event handling,
// give the very rows, files and messages brenvik-sweep gives for the same command line.
// The test framework comes first: the toolkit's headers bring X11's macros.
#include <gtest/gtest.h>

#include "form.h"
#include "match_window.h"
#include "output.h"

#include <FL/Fl.H>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

// Drives one match window with synthetic toolkit events, and runs the sweep program as a child
// process with matching arguments to get the expected text. The fixture's helpers type, choose and
// fill curves; the tests then read the window's last good table, its fault and its arguments, and
// compare them with the child's output. The window is a static shared by the whole suite, so
// fields, maps and curves set in one test are still there in the next, and a test that needs a
// particular value enters it first. The form test at the start needs no window.
const std::string examples = EXAMPLES_DIR;

// The brenvik-sweep program's standard output (or error) for the arguments.
std::string sweepOutput(const std::vector<std::string>& args, bool errors = false) {
    // Single quotes keep spaces and dollar signs in an argument from the shell. An argument that
    // itself holds a single quote would end the quoting early, so the callers must not pass one.
    std::string command = std::string(SWEEP_PROGRAM);
    for (const std::string& a : args)
        command += " '" + a + "'";
    // The order of the redirections matters: 2>&1 first points the errors at the pipe, then
    // standard output alone goes to /dev/null. Swapped, both would be discarded and the error text
    // would come back empty.
    command += errors ? " 2>&1 >/dev/null" : " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    // Waits for the child to end, so a file the sweep was asked to write is complete once this
    // function returns.
    pclose(pipe);
    return out;
}

// Read in binary so that PNG bytes arrive unchanged. A file that can't be opened gives an empty
// string, not an error, so two missing files would compare equal.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class MatchTest : public ::testing::Test {
  protected:
    static MatchWindow* w;

    static void SetUpTestSuite() {
        // Makes the window once; a repeated set-up keeps the existing one with whatever was last
        // typed into it.
        if (w)
            return;
        w = makeMatchWindow({"--cc", "2000", "--rpm", "2000:7000:500", "--ve", "90", "--psi", "15",
                             "--temp-c", "25", "--turbo-eff", "72"});
        // The events of showing the window are handled here, before a test moves the focus or
        // sends keys.
        w->window->show();
        Fl::check();
    }

    // Replaces a field's text key by key, as typing does after Ctrl+A.
    static void type(Fl_Input* field, const std::string& text) {
        // Keys go to the widget with the focus, so this must come before the first one. Selecting
        // the whole text makes the single BackSpace empty the field; an empty `text` then leaves
        // it empty. The characters arrive one at a time, so entering 122 takes the field through 1
        // and 12, and a check belongs after the last key.
        Fl::focus(field);
        field->position(0, field->size());
        key(FL_BackSpace, "");
        for (char c : text) {
            const char one[2] = {c, 0};
            key(static_cast<unsigned char>(c), one);
        }
    }

    // Fills in the toolkit's current-event fields by hand and dispatches a key press. The buffer
    // is static because Fl::e_text keeps a pointer to it after the call. At most 7 bytes are
    // copied, so the eighth stays zero and ends the text. BackSpace passes an empty text, hence a
    // length of 0, and the state of 0 means no modifier key is held.
    static void key(int keysym, const char* text) {
        static char buffer[8];
        std::strncpy(buffer, text, sizeof buffer - 1);
        Fl::e_keysym = keysym;
        Fl::e_text = buffer;
        Fl::e_length = int(std::strlen(buffer));
        Fl::e_state = 0;
        Fl::handle(FL_KEYBOARD, w->window);
    }

    // Setting a choice's value from code does not run its callback, so the callback is called
    // explicitly, as a user's pick would.
    static void choose(Fl_Choice* choice, int item) {
        choice->value(item);
        choice->do_callback();
    }

    // Shrinks the editor to one row, then grows it to the number of points, so no row of a longer
    // earlier curve survives. `points` must not be empty: the one row left would keep its old
    // text. A single point with an empty speed stands for a constant, as {"", "1.1"} comes back as
    // --bar 1.1.
    static void setCurve(CurveEditor* editor, const std::vector<CurvePoint>& points) {
        while (editor->rowsShown() > 1)
            editor->removeRow();
        while (editor->rowsShown() < int(points.size()))
            editor->addRow();
        for (size_t i = 0; i < points.size(); ++i) {
            type(editor->rpmInput(int(i)), points[i].rpm);
            type(editor->valueInput(int(i)), points[i].value);
        }
    }

    // Renders the last good table, which stays as it was while an entry is faulty. Check
    // `w->fault` first when the rows are meant to reflect what was just typed.
    static std::string windowCsv() { return renderCsv(w->goodTable); }

    // The rows' text as the window shows it (the buffer hands out a copy to free).
    static std::string rowsShown() {
        char* text = w->rowsText->text();
        const std::string copy = text;
        std::free(text);
        return copy;
    }
};

MatchWindow* MatchTest::w = nullptr;

} // namespace

TEST(MatchForm, ACommandLineFillsTheFormAndComesBack) {
    const std::vector<std::string> args = {"--ci",
                                           "122",
                                           "--rpm",
                                           "3000:6000:500",
                                           "--ve",
                                           "3000:90,5000:97",
                                           "--bar",
                                           "1.2",
                                           "--temp-f",
                                           "86",
                                           "--turbo-eff",
                                           "map",
                                           "--inter-eff",
                                           "70",
                                           "--drop-psi",
                                           "1",
                                           "--altitude-m",
                                           "800",
                                           "--inlet-loss-psi",
                                           "0.4",
                                           "--turbos",
                                           "2",
                                           "--afr",
                                           "12",
                                           "--bsfc",
                                           "0.5",
                                           "--map",
                                           "a.csv",
                                           "--map",
                                           "b.csv",
                                           "--map-flow-unit",
                                           "kg_s"};
    // A plain number such as --bar 1.2 becomes one curve point with an empty speed, while
    // 3000:90,5000:97 becomes two points. The --map-flow-unit pair is carried in `extra`, so that
    // it isn't lost on the way back.
    const MatchForm form = formFromArguments(args);
    EXPECT_EQ(form.ve.size(), 2u);
    EXPECT_EQ(form.boost[0].rpm, "");
    EXPECT_TRUE(form.turboEffFromMap);
    EXPECT_EQ(form.maps, (std::vector<std::string>{"a.csv", "b.csv"}));
    EXPECT_EQ(form.extra, (std::vector<std::string>{"--map-flow-unit", "kg_s"}));
    // The form goes out to arguments and is read in again; the maps and the VE curve are compared
    // after that second reading.
    const std::vector<std::string> back = sweepArguments(form);
    EXPECT_EQ(formFromArguments(back).maps, form.maps);
    EXPECT_EQ(curveText(formFromArguments(back).ve), "3000:90,5000:97");
    // Only the word that needs quoting is quoted. Its apostrophe closes the quotes, is escaped by
    // a backslash, and opens them again.
    EXPECT_EQ(commandLine({"--psi", "2500:5,4000:18", "--map", "my map's.csv"}),
              "--psi 2500:5,4000:18 --map 'my map'\\''s.csv'");
}

TEST_F(MatchTest, TypedInputsGiveTheSweepsRows) {
    struct Case {
        const char* name;
        std::function<void()> enter;
        std::vector<std::string> sweep;
    };
    const std::string small = examples + "/small-compressor.csv";
    // The cases run in order on the same window, and the second builds on the first: its expected
    // line still has --ci 122, the speeds and the VE curve that the first typed. The order of the
    // options counts too, as the lists are compared word for word.
    const Case cases[] = {
        {"units and curves",
         [] {
             choose(w->displacementUnit, 1);
             type(w->displacement, "122");
             type(w->rpmFrom, "3000");
             type(w->rpmTo, "6000");
             type(w->rpmStep, "500");
             setCurve(w->ve, {{"3000", "88"}, {"5500", "99"}});
             choose(w->boostUnit, 1);
             setCurve(w->boost, {{"", "1.1"}});
             choose(w->temperatureUnit, 1);
             type(w->temperature, "86");
             type(w->turboEff, "70");
             type(w->interEff, "60");
             type(w->drop, "1");
         },
         {"--ci", "122", "--rpm", "3000:6000:500", "--ve", "3000:88,5500:99", "--bar", "1.1",
          "--temp-f", "86", "--turbo-eff", "70", "--inter-eff", "60", "--drop-psi", "1"}},
        {"altitude, twin turbos, power target and the map's efficiency",
         [&] {
             // The power target takes the place of the boost: the expected arguments hold
             // --target-hp 250 and no --bar, though the first case left 1.1 in the boost curve.
             type(w->targetHp, "250");
             choose(w->ambientUnit, 0);
             type(w->ambient, "5000");
             type(w->inletLoss, "0.5");
             type(w->turbos, "2");
             type(w->afr, "12.5");
             type(w->bsfc, "0.55");
             w->turboEffFromMap->value(1);
             w->turboEffFromMap->do_callback();
             openMap(*w, small, 0);
         },
         {"--ci",
          "122",
          "--rpm",
          "3000:6000:500",
          "--ve",
          "3000:88,5500:99",
          "--target-hp",
          "250",
          "--temp-f",
          "86",
          "--turbo-eff",
          "map",
          "--inter-eff",
          "60",
          "--drop-psi",
          "1",
          "--altitude-ft",
          "5000",
          "--inlet-loss-psi",
          "0.5",
          "--turbos",
          "2",
          "--afr",
          "12.5",
          "--bsfc",
          "0.55",
          "--map",
          small}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.enter();
        // With a fault the window would still hold the previous case's table, and the comparison
        // below would be about the wrong rows.
        ASSERT_EQ(w->fault, "");
        // --csv is added to a copy, since the window's own arguments, compared next, do not
        // include it.
        EXPECT_EQ(windowCsv(), sweepOutput([&] {
                      std::vector<std::string> a = c.sweep;
                      a.push_back("--csv");
                      return a;
                  }()));
        EXPECT_EQ(currentArguments(*w), c.sweep);
    }
}

TEST_F(MatchTest, ABadEntryIsMarkedWithTheSweepsMessageAndTheLastGoodRowsStay) {
    type(w->interEff, "70");
    ASSERT_EQ(w->fault, "");
    const std::string before = windowCsv();
    const std::string shown = rowsShown();
    // One key more makes "70" into "70x": the rows of 70 are the last good ones.
    Fl::focus(w->interEff);
    // Puts the cursor at the end with nothing selected, so the x is appended instead of replacing
    // the 70.
    w->interEff->position(w->interEff->size());
    key('x', "x");
    std::vector<std::string> args = currentArguments(*w);
    // The arguments carry the faulty 70x as typed, so the sweep refuses the same text. Its message
    // has the program's name in front and a newline behind, which `fault` lacks.
    const std::string sweepSays = sweepOutput(args, true);
    EXPECT_EQ("brenvik-sweep: " + w->fault + "\n", sweepSays);
    EXPECT_NE(w->interEff->color(), FL_BACKGROUND2_COLOR);
    EXPECT_EQ(windowCsv(), before);
    EXPECT_EQ(rowsShown(), shown);
    type(w->interEff, "70");
    EXPECT_EQ(w->fault, "");
    EXPECT_EQ(w->interEff->color(), FL_BACKGROUND2_COLOR);
}

TEST_F(MatchTest, AFaultyMapKeepsThePreviousOne) {
    const std::string small = examples + "/small-compressor.csv";
    ASSERT_TRUE(openMap(*w, small, 0));
    const std::string before = windowCsv();
    const std::string bad = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                            "/brenvik-match-bad-map.csv";
    {
        std::ofstream out(bad);
        out << "curve,corrected_flow_lb_min,pressure_ratio\nsurge,10,1.2\nsurge,x,2\n";
    }
    EXPECT_FALSE(openMap(*w, bad, 0));
    EXPECT_EQ(w->fault, "--map " + bad + ":3: the flow \"x\" is not a number");
    EXPECT_EQ(w->maps, std::vector<std::string>{small});
    EXPECT_EQ(windowCsv(), before);
    std::remove(bad.c_str());
    // A second map compares two compressors, side by side.
    ASSERT_TRUE(openMap(*w, examples + "/large-compressor.csv", 1));
    // Slot 1 follows the one map already open, so this map is added beside the small one instead
    // of replacing it.
    EXPECT_EQ(w->good.maps.size(), 2u);
    EXPECT_EQ(w->goodTable.ranking.size(), 2u);
}

TEST_F(MatchTest, SavedFilesAreWhatTheSweepWrites) {
    const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::vector<std::string> args = currentArguments(*w);
    // The sweep is about to be run with these arguments, so they must be ones it accepts.
    ASSERT_EQ(w->fault, "");
    for (const char* extension : {".csv", ".svg", ".png"}) {
        SCOPED_TRACE(extension);
        const std::string mine = folder + "/brenvik-match-saved" + extension;
        const std::string theirs = folder + "/brenvik-sweep-wrote" + extension;
        ASSERT_TRUE(saveTo(*w, mine));
        std::vector<std::string> sweep = args;
        std::string stdoutText;
        if (std::string(extension) == ".csv") {
            sweep.push_back("--csv");
            stdoutText = sweepOutput(sweep);
            EXPECT_EQ(fileText(mine), stdoutText);
        } else {
            sweep.push_back(std::string(extension) == ".svg" ? "--svg" : "--png");
            sweep.push_back(theirs);
            sweepOutput(sweep);
            EXPECT_EQ(fileText(mine), fileText(theirs));
            // Guards against two missing or nearly empty files passing as equal.
            EXPECT_GT(fileText(mine).size(), 1000u);
        }
        std::remove(mine.c_str());
        std::remove(theirs.c_str());
    }
}

TEST_F(MatchTest, HoveringAPointShowsItsRow) {
    ASSERT_EQ(w->fault, "");
    ASSERT_FALSE(w->goodTable.rows.empty());
    int x = 0, y = 0;
    size_t row = 0; // the first row with a point (a target may be out of reach at some)
    // The bound is tested before pointPosition, so the search stops after the last row, and the
    // assertion below catches a table with no point at all.
    while (row < w->goodTable.rows.size() && !w->view->pointPosition(row, x, y))
        ++row;
    ASSERT_LT(row, w->goodTable.rows.size());
    // The view is handed the move directly, so the pointer's place is set in the toolkit's event
    // fields beforehand.
    Fl::e_x = x;
    Fl::e_y = y;
    w->view->handle(FL_MOVE);
    const std::string shown = w->pointer->label() ? w->pointer->label() : "";
    const std::string rpm = formatNumber(w->goodTable.rows[row][0].value);
    // The space after the number makes the match exact: "rpm 300 " is not found in "rpm 3000 ".
    EXPECT_NE(shown.find("rpm " + rpm + " "), std::string::npos) << shown;
    EXPECT_NE(shown.find("PR "), std::string::npos) << shown;
    EXPECT_NE(shown.find("zone "), std::string::npos) << shown;
    EXPECT_EQ(w->view->pointAt(x, y), int(row));
    // Away from every point, nothing is shown.
    Fl::e_x = w->view->x() + 2;
    Fl::e_y = w->view->y() + 2;
    w->view->handle(FL_MOVE);
    EXPECT_STREQ(w->pointer->label() ? w->pointer->label() : "", "");
}
