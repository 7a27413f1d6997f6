// Unit records and the charge-air model: exact doubles where the order of
// operations is fixed, reference values computed independently in double
// arithmetic by the same formulas.
#include "model/density.h"
#include "model/turbo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Drives the volume, pressure and temperature records through their setters, then the whole
// charge-air calculation through a zero-filled model, and compares the results with stored
// numbers. Setters come first because the model reads units they derive, such as cubic feet and
// Rankine. Each model test starts from a fresh copy, changes a field or two, runs computeAll and
// then reads results, so tests share no state. Limiting, infinite and NaN inputs are checked as
// defined outcomes, and the last tests compare the printed text character by character.
const double inf = std::numeric_limits<double>::infinity();

// A model in the state the program starts in: zero-filled, then init().
brenvik startModel() {
    // The braces zero each field before the copy. init() sets just the density drop factor, so
    // without this the other fields would have no dependable value.
    static const brenvik zero{};
    brenvik m = zero;
    m.init();
    return m;
}

// The worked example: 122 ci at 6000 rpm, 85 %, ratio 2 (1 bar), 77 F,
// compressor 70 %, intercooler 60 %, 0.1 bar lost in the intercooler.
brenvik example() {
    brenvik m = startModel();
    m.vol.setCi(122);
    m.rpm = 6000;
    m.volEff = 85;
    m.presRatio = 2;
    m.pres.setBar(1);
    m.temp_air.setF(77);
    m.turbo_eff = 70;
    m.inter_eff = 60;
    m.pres_drop.setBar(0.1);
    return m;
}

// Rounds to three significant digits by printing and reading back: 89.6555 becomes "89.7", then
// 89.7. The reread value is the same double as the literal 89.7, so callers can compare with exact
// equality.
double sig3(double x) {
    std::ostringstream os;
    os.precision(3);
    os << x;
    return std::stod(os.str());
}

} // namespace

TEST(Volume, SettersDeriveWithAThirtyPointFourEightCentimetreFoot) {
    volume v{};
    v.setCf(1);
    EXPECT_EQ(v.cc, 28316.846592);
    // One step of a double above 1728. The exact check pins that cubic inches come from the
    // already rounded cc; multiplying cubic feet by 1728 would give 1728 itself.
    EXPECT_EQ(v.ci, 1728.0000000000002); // 28316.846592 / 16.387064, rounded
    EXPECT_NEAR(v.ci, 1728, 1e-12);

    v.setCi(1);
    EXPECT_EQ(v.cc, 16.387064);
    EXPECT_EQ(v.cf, 0.0005787037037037037);

    v.setCi(1728);
    EXPECT_NEAR(v.cf, 1, 1e-15);

    v.setCc(16.387064);
    EXPECT_EQ(v.ci, 1);
    v.setCc(28316.846592);
    EXPECT_EQ(v.cf, 1);
    EXPECT_EQ(v.cc, 28316.846592);

    v.setCc(2000);
    EXPECT_EQ(v.ci, 122.04748818946457);
    EXPECT_EQ(v.cf, 0.07062933344297717);
}

TEST(Volume, SettersAgreeWithEachOther) {
    // Each size goes from ci to cc in one record and back to ci in another, then again by way of
    // cf. Every conversion may round, so the check allows the few last-place steps of
    // EXPECT_DOUBLE_EQ.
    for (double x : {1.0, 122.0, 350.0, 0.001, 1e9}) {
        volume a{}, b{};
        a.setCi(x);
        b.setCc(a.cc);
        EXPECT_DOUBLE_EQ(b.ci, x);
        b.setCf(a.cf);
        EXPECT_DOUBLE_EQ(b.ci, x);
    }
}

// The psia field is a plain multiple of bar: 0 bar gives 0, not atmospheric pressure. That lets
// one record hold a boost or a loss, as the worked example does with 1 bar and 0.1 bar.
TEST(Pressure, FourteenPointSevenPsiPerBarWithNoOffset) {
    struct Case {
        bool fromBar;
        double in, bar, psia;
    } cases[] = {
        {true, 1, 1, 14.7},     {false, 14.7, 1, 14.7}, {false, 29.4, 2, 29.4},
        {true, 0.1, 0.1, 1.47}, {true, -1, -1, -14.7},  {true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        pressure p{};
        if (c.fromBar)
            p.setBar(c.in);
        else
            p.setPsia(c.in);
        EXPECT_EQ(p.bar, c.bar) << c.in;
        EXPECT_NEAR(p.psia, c.psia, 1e-14) << c.in;
    }
}

// Expected Celsius values that are not whole are written as a product with (5.0 / 9), because
// multiplying by that rounded constant can differ in the last bit from multiplying by 5 and
// dividing by 9. The comparisons below are exact.
TEST(Temp, SettersConvertWithOffset460AndOneFiveNinthsConstant) {
    struct Case {
        char setter;
        double in, f, r, c;
    } cases[] = {
        {'F', 32, 32, 492, 0},
        {'F', 212, 212, 672, 100},
        {'F', -40, -40, 420, -40},
        {'F', 0, 0, 460, -32 * (5.0 / 9)},
        {'F', 77, 77, 537, 25},
        {'C', 25, 77, 537, 25},
        {'C', 0, 32, 492, 0},
        {'C', -40, -40, 420, -40},
        {'C', 20, 68, 528, 20},
        {'R', 0, -460, 0, -492 * (5.0 / 9)},
        {'R', 460, 0, 460, -32 * (5.0 / 9)},
        {'F', -1000, -1000, -540, -1032 * (5.0 / 9)}, // below absolute zero: no clamp
    };
    for (const Case& c : cases) {
        temp t{};
        if (c.setter == 'F')
            t.setF(c.in);
        else if (c.setter == 'C')
            t.setC(c.in);
        else
            t.setR(c.in);
        EXPECT_EQ(t.f, c.f) << c.setter << c.in;
        EXPECT_EQ(t.r, c.r) << c.setter << c.in;
        EXPECT_EQ(t.c, c.c) << c.setter << c.in;
    }
}

// A difference of 18 F is 18 R and 10 C. Converted as a temperature, 18 F would instead become 478
// R and about -7.8 C.
TEST(Temp, DifferenceHasNoOffsets) {
    temp t{};
    t.setDeltaF(0);
    EXPECT_EQ(t.f, 0);
    EXPECT_EQ(t.r, 0);
    EXPECT_EQ(t.c, 0);
    t.setDeltaF(18);
    EXPECT_EQ(t.r, 18);
    EXPECT_EQ(t.c, 10);
    t.setDeltaF(-9);
    EXPECT_EQ(t.c, -5);
}

TEST(UnitRecords, NonFiniteValuesFlowThrough) {
    temp t{};
    t.setF(std::nan(""));
    EXPECT_TRUE(std::isnan(t.r) && std::isnan(t.c));
    t.setC(-inf);
    EXPECT_EQ(t.f, -inf);
    EXPECT_EQ(t.r, -inf);
    volume v{};
    v.setCf(inf);
    EXPECT_EQ(v.cc, inf);
    EXPECT_EQ(v.ci, inf);
    pressure p{};
    p.setPsia(-inf);
    EXPECT_EQ(p.bar, -inf);
}

TEST(Brenvik, InitSetsOnlyTheDensityDropFactor) {
    brenvik m = startModel();
    EXPECT_EQ(m.density_drop_intercooler, 1.0);
    EXPECT_EQ(m.presRatio, 0);
    // Zero Rankine beside zero Fahrenheit is a state setF cannot produce, since setF(0) gives 460
    // R. It shows that init() does not run the setters.
    EXPECT_EQ(m.temp_air.r, 0);
    EXPECT_EQ(m.vol.cf, 0);
}

TEST(Brenvik, WorkedExampleGivesTheExactDoubles) {
    brenvik m = example();
    m.computeAll();
    EXPECT_EQ(m.cfm, 211.80555555555554);
    EXPECT_EQ(m.cfmEff, 180.03472222222223);
    // Ambient air is 77 + 460 = 537 R; ratio 2 raises it by a factor of about 1.2167 to 653.38 R,
    // which is 193.38 F.
    EXPECT_EQ(m.temp_adiabatic.f, 193.37990658649437);
    EXPECT_EQ(m.temp_adiabatic.r, 653.3799065864944);
    EXPECT_EQ(m.temp_adiabatic.c, 89.65550365916354);
    // The ideal rise of 116.38 F divided by 0.70 is 166.257 F, added to the ambient 77 F.
    EXPECT_EQ(m.temp_before_intercooler.f, 243.25700940927766);
    EXPECT_EQ(m.temp_before_intercooler.r, 703.2570094092777);
    EXPECT_EQ(m.temp_before_intercooler.c, 117.36500522737649);
    // The intercooler removes 60 % of the 166.257 F rise. As a difference it has the same figure
    // in Fahrenheit and Rankine.
    EXPECT_EQ(m.temp_drop.f, 99.7542056455666);
    EXPECT_EQ(m.temp_drop.r, 99.7542056455666);
    EXPECT_EQ(m.temp_drop.c, 55.41900313642589);
    EXPECT_EQ(m.temp_after_intercooler.f, 143.50280376371106);
    EXPECT_EQ(m.temp_after_intercooler.r, 603.5028037637111);
    EXPECT_EQ(m.temp_after_intercooler.c, 61.94600209095059);
    // The loss is taken relative to the pressure ratio: 1 - 0.1 / 2.
    EXPECT_EQ(m.density_drop_intercooler, 0.95);
    // Cooling gain times loss factor: 703.257 / 603.503 * 0.95. Rankine is needed here, as density
    // follows absolute temperature.
    EXPECT_EQ(m.density_after_intercooler, 1.107027431806915);
    // 180.035 * 2 * 537 / 703.257; the next flow is this one times the density figure 1.10703.
    EXPECT_EQ(m.cfmTurbo, 274.94541693808793);
    EXPECT_EQ(m.cfmInter, 304.372118800053);
}

// The charge after the intercooler against the ambient air: the pressure ratio, the
// temperature ratio and the loss factor, in that order (figures from Python).
TEST(FinalDensity, IsTheChargeDensityRelativeToAmbientAir) {
    brenvik m = example();
    m.computeAll();
    // 2 * (537 / 603.503) * 0.95.
    EXPECT_EQ(finalDensity(m), 1.6906300909241128);
    // What a user checks: the intercooled flow over the flow after volumetric efficiency.
    EXPECT_NEAR(finalDensity(m), m.cfmInter / m.cfmEff, 1e-15);
    // Hotter than ambient, so below the pressure ratio.
    EXPECT_LT(finalDensity(m), m.presRatio);

    // With everything zero the temperature after the intercooler is NaN, and the density carries
    // it on.
    brenvik start{};
    start.init();
    start.computeAll();
    EXPECT_TRUE(std::isnan(finalDensity(start)));
}

TEST(Brenvik, WorkedExampleToThreeSignificantDigits) {
    brenvik m = example();
    m.computeAll();
    struct Row {
        const char* name;
        double value, expected;
    } rows[] = {
        {"cfm", m.cfm, 212},
        {"cfmEff", m.cfmEff, 180},
        {"adiabatic F", m.temp_adiabatic.f, 193},
        {"adiabatic R", m.temp_adiabatic.r, 653},
        {"adiabatic C", m.temp_adiabatic.c, 89.7},
        {"before F", m.temp_before_intercooler.f, 243},
        {"before R", m.temp_before_intercooler.r, 703},
        {"before C", m.temp_before_intercooler.c, 117},
        {"drop F", m.temp_drop.f, 99.8},
        {"drop R", m.temp_drop.r, 99.8},
        {"drop C", m.temp_drop.c, 55.4},
        {"after F", m.temp_after_intercooler.f, 144},
        {"after R", m.temp_after_intercooler.r, 604},
        {"after C", m.temp_after_intercooler.c, 61.9},
        {"density drop", m.density_drop_intercooler, 0.95},
        {"density after", m.density_after_intercooler, 1.11},
        {"cfmTurbo", m.cfmTurbo, 275},
        {"cfmInter", m.cfmInter, 304},
    };
    for (const Row& r : rows)
        EXPECT_EQ(sig3(r.value), r.expected) << r.name;
}

// Clearing pres must change nothing, because the boost is read from presRatio. A loss factor that
// divided by the boost in bar would divide by zero here.
TEST(Brenvik, BoostGivenOnlyAsRatioGivesTheSameResults) {
    brenvik withBar = example();
    brenvik ratioOnly = example();
    ratioOnly.pres = pressure{};
    withBar.computeAll();
    ratioOnly.computeAll();
    EXPECT_EQ(ratioOnly.density_drop_intercooler, withBar.density_drop_intercooler);
    EXPECT_EQ(ratioOnly.density_after_intercooler, withBar.density_after_intercooler);
    EXPECT_EQ(ratioOnly.cfmTurbo, withBar.cfmTurbo);
    EXPECT_EQ(ratioOnly.cfmInter, withBar.cfmInter);
}

TEST(Brenvik, ComputeAllRightAfterInitGivesTheStartState) {
    brenvik m = startModel();
    m.computeAll();
    EXPECT_EQ(m.cfm, 0);
    EXPECT_EQ(m.cfmEff, 0);
    EXPECT_EQ(m.temp_adiabatic.f, -460);
    EXPECT_EQ(m.temp_adiabatic.r, 0);
    EXPECT_EQ(m.temp_adiabatic.c, -492 * (5.0 / 9));
    // The ideal rise is -460 F, and dividing it by a zero efficiency gives minus infinity.
    // Multiplying that by the zero intercooler efficiency gives the NaN checked below, while the
    // loss factor is NaN from 0 / 0.
    EXPECT_EQ(m.temp_before_intercooler.f, -inf);
    EXPECT_EQ(m.temp_before_intercooler.r, -inf);
    EXPECT_EQ(m.temp_before_intercooler.c, -inf);
    for (double x : {m.temp_drop.f, m.temp_drop.r, m.temp_drop.c, m.temp_after_intercooler.f,
                     m.temp_after_intercooler.r, m.temp_after_intercooler.c,
                     m.density_drop_intercooler, m.density_after_intercooler, m.cfmInter})
        EXPECT_TRUE(std::isnan(x)) << x;
    EXPECT_EQ(m.cfmTurbo, 0);
    // Negative zero compares equal to zero, so the sign needs its own check; it comes from
    // dividing zero by the minus infinite temperature, and print shows it as "-0".
    EXPECT_TRUE(std::signbit(m.cfmTurbo));
}

TEST(Brenvik, LimitingCases) {
    brenvik noBoost = example();
    noBoost.presRatio = 1;
    noBoost.computeAll();
    // A ratio of 1 leaves the Rankine temperature unchanged, but the trip through the 460 offset
    // may round, hence the tolerance.
    EXPECT_NEAR(noBoost.temp_adiabatic.f, 77, 1e-12);
    EXPECT_NEAR(noBoost.temp_before_intercooler.f, 77, 1e-12);
    EXPECT_NEAR(noBoost.cfmTurbo, noBoost.cfmEff, 1e-12);

    brenvik noCooler = example();
    noCooler.inter_eff = 0;
    noCooler.computeAll();
    EXPECT_EQ(noCooler.temp_drop.f, 0);
    EXPECT_EQ(noCooler.temp_drop.c, 0);
    EXPECT_EQ(noCooler.temp_after_intercooler.f, noCooler.temp_before_intercooler.f);
    // With no cooling the temperature ratio is exactly 1, leaving the loss factor alone.
    EXPECT_EQ(noCooler.density_after_intercooler, noCooler.density_drop_intercooler);
    EXPECT_NEAR(noCooler.cfmInter, noCooler.cfmTurbo * noCooler.density_drop_intercooler, 1e-12);

    brenvik perfectCooler = example();
    perfectCooler.inter_eff = 100;
    perfectCooler.computeAll();
    EXPECT_NEAR(perfectCooler.temp_after_intercooler.f, 77, 1e-12);

    brenvik noLoss = example();
    noLoss.pres_drop.setBar(0);
    noLoss.computeAll();
    EXPECT_EQ(noLoss.density_drop_intercooler, 1);

    // Zero boost with a loss is an ordinary case now, not a division by zero.
    brenvik zeroBoost = example();
    zeroBoost.presRatio = 1;
    zeroBoost.pres.setBar(0);
    zeroBoost.computeAll();
    // 1 - 0.1 / 1, against 0.95 at ratio 2: the same loss weighs more at a lower ratio.
    EXPECT_EQ(zeroBoost.density_drop_intercooler, 0.9);
}

// Guards against converting the drop with the 32 degree offset, which would give about 37.6 C
// instead of 117.365 - 61.946 = 55.419 C.
TEST(Brenvik, TemperatureDropInCelsiusIsTheDifferenceOfCelsiusTemperatures) {
    brenvik m = example();
    m.computeAll();
    EXPECT_NEAR(m.temp_drop.c, m.temp_before_intercooler.c - m.temp_after_intercooler.c, 1e-12);
}

// A positive rise over zero gives plus infinity, and so does 60 % of it. Infinity minus infinity
// is then NaN, the compressor flow divides by infinity to 0, and 0 times NaN makes the last flow
// NaN.
TEST(Brenvik, ZeroCompressorEfficiencyMakesInfinitiesAndNaN) {
    brenvik m = example();
    m.turbo_eff = 0;
    m.computeAll();
    EXPECT_EQ(m.temp_before_intercooler.f, inf);
    EXPECT_EQ(m.temp_before_intercooler.c, inf);
    EXPECT_EQ(m.temp_drop.f, inf);
    EXPECT_EQ(m.temp_drop.c, inf);
    EXPECT_TRUE(std::isnan(m.temp_after_intercooler.f));
    EXPECT_TRUE(std::isnan(m.density_after_intercooler));
    EXPECT_EQ(m.cfmTurbo, 0);
    EXPECT_TRUE(std::isnan(m.cfmInter));
}

// A step does not run the others, so the caller keeps the order. 6000 rpm * 0.5 cf / 2 is 1500, as
// a four-stroke fills once in two turns; 90 % of that is 1350.
TEST(Brenvik, SingleStepReadsWhatTheFieldsHold) {
    brenvik m = startModel();
    m.rpm = 6000;
    m.vol.setCf(0.5);
    m.computeCfm();
    EXPECT_EQ(m.cfm, 1500);
    EXPECT_EQ(m.cfmEff, 0); // not run
    m.volEff = 90;
    m.computeCfmEff();
    EXPECT_EQ(m.cfmEff, 1350);
}

// What print writes after computeAll.
std::string printedAfterCompute(brenvik m) {
    m.computeAll();
    std::ostringstream captured;
    // print writes to std::cout, so its buffer is swapped for the string's while it runs.
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    m.print();
    // Must happen before captured is destroyed on return, or std::cout would keep a pointer to a
    // dead buffer.
    std::cout.rdbuf(old);
    return captured.str();
}

TEST(Brenvik, PrintWritesThirteenLines) {
    // Numbers have the stream's default six significant digits, and the trailing and double spaces
    // count in the comparison.
    EXPECT_EQ(printedAfterCompute(example()),
              "Volume : 122 ci 1999.22 cc 0.0706019 cf \n"
              "Rpm : 6000\n"
              "Cfm : 211.806 Cfm Eff. 180.035 Cfm Turbo. 274.945 Cfm Inter.  304.372\n"
              "Vol. eff: 85\n"
              "Pressure Ratio: 2\n"
              "Temp air: 77 F \n"
              "Temp adiabatic: 193.38 F \n"
              "Temp before intercooler : 243.257 F \n"
              "Temp drop: 99.7542 F \n"
              "Temp after intercooler : 143.503 F \n"
              "Turbo efficiency : 70 Intercooler efficiency : 60\n"
              "Density after intercooler : 1.10703\n"
              "Density drop after intercooler : 0.95\n");
}

TEST(Brenvik, PrintSpellsTheStartState) {
    // The minus in "-nan" is the NaN's sign bit, which x86 sets for invalid operations such as 0 /
    // 0, so this text depends on the platform as well as on the formulas.
    EXPECT_EQ(printedAfterCompute(startModel()),
              "Volume : 0 ci 0 cc 0 cf \n"
              "Rpm : 0\n"
              "Cfm : 0 Cfm Eff. 0 Cfm Turbo. -0 Cfm Inter.  -nan\n"
              "Vol. eff: 0\n"
              "Pressure Ratio: 0\n"
              "Temp air: 0 F \n"
              "Temp adiabatic: -460 F \n"
              "Temp before intercooler : -inf F \n"
              "Temp drop: -nan F \n"
              "Temp after intercooler : -nan F \n"
              "Turbo efficiency : 0 Intercooler efficiency : 0\n"
              "Density after intercooler : -nan\n"
              "Density drop after intercooler : -nan\n");
}
