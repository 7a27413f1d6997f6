// Builds the real main window once, shows it on the test's X display and drives it
// through the toolkit's own event handling, as keystrokes and focus changes do.
#ifndef BRENVIK_TESTS_WINDOW_FIXTURE_H
#define BRENVIK_TESTS_WINDOW_FIXTURE_H

#include "main_window.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

class WindowTest : public ::testing::Test {
  protected:
    static Fl_Double_Window* window;

    static void SetUpTestSuite() {
        if (window)
            return;
        window = openMainWindow();
    }

    // Every test starts from the program's start state: model zeroed then init,
    // every field empty, keyboard focus on no field, trace captured.
    void SetUp() override {
        if (!window->shown())
            window->show();
        oldCout = std::cout.rdbuf(trace.rdbuf());
        resetState();
    }

    void resetState() {
        Fl::focus(nullptr);
        my = brenvik{};
        my.init();
        for (Fl_Input* f : allFields())
            f->value("");
        Fl::check();
        trace.str("");
    }

    // Texts of every field but the ones named, for checking that nothing else changed.
    static std::vector<std::string> textsExcept(const std::vector<Fl_Input*>& skip) {
        std::vector<std::string> texts;
        for (Fl_Input* f : allFields()) {
            bool skipped = std::find(skip.begin(), skip.end(), f) != skip.end();
            texts.push_back(skipped ? "(skipped)" : f->value());
        }
        return texts;
    }

    void TearDown() override { std::cout.rdbuf(oldCout); }

    // Sends one key to the widget with keyboard focus, as a key press does.
    static void key(int keysym, const char* text = "", int state = 0) {
        static char buffer[8];
        std::strncpy(buffer, text, sizeof buffer - 1);
        Fl::e_keysym = keysym;
        Fl::e_text = buffer;
        Fl::e_length = static_cast<int>(std::strlen(buffer));
        Fl::e_state = state;
        Fl::handle(FL_KEYBOARD, window);
    }

    // Focuses the field, selects its text and types over it, key by key.
    static void type(Fl_Input* field, const std::string& text) {
        Fl::focus(field);
        key('a', "", FL_CTRL);
        if (text.empty()) {
            key(FL_BackSpace);
            return;
        }
        for (char c : text) {
            char one[2] = {c, 0};
            key(static_cast<unsigned char>(c), one);
        }
    }

    // Moves keyboard focus to another widget, as a click or Tab does.
    static void focus(Fl_Widget* widget) { Fl::focus(widget); }

    // Types into the field and leaves it for a field outside every quantity.
    void enter(Fl_Input* field, const std::string& text) {
        type(field, text);
        focus(field == GUI_Cfm ? GUI_AIDensity : GUI_Cfm);
    }

    // Presses a button as a click does: focus moves to it first, then it fires.
    static void press(const char* label) {
        Fl_Widget* button = findButton(label);
        ASSERT_NE(button, nullptr) << label;
        button->take_focus();
        button->do_callback();
    }

    static Fl_Widget* findButton(const char* label) {
        for (int i = 0; i < window->children(); ++i) {
            Fl_Widget* w = window->child(i);
            if (w->label() && std::string(w->label()) == label)
                return w;
        }
        return nullptr;
    }

    // Takes the trace lines written since the last call.
    std::vector<std::string> takeTrace() {
        std::vector<std::string> lines;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        trace.str("");
        return lines;
    }

    std::ostringstream trace;
    std::streambuf* oldCout = nullptr;
};

inline Fl_Double_Window* WindowTest::window = nullptr;

#endif
