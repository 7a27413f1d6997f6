// Opens the program's main window as main does, for tests, fuzzing and benchmarks
// that drive the real widgets in-process.
#ifndef BRENVIK_TESTS_MAIN_WINDOW_H
#define BRENVIK_TESTS_MAIN_WINDOW_H

#include "brenvik.h"
#include "window.h"
#include "window_icon.h"

#include <FL/Fl.H>

#include <vector>

// The 28 text fields in creation order.
inline std::vector<Fl_Input*> allFields() {
    return {
        GUI_cubicinches,    GUI_cc,           GUI_cf,          GUI_Rpm,       GUI_Cfm,
        GUI_VolEff,         GUI_Psi,          GUI_Bar,         GUI_PresRatio, GUI_AirTempF,
        GUI_AirTempC,       GUI_AdiaTempF,    GUI_AdiaTempC,   GUI_TurboEff,  GUI_BInterF,
        GUI_BInterC,        GUI_InterEff,     GUI_TempDropF,   GUI_TempDropC, GUI_AInterF,
        GUI_AInterC,        GUI_PresDropPsi,  GUI_PresDropBar, GUI_AIDensity, GUI_CFMwithoutInter,
        GUI_CFMatmospheric, GUI_CFMwithInter, GUI_FDensity};
}

// The 14 fields with a handler, in creation order.
inline std::vector<Fl_Input*> inputFields() {
    return {GUI_cubicinches, GUI_cc,       GUI_cf,          GUI_Rpm,        GUI_VolEff,
            GUI_Psi,         GUI_Bar,      GUI_PresRatio,   GUI_AirTempF,   GUI_AirTempC,
            GUI_TurboEff,    GUI_InterEff, GUI_PresDropPsi, GUI_PresDropBar};
}

// The 18 fields Compute writes, in the order it writes them.
inline std::vector<Fl_Input*> computedFields() {
    return {GUI_cc,           GUI_cubicinches,    GUI_cf,      GUI_Cfm,       GUI_AirTempF,
            GUI_AdiaTempF,    GUI_AdiaTempC,      GUI_BInterF, GUI_BInterC,   GUI_TempDropF,
            GUI_TempDropC,    GUI_AInterF,        GUI_AInterC, GUI_AIDensity, GUI_CFMwithoutInter,
            GUI_CFMwithInter, GUI_CFMatmospheric, GUI_FDensity};
}

inline Fl_Double_Window* openMainWindow() {
    Fl_Double_Window* window = make_window();
    my.init();
    setWindowIcon(window);
    static char name[] = "brenvik";
    static char* argv[] = {name, nullptr};
    window->show(1, argv);
    Fl::check(); // shown and mapped before anything takes focus
    return window;
}

#endif
