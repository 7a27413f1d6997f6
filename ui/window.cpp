/*
 * Lays out the main window and connects it to the model. The helpers build each field at fixed
 * coordinates, and make_window() stores the results in file-wide pointers through which the
 * handlers rewrite companion fields and onCompute() fills in results. Those handlers use the
 * pointers unchecked, so make_window() has to run before a callback can fire.
 */
#include "window.h"
#include "paste_safe_input.h"

// The window owns the fields as its children; these pointers only refer to them and would dangle
// if it were deleted.
Fl_Input* GUI_cubicinches;
Fl_Input* GUI_cc;
Fl_Input* GUI_cf;
Fl_Input* GUI_Rpm;
Fl_Input* GUI_Cfm;
Fl_Input* GUI_VolEff;
Fl_Input* GUI_Psi;
Fl_Input* GUI_Bar;
Fl_Input* GUI_PresRatio;
Fl_Input* GUI_AirTempF;
Fl_Input* GUI_AirTempC;
Fl_Input* GUI_AdiaTempF;
Fl_Input* GUI_AdiaTempC;
Fl_Input* GUI_TurboEff;
Fl_Input* GUI_BInterF;
Fl_Input* GUI_BInterC;
Fl_Input* GUI_InterEff;
Fl_Input* GUI_TempDropF;
Fl_Input* GUI_TempDropC;
Fl_Input* GUI_AInterF;
Fl_Input* GUI_AInterC;
Fl_Input* GUI_PresDropPsi;
Fl_Input* GUI_PresDropBar;
Fl_Input* GUI_AIDensity;
Fl_Input* GUI_CFMwithoutInter;
Fl_Input* GUI_CFMatmospheric;
Fl_Input* GUI_CFMwithInter;
Fl_Input* GUI_FDensity;

namespace {

// Palette indices shared by the fields of one quantity.
const Fl_Color displacementColor = 14;
const Fl_Color speedColor = 10;
const Fl_Color efficiencyColor = 1;
const Fl_Color boostColor = 132;
const Fl_Color airTempColor = 13;
const Fl_Color pressureDropColor = 172;
const Fl_Color windowColor = 29;
// Small enough that every label ends before the next column and the window's edge.
const Fl_Fontsize fieldLabelSize = 12;

// Creating a field also adds it to the group then open, so this must run between the window's
// construction and its end(). The label stands right of the 100-pixel box: at x = 5 the box ends
// at 105, which leaves 95 pixels before the column at 200.
Fl_Input* outputField(int x, int y, const char* label) {
    Fl_Input* field = new PasteSafeInput(x, y, 100, 25, label);
    field->box(FL_FLAT_BOX);
    field->align(FL_ALIGN_RIGHT);
    field->labelsize(fieldLabelSize);
    return field;
}

// With no when() set, the toolkit's default holds: the handler runs once an edited field is left,
// not at each key.
Fl_Input* inputField(int x, int y, const char* label, Fl_Color color,
                     void (*handler)(Fl_Input*, void*)) {
    Fl_Input* field = outputField(x, y, label);
    field->color(color);
    field->callback((Fl_Callback*)handler);
    return field;
}

} // namespace

Fl_Double_Window* make_window() {
    // The constructor opens the window as the current group, which collects every widget created
    // up to end().
    Fl_Double_Window* window = new Fl_Double_Window(435, 495, "Brenvik");
    window->color(windowColor);

    GUI_cubicinches = inputField(5, 30, "Cubic inches", displacementColor, setCubicInches);
    GUI_cc = inputField(5, 60, "Cc", displacementColor, setCc);
    GUI_cf = inputField(5, 90, "Cf", displacementColor, setCf);
    GUI_Rpm = inputField(5, 120, "RPM", speedColor, setRpm);
    GUI_Cfm = outputField(5, 150, "CFM");
    GUI_VolEff = inputField(5, 180, "Vol. Eff. %", efficiencyColor, setVolEff);
    GUI_Psi = inputField(5, 210, "Psi", boostColor, setPsi);
    GUI_Bar = inputField(5, 240, "Bar", boostColor, setBar);
    GUI_PresRatio = inputField(5, 270, "Pres. Ratio", boostColor, setPresRatio);
    GUI_AirTempF = inputField(5, 300, "Air Temp. F", airTempColor, setAirTempF);
    GUI_AirTempC = inputField(5, 330, "Air Temp. C", airTempColor, setAirTempC);
    GUI_AdiaTempF = outputField(5, 360, "Adia. Temp. F");
    GUI_AdiaTempC = outputField(5, 390, "Adia. Temp. C");
    GUI_TurboEff = inputField(200, 30, "Turbo Eff. %", efficiencyColor, setTurboEff);
    GUI_BInterF = outputField(200, 60, "B.Inter. F");
    GUI_BInterC = outputField(200, 90, "B.Inter. C");
    GUI_InterEff = inputField(200, 120, "Inter Eff. %", efficiencyColor, setInterEff);
    GUI_TempDropF = outputField(200, 150, "Temp. Drop F");
    GUI_TempDropC = outputField(200, 180, "Temp. Drop C");
    GUI_AInterF = outputField(200, 210, "A. Inter. F");
    GUI_AInterC = outputField(200, 240, "A. Inter. C");
    GUI_PresDropPsi = inputField(200, 270, "Pres. Drop. Psi", pressureDropColor, setPresDropPsi);
    GUI_PresDropBar = inputField(200, 300, "Pres. Drop. Bar", pressureDropColor, setPresDropBar);
    GUI_AIDensity = outputField(200, 330, "A.I.Density");
    GUI_CFMwithoutInter = outputField(200, 390, "CFM without Inter.");
    GUI_CFMatmospheric = outputField(200, 420, "CFM Atmospheric");
    {
        Fl_Button* exitButton = new Fl_Button(90, 455, 100, 30, "Exit");
        exitButton->callback((Fl_Callback*)onExit);
    }
    {
        Fl_Button* computeButton = new Fl_Button(200, 455, 100, 30, "Compute");
        computeButton->callback((Fl_Callback*)onCompute);
    }
    // Tab follows creation order, not position, so this field comes after the Compute button
    // although it sits above it.
    GUI_CFMwithInter = outputField(200, 360, "CFM with  Inter.");
    GUI_FDensity = outputField(5, 420, "F.Density");

    // Must precede show(), which is when modality takes effect.
    window->set_modal();
    window->end();
    // Making the window its own resizable scales all children in proportion: at width 870, twice
    // the original, a field at x = 200 moves to 400.
    window->resizable(window);
    return window;
}
