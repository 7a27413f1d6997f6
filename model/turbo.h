// Unit records and the charge-air model of a turbocharged four-stroke engine.
// Plain records: public double fields, no constructors, zero-filled in static storage.
#ifndef BRENVIK_MODEL_TURBO_H
#define BRENVIK_MODEL_TURBO_H

// Engine displacement in three units; every setter derives the other two.
class volume {
  public:
    double ci; // cubic inches
    double cf; // cubic feet
    double cc; // cubic centimetres

    void setCi(double x);
    void setCf(double x);
    void setCc(double x);
};

// A pressure in bar and psi; psia is always 14.7 times bar, with no offset.
class pressure {
  public:
    double bar;
    double psia;

    void setBar(double x);
    void setPsia(double x);
};

// A temperature in Fahrenheit, Rankine and Celsius.
class temp {
  public:
    double f;
    double r;
    double c;

    void setF(double x);
    void setR(double x);
    void setC(double x);
    // A temperature difference in Fahrenheit degrees: converted without offsets.
    void setDeltaF(double x);
};

// The charge-air model: nine inputs, ten results, the steps that compute them.
class brenvik {
  public:
    volume vol;
    double rpm;
    double cfm;
    double cfmEff;
    double cfmTurbo;
    double cfmInter;
    double volEff; // percent
    double presRatio;
    pressure pres;
    temp temp_air;
    temp temp_adiabatic;
    temp temp_before_intercooler;
    temp temp_drop;
    temp temp_after_intercooler;
    double turbo_eff; // percent
    double inter_eff; // percent
    double density_after_intercooler;
    double density_drop_intercooler;
    pressure pres_drop;

    void init();
    void computeAll();
    void computeCfm();
    void computeCfmEff();
    void computeTempAdiabatic();
    void computeTempBeforeIntercooler();
    void computeTempDrop();
    void computeTempAfterIntercooler();
    void computeDensityDropIntercooler();
    void computeDensityAfterIntercooler();
    void computeCfmTurbo();
    void computeCfmInter();
    void print();
};

#endif
