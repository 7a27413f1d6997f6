// The model instance, the input handlers and the button callbacks.
#include "brenvik.h"
#include "model/boost.h"
#include "model/density.h"
#include "window.h"

#include <FL/Fl.H>

#include <cstdlib>
#include <iostream>
#include <sstream>

brenvik my;

std::string d2s(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

namespace {

// Writes the handler's two trace lines and converts the field's text as it stands.
double traceAndRead(const char* traceName, Fl_Input* w) {
    std::cout << traceName << std::endl;
    std::cout << "input was : " << w->value() << std::endl;
    return std::atof(w->value());
}

// Setting a text through value() runs no callback, so companions never cascade.
// The text is shown from its first character. In the field that has the keyboard
// focus (Tab or Enter may just have moved there) the whole text is selected, as Tab
// leaves it, so that the next key replaces it.
void show(Fl_Input* field, double x) {
    field->value(d2s(x).c_str());
    if (Fl::focus() == field)
        field->position(0, field->size());
    else
        field->position(0);
}

} // namespace

void setCubicInches(Fl_Input* w, void*) {
    my.vol.setCi(traceAndRead("setCubicInches()", w));
    show(GUI_cc, my.vol.cc);
    show(GUI_cf, my.vol.cf);
}

void setCc(Fl_Input* w, void*) {
    my.vol.setCc(traceAndRead("setCc()", w));
    show(GUI_cubicinches, my.vol.ci);
    show(GUI_cf, my.vol.cf);
}

void setCf(Fl_Input* w, void*) {
    my.vol.setCf(traceAndRead("setCf()", w));
    show(GUI_cc, my.vol.cc);
    show(GUI_cubicinches, my.vol.ci);
}

void setRpm(Fl_Input* w, void*) {
    my.rpm = traceAndRead("setRpm()", w);
}

void setVolEff(Fl_Input* w, void*) {
    my.volEff = traceAndRead("setVolEff()", w);
}

void setPsi(Fl_Input* w, void*) {
    setBoostPsi(my, traceAndRead("setPsi()", w));
    show(GUI_Bar, my.pres.bar);
    show(GUI_PresRatio, my.presRatio);
}

void setBar(Fl_Input* w, void*) {
    setBoostBar(my, traceAndRead("setBar()", w));
    show(GUI_Psi, my.pres.psia);
    show(GUI_PresRatio, my.presRatio);
}

void setPresRatio(Fl_Input* w, void*) {
    double v = traceAndRead("setPresRatio()", w);
    setBoostRatio(my, v);
    show(GUI_Psi, psiFromRatio(v));
    show(GUI_Bar, barFromRatio(my.presRatio));
}

void setAirTempF(Fl_Input* w, void*) {
    my.temp_air.setF(traceAndRead("setAirTempF()", w));
    show(GUI_AirTempC, my.temp_air.c);
}

void setAirTempC(Fl_Input* w, void*) {
    my.temp_air.setC(traceAndRead("setAirTempC()", w));
    show(GUI_AirTempF, my.temp_air.f);
}

void setTurboEff(Fl_Input* w, void*) {
    my.turbo_eff = traceAndRead("setTurboEff()", w);
}

void setInterEff(Fl_Input* w, void*) {
    my.inter_eff = traceAndRead("setInterEff()", w);
}

void setPresDropPsi(Fl_Input* w, void*) {
    my.pres_drop.setPsia(traceAndRead("setPresDropPsi()", w));
    show(GUI_PresDropBar, my.pres_drop.bar);
}

void setPresDropBar(Fl_Input* w, void*) {
    my.pres_drop.setBar(traceAndRead("setPresDropBar()", w));
    show(GUI_PresDropPsi, my.pres_drop.psia);
}

void onCompute(Fl_Button*, void*) {
    std::cout << "onCompute()" << std::endl;
    my.computeAll();
    show(GUI_cc, my.vol.cc);
    show(GUI_cubicinches, my.vol.ci);
    show(GUI_cf, my.vol.cf);
    show(GUI_Cfm, my.cfm);
    show(GUI_AirTempF, my.temp_air.f);
    show(GUI_AdiaTempF, my.temp_adiabatic.f);
    show(GUI_AdiaTempC, my.temp_adiabatic.c);
    show(GUI_BInterF, my.temp_before_intercooler.f);
    show(GUI_BInterC, my.temp_before_intercooler.c);
    show(GUI_TempDropF, my.temp_drop.f);
    show(GUI_TempDropC, my.temp_drop.c);
    show(GUI_AInterF, my.temp_after_intercooler.f);
    show(GUI_AInterC, my.temp_after_intercooler.c);
    show(GUI_AIDensity, my.density_after_intercooler);
    show(GUI_CFMwithoutInter, my.cfmTurbo);
    show(GUI_CFMwithInter, my.cfmInter);
    show(GUI_CFMatmospheric, my.cfmEff);
    show(GUI_FDensity, finalDensity(my));
}

void onExit(Fl_Button*, void*) {
    std::cout << "onExit()" << std::endl;
    std::cout << "Bye !" << std::endl;
    std::exit(0);
}
