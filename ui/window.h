// The main window: its builder, the 28 text-field pointers and the callbacks it attaches.
#ifndef BRENVIK_UI_WINDOW_H
#define BRENVIK_UI_WINDOW_H

#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>

// Builds the window hidden, fills the pointers below and attaches the callbacks.
Fl_Double_Window* make_window();

// In creation order; null until make_window() runs.
extern Fl_Input* GUI_cubicinches;
extern Fl_Input* GUI_cc;
extern Fl_Input* GUI_cf;
extern Fl_Input* GUI_Rpm;
extern Fl_Input* GUI_Cfm;
extern Fl_Input* GUI_VolEff;
extern Fl_Input* GUI_Psi;
extern Fl_Input* GUI_Bar;
extern Fl_Input* GUI_PresRatio;
extern Fl_Input* GUI_AirTempF;
extern Fl_Input* GUI_AirTempC;
extern Fl_Input* GUI_AdiaTempF;
extern Fl_Input* GUI_AdiaTempC;
extern Fl_Input* GUI_TurboEff;
extern Fl_Input* GUI_BInterF;
extern Fl_Input* GUI_BInterC;
extern Fl_Input* GUI_InterEff;
extern Fl_Input* GUI_TempDropF;
extern Fl_Input* GUI_TempDropC;
extern Fl_Input* GUI_AInterF;
extern Fl_Input* GUI_AInterC;
extern Fl_Input* GUI_PresDropPsi;
extern Fl_Input* GUI_PresDropBar;
extern Fl_Input* GUI_AIDensity;
extern Fl_Input* GUI_CFMwithoutInter;
extern Fl_Input* GUI_CFMatmospheric;
extern Fl_Input* GUI_CFMwithInter;
extern Fl_Input* GUI_FDensity;

// Input field handlers: store the typed value and rewrite the quantity's other fields.
void setCubicInches(Fl_Input*, void*);
void setCc(Fl_Input*, void*);
void setCf(Fl_Input*, void*);
void setRpm(Fl_Input*, void*);
void setVolEff(Fl_Input*, void*);
void setPsi(Fl_Input*, void*);
void setBar(Fl_Input*, void*);
void setPresRatio(Fl_Input*, void*);
void setAirTempF(Fl_Input*, void*);
void setAirTempC(Fl_Input*, void*);
void setTurboEff(Fl_Input*, void*);
void setInterEff(Fl_Input*, void*);
void setPresDropPsi(Fl_Input*, void*);
void setPresDropBar(Fl_Input*, void*);

// Buttons.
void onExit(Fl_Button*, void*);
void onCompute(Fl_Button*, void*);

#endif
