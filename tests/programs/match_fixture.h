// brenvik-match's window in-process: a fresh window for each test, and keys and
// choices given through the toolkit's event handling, as a person gives them.
// The test framework comes first: the toolkit's headers bring X11's macros.
#ifndef BRENVIK_TESTS_MATCH_FIXTURE_H
#define BRENVIK_TESTS_MATCH_FIXTURE_H

#include <gtest/gtest.h>

#include "form.h"
#include "match_files.h"
#include "match_window.h"
#include "output/output.h"
#include "request/options_file.h"
#include "text_and_files/text.h"

#include <FL/Fl.H>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline const std::string examples = EXAMPLES_DIR;

// The brenvik-sweep program's standard output (or error) for the arguments.
inline std::string sweepOutput(const std::vector<std::string>& args, bool errors = false) {
    std::string command = std::string(SWEEP_PROGRAM);
    for (const std::string& a : args)
        command += " '" + a + "'";
    command += errors ? " 2>&1 >/dev/null" : " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline const std::vector<std::string> startingArgs = {
    "--cc", "2000",     "--rpm", "2000:7000:500", "--ve", "90", "--psi",
    "15",   "--temp-c", "25",    "--turbo-eff",   "72"};

// The folder for the files a test writes: the test's own, made afresh.
inline std::string freshFolder() {
    std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                          "/brenvik-match-test-XXXXXX";
    return mkdtemp(&pattern[0]) ? pattern : "";
}

class MatchTest : public ::testing::Test {
  protected:
    inline static MatchWindow* w = nullptr;

    // Every test starts from a fresh window.
    void SetUp() override {
        w = makeMatchWindow(startingArgs);
        addFileMenu(*w); // the window as the program shows it
        w->window->show();
        Fl::check();
        folder = freshFolder();
        ASSERT_NE(folder, "");
    }

    void TearDown() override {
        deleteMatchWindow(w);
        Fl::check();
        w = nullptr;
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    std::string folder;

    // Picks the unit choice that stands for the option.
    // The widgets of the field that shows the option.
    static Fl_Input* input(Option option, size_t part = 0) {
        return fieldWidgets(*w, option).inputs.at(part);
    }
    static CurveEditor* curve(Option option) { return fieldWidgets(*w, option).curve; }
    static Fl_Choice* unit(Option option) { return fieldWidgets(*w, option).unit; }
    static Fl_Choice* words(Option option) { return fieldWidgets(*w, option).words; }
    static Fl_Check_Button* flag(Option option) { return fieldWidgets(*w, option).flag; }
    static Fl_Check_Button* word(Option option) { return fieldWidgets(*w, option).word; }
    static Fl_Input_Choice* position(Option option) { return fieldWidgets(*w, option).position; }

    // Chooses the option at its field's unit choice, as a person picks it.
    static void chooseOption(Option option) {
        const std::vector<Option> choices = fieldOptions(formFields()[fieldOf(option)]);
        for (size_t i = 0; i < choices.size(); ++i)
            if (choices[i] == option)
                return choose(unit(option), int(i));
        FAIL() << optionName(option) << " is no choice";
    }

    // Replaces a field's text key by key, as typing does after Ctrl+A.
    static void type(Fl_Input* field, const std::string& text) {
        Fl::focus(field);
        field->position(0, field->size());
        key(FL_BackSpace, "");
        for (char c : text) {
            const char one[2] = {c, 0};
            key(static_cast<unsigned char>(c), one);
        }
    }

    static void key(int keysym, const char* text) {
        static char buffer[8];
        std::strncpy(buffer, text, sizeof buffer - 1);
        Fl::e_keysym = keysym;
        Fl::e_text = buffer;
        Fl::e_length = int(std::strlen(buffer));
        Fl::e_state = 0;
        Fl::handle(FL_KEYBOARD, w->window);
    }

    // A click of the left button, pressed and released.
    static void clickAt(int x, int y) {
        Fl::e_x = x, Fl::e_y = y;
        Fl::e_x_root = x + w->window->x(), Fl::e_y_root = y + w->window->y();
        Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
        Fl::e_state = FL_BUTTON1;
        Fl::e_clicks = 0;
        Fl::handle(FL_PUSH, w->window);
        Fl::e_state = 0;
        Fl::handle(FL_RELEASE, w->window);
    }

    // The pointer moved over the map.
    static void hoverAt(int x, int y) {
        Fl::e_x = x, Fl::e_y = y;
        w->charts.view->handle(FL_MOVE);
    }

    static void choose(Fl_Choice* choice, int item) {
        choice->value(item);
        choice->do_callback();
    }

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

    static std::string windowCsv() { return renderCsv(w->answers.table); }

    // The rows as the window's table shows them.
    static std::string rowsShown() { return w->table->copyText(); }
};

#endif
