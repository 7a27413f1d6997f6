// Fuzz target: the real window, its handlers and Compute, fed with steps.
//
// Input format, a sequence of steps:
//   byte op; op % 29 == 28 presses Compute, otherwise op % 29 picks one of the
//   14 input fields, typed into (0..13) or pasted into (14..27). For a field step
//   the text's length follows, one byte, or two (little endian) when op >= 128,
//   then the text itself. Typed, only whole UTF-8 characters other than NUL are
//   kept, as a keyboard gives, and the text replaces the field's contents through
//   the editing path typing uses. Pasted, the raw bytes replace the selected
//   contents through the paste event, as the clipboard or a drop delivers them.
//   Then focus leaves the field.
// After every step it checks the trace, the fired field, every field the step
// wrote against the model, and that no other field changed.
#include "../calculator/main_window.h"
#include "model/density.h"
#include "utf8_repair.h"

#include <FL/Fl.H>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

Fl_Double_Window* window;
std::ostringstream trace;

struct Shown {
    Fl_Input* field;
    double value;
};

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_window: %s\n", what.c_str());
    std::abort();
}

bool sameDouble(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

std::vector<std::string> texts() {
    std::vector<std::string> all;
    for (Fl_Input* f : allFields())
        all.push_back(f->value());
    return all;
}

// Every field the step wrote must hold the d2s text of its value, and every
// other field must be as it was.
void checkFields(const std::vector<std::string>& before, Fl_Input* fired,
                 const std::vector<Shown>& shown) {
    std::vector<Fl_Input*> fields = allFields();
    for (size_t i = 0; i < fields.size(); ++i) {
        bool written = fields[i] == fired;
        for (const Shown& s : shown)
            written = written || s.field == fields[i];
        if (!written && before[i] != fields[i]->value())
            fail(std::string("field changed unexpectedly: ") + fields[i]->label());
    }
    for (const Shown& s : shown)
        if (d2s(s.value) != s.field->value())
            fail(std::string("field ") + s.field->label() + " shows " + s.field->value() +
                 ", expected " + d2s(s.value));
}

struct Handler {
    Fl_Input** field;
    const char* traceName;
};

const Handler handlers[14] = {
    {&GUI_cubicinches, "setCubicInches()"},
    {&GUI_cc, "setCc()"},
    {&GUI_cf, "setCf()"},
    {&GUI_Rpm, "setRpm()"},
    {&GUI_VolEff, "setVolEff()"},
    {&GUI_Psi, "setPsi()"},
    {&GUI_Bar, "setBar()"},
    {&GUI_PresRatio, "setPresRatio()"},
    {&GUI_AirTempF, "setAirTempF()"},
    {&GUI_AirTempC, "setAirTempC()"},
    {&GUI_TurboEff, "setTurboEff()"},
    {&GUI_InterEff, "setInterEff()"},
    {&GUI_PresDropPsi, "setPresDropPsi()"},
    {&GUI_PresDropBar, "setPresDropBar()"},
};

// What the handler of field n must have stored and shown for the number v.
void checkHandler(int n, double v, const std::vector<std::string>& before) {
    Fl_Input* fired = *handlers[n].field;
    std::vector<Shown> shown;
    double stored = 0;
    switch (n) {
    case 0:
        stored = my.vol.ci;
        shown = {{GUI_cc, my.vol.cc}, {GUI_cf, my.vol.cf}};
        break;
    case 1:
        stored = my.vol.cc;
        shown = {{GUI_cubicinches, my.vol.ci}, {GUI_cf, my.vol.cf}};
        break;
    case 2:
        stored = my.vol.cf;
        shown = {{GUI_cc, my.vol.cc}, {GUI_cubicinches, my.vol.ci}};
        break;
    case 3:
        stored = my.rpm;
        break;
    case 4:
        stored = my.volEff;
        break;
    case 5:
        stored = my.pres.psia;
        shown = {{GUI_Bar, my.pres.bar}, {GUI_PresRatio, my.presRatio}};
        break;
    case 6:
        stored = my.pres.bar;
        shown = {{GUI_Psi, my.pres.psia}, {GUI_PresRatio, my.presRatio}};
        break;
    case 7:
        stored = my.presRatio;
        shown = {{GUI_Psi, v * 14.7 - 14.7}, {GUI_Bar, my.presRatio - 1}};
        break;
    case 8:
        stored = my.temp_air.f;
        shown = {{GUI_AirTempC, my.temp_air.c}};
        break;
    case 9:
        stored = my.temp_air.c;
        shown = {{GUI_AirTempF, my.temp_air.f}};
        break;
    case 10:
        stored = my.turbo_eff;
        break;
    case 11:
        stored = my.inter_eff;
        break;
    case 12:
        stored = my.pres_drop.psia;
        shown = {{GUI_PresDropBar, my.pres_drop.bar}};
        break;
    case 13:
        stored = my.pres_drop.bar;
        shown = {{GUI_PresDropPsi, my.pres_drop.psia}};
        break;
    }
    if (!sameDouble(stored, v))
        fail(std::string(handlers[n].traceName) + " stored another number than atof gives");
    checkFields(before, fired, shown);
}

// What a keyboard can put into a field: whole, well-formed UTF-8 characters and no NUL.
// Other bytes are dropped (the toolkit's editing code expects whole characters).
std::string typeable(const uint8_t* p, const uint8_t* end) {
    std::string text;
    while (p < end) {
        const uint8_t lead = *p;
        size_t n = lead < 0x80                    ? 1
                   : lead >= 0xC2 && lead <= 0xDF ? 2
                   : lead >= 0xE0 && lead <= 0xEF ? 3
                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                  : 0;
        bool whole = n > 0 && size_t(end - p) >= n && lead != 0;
        // Well formed: no overlong form, surrogate or code point above U+10FFFF.
        if (whole) {
            const std::string one(reinterpret_cast<const char*>(p), n);
            whole = repairUtf8(one.data(), one.size()) == one;
        }
        if (whole)
            text.append(reinterpret_cast<const char*>(p), n);
        p += whole ? n : 1;
    }
    return text;
}

bool validUtf8(const std::string& text) {
    return repairUtf8(text.data(), text.size()) == text;
}

void enterText(int n, const std::string& text, bool pasted) {
    Fl_Input* field = *handlers[n].field;
    const std::vector<std::string> before = texts();
    Fl::focus(field);
    if (pasted) {
        field->position(0, field->size()); // Ctrl+A, then the paste replaces it all
        std::string delivered = text;
        Fl::e_text = &delivered[0];
        Fl::e_length = static_cast<int>(delivered.size());
        field->handle(FL_PASTE);
        const std::string held(field->value(), field->size());
        if (!validUtf8(held))
            fail("a paste left text that is not UTF-8");
        // The toolkit drops trailing white space from a paste into a one-line field,
        // and an empty paste leaves the field as it was.
        std::string repaired = repairUtf8(text.data(), text.size());
        while (!repaired.empty() && std::isspace(static_cast<unsigned char>(repaired.back())))
            repaired.pop_back();
        if (!repaired.empty() && repaired.size() <= size_t(field->maximum_size()) &&
            held != repaired)
            fail("the field did not take the whole repaired paste");
    } else {
        field->replace(0, field->size(), text.data(), static_cast<int>(text.size()));
    }
    const bool changed = field->changed();
    const std::string kept = field->value();
    if (!pasted && text.size() <= size_t(field->maximum_size()) && kept != text)
        fail("the field did not take the whole text");
    trace.str("");
    Fl::focus(GUI_Cfm); // leaving the field runs its handler if the text changed
    if (!changed) {
        if (!trace.str().empty() || texts() != before)
            fail("an unchanged field ran its handler");
        return;
    }
    if (trace.str() != std::string(handlers[n].traceName) + "\ninput was : " + kept + "\n")
        fail("trace does not echo the text: " + trace.str());
    if (field->value() != kept)
        fail("the fired field lost the typed text");
    checkHandler(n, std::atof(kept.c_str()), before);
}

void pressCompute() {
    const std::vector<std::string> before = texts();
    trace.str("");
    Fl_Widget* compute = window->child(27);
    compute->take_focus();
    compute->do_callback();
    if (trace.str() != "onCompute()\n")
        fail("Compute trace: " + trace.str());
    checkFields(before, nullptr,
                {{GUI_cc, my.vol.cc},
                 {GUI_cubicinches, my.vol.ci},
                 {GUI_cf, my.vol.cf},
                 {GUI_Cfm, my.cfm},
                 {GUI_AirTempF, my.temp_air.f},
                 {GUI_AdiaTempF, my.temp_adiabatic.f},
                 {GUI_AdiaTempC, my.temp_adiabatic.c},
                 {GUI_BInterF, my.temp_before_intercooler.f},
                 {GUI_BInterC, my.temp_before_intercooler.c},
                 {GUI_TempDropF, my.temp_drop.f},
                 {GUI_TempDropC, my.temp_drop.c},
                 {GUI_AInterF, my.temp_after_intercooler.f},
                 {GUI_AInterC, my.temp_after_intercooler.c},
                 {GUI_AIDensity, my.density_after_intercooler},
                 {GUI_CFMwithoutInter, my.cfmTurbo},
                 {GUI_CFMwithInter, my.cfmInter},
                 {GUI_CFMatmospheric, my.volEff * my.cfm / 100},
                 {GUI_FDensity, finalDensity(my)}});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    window = openMainWindow();
    if (std::string(window->child(27)->label()) != "Compute")
        fail("the Compute button is not where it is expected");
    std::cout.rdbuf(trace.rdbuf());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input starts from the program's start state.
    Fl::focus(nullptr);
    my = brenvik{};
    my.init();
    for (Fl_Input* f : allFields())
        f->value("");

    size_t pos = 0;
    while (pos < size) {
        const uint8_t op = data[pos++];
        if (op % 29 == 28) {
            pressCompute();
            continue;
        }
        size_t length = 0;
        if (pos < size)
            length = data[pos++];
        if (op >= 128 && pos < size)
            length |= size_t(data[pos++]) << 8;
        const size_t end = std::min(size, pos + length);
        const int step = op % 29;
        if (step < 14)
            enterText(step, typeable(data + pos, data + end), false);
        else
            enterText(step - 14, std::string(data + pos, data + end), true);
        pos = end;
    }
    return 0;
}
