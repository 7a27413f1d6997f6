/*
 * Converts volumes, pressures and temperatures between units and runs the charge-air chain from
 * displacement to intercooled flow. The caller fills the inputs of a brenvik record, and
 * computeAll runs the steps, each reading fields that the inputs or earlier steps left in the
 * record. A step called alone therefore works on whatever those fields hold. turbo_eff, presRatio
 * and the absolute temperatures are divisors and must not be zero.
 */
#include "model/turbo.h"

#include "model/units.h"

#include <cmath>
#include <iostream>

// Goes through cc: 100 ci gives 1638.7 cc and from that 0.05787 cf.
void volume::setCi(double x) {
    ci = x;
    cc = x * cmPerInch * cmPerInch * cmPerInch;
    cf = cc / ccPerCf;
}

void volume::setCf(double x) {
    cf = x;
    cc = x * cmPerFoot * cmPerFoot * cmPerFoot;
    ci = cc / ccPerCi;
}

void volume::setCc(double x) {
    cc = x;
    cf = x / ccPerCf;
    ci = x / ccPerCi;
}

void pressure::setBar(double x) {
    bar = x;
    psia = x * calculatorPsiPerBar;
}

void pressure::setPsia(double x) {
    psia = x;
    bar = x / calculatorPsiPerBar;
}

void temp::setF(double x) {
    f = x;
    r = x + rankineOffset;
    c = (x - fahrenheitAtZeroCelsius) * fiveNinths;
}

void temp::setR(double x) {
    r = x;
    f = x - rankineOffset;
    // Taken from f, so f has to be set first.
    c = (f - fahrenheitAtZeroCelsius) * fiveNinths;
}

void temp::setC(double x) {
    c = x;
    f = x * fahrenheitPerCelsius + fahrenheitAtZeroCelsius;
    r = f + rankineOffset;
}

void temp::setDeltaF(double x) {
    f = x;
    r = x;
    c = x * fiveNinths;
}

void brenvik::init() {
    // 1 means no pressure loss; computeAll overwrites it.
    density_drop_intercooler = 1.0;
}

void brenvik::computeAll() {
    computeCfm();
    computeCfmEff();
    computeTempAdiabatic();
    computeTempBeforeIntercooler();
    computeTempDrop();
    computeTempAfterIntercooler();
    computeDensityDropIntercooler();
    computeDensityAfterIntercooler();
    computeCfmTurbo();
    computeCfmInter();
}

// A four-stroke engine fills its displacement once every two revolutions.
void brenvik::computeCfm() {
    cfm = rpm * vol.cf * 0.5;
}

void brenvik::computeCfmEff() {
    cfmEff = volEff * cfm / 100;
}

void brenvik::computeTempAdiabatic() {
    // The power law holds for absolute temperature only, hence Rankine: 80 F is 540 R, and at
    // ratio 2 it becomes 540 × 1.2167 = 657 R, or 197 F.
    temp_adiabatic.setR(std::pow(presRatio, adiabaticExponent) * temp_air.r);
}

void brenvik::computeTempBeforeIntercooler() {
    // Dividing the ideal rise by the efficiency gives the real one: 117 F at 70 percent is 167 F,
    // so 80 F air leaves at 247 F.
    temp_before_intercooler.setF(temp_air.f + (temp_adiabatic.f - temp_air.f) / (0.01 * turbo_eff));
}

void brenvik::computeTempDrop() {
    // At 100 percent the drop equals the whole rise over temp_air.
    temp_drop.setDeltaF((temp_before_intercooler.f - temp_air.f) * inter_eff / 100);
}

void brenvik::computeTempAfterIntercooler() {
    temp_after_intercooler.setF(temp_before_intercooler.f - temp_drop.f);
}

// The loss is taken against the absolute outlet pressure, in atmospheres of 1 bar.
void brenvik::computeDensityDropIntercooler() {
    // Ratio 2 with a 0.1 bar loss keeps 1.9 / 2 = 0.95.
    density_drop_intercooler = (presRatio - pres_drop.bar) / presRatio;
}

void brenvik::computeDensityAfterIntercooler() {
    // Cooling from 707 R to 590 R at a pressure factor of 0.95 gives 1.198 × 0.95 = 1.138.
    density_after_intercooler =
        temp_before_intercooler.r / temp_after_intercooler.r * density_drop_intercooler;
}

void brenvik::computeCfmTurbo() {
    cfmTurbo = (temp_air.r / temp_before_intercooler.r) * (presRatio * cfmEff);
}

// Computed afresh rather than from cfmTurbo, so the rounding is that of one chain.
void brenvik::computeCfmInter() {
    cfmInter =
        (temp_air.r / temp_before_intercooler.r) * (presRatio * cfmEff) * density_after_intercooler;
}

void brenvik::print() {
    std::cout << "Volume : " << vol.ci << " ci " << vol.cc << " cc " << vol.cf << " cf "
              << std::endl;
    std::cout << "Rpm : " << rpm << std::endl;
    std::cout << "Cfm : " << cfm << " Cfm Eff. " << cfmEff << " Cfm Turbo. " << cfmTurbo
              << " Cfm Inter.  " << cfmInter << std::endl;
    std::cout << "Vol. eff: " << volEff << std::endl;
    std::cout << "Pressure Ratio: " << presRatio << std::endl;
    std::cout << "Temp air: " << temp_air.f << " F " << std::endl;
    std::cout << "Temp adiabatic: " << temp_adiabatic.f << " F " << std::endl;
    std::cout << "Temp before intercooler : " << temp_before_intercooler.f << " F " << std::endl;
    std::cout << "Temp drop: " << temp_drop.f << " F " << std::endl;
    std::cout << "Temp after intercooler : " << temp_after_intercooler.f << " F " << std::endl;
    std::cout << "Turbo efficiency : " << turbo_eff << " Intercooler efficiency : " << inter_eff
              << std::endl;
    std::cout << "Density after intercooler : " << density_after_intercooler << std::endl;
    std::cout << "Density drop after intercooler : " << density_drop_intercooler << std::endl;
}
