#!/usr/bin/env python3
"""Independent figures for the model's tests: the charge-air model restated from its
documented formulas in Python's doubles, in the documented order of operations (not
from the program's code). Run to print them; figures_check.py compares them with
what the tests expect."""
import math

CM_PER_INCH, CM_PER_FOOT = 2.54, 30.48
CC_PER_CF = 28316.846592


def setF(f):
    return dict(f=f, r=f + 460, c=(f - 32) * (5.0 / 9.0))


def setR(r):
    f = r - 460
    return dict(f=f, r=r, c=(f - 32) * (5.0 / 9.0))


def setC(c):
    f = c * 1.8 + 32
    return dict(f=f, r=f + 460, c=c)


def cf_of_ci(ci):
    cc = ci * CM_PER_INCH * CM_PER_INCH * CM_PER_INCH
    return cc / CC_PER_CF


def model(cf, rpm, ve, pr, air, turbo, inter, drop_bar):
    """The ten steps; returns every result by name."""
    out = {}
    out["cfm"] = rpm * cf * 0.5
    out["cfmEff"] = ve * out["cfm"] / 100
    ad = setR(math.pow(pr, 0.283) * air["r"])
    before = setF(air["f"] + (ad["f"] - air["f"]) / (0.01 * turbo))
    drop_f = (before["f"] - air["f"]) * inter / 100
    drop = dict(f=drop_f, r=drop_f, c=drop_f * (5.0 / 9.0))
    after = setF(before["f"] - drop["f"])
    density_drop = (pr - drop_bar) / pr
    density_after = before["r"] / after["r"] * density_drop
    out["cfmTurbo"] = (air["r"] / before["r"]) * (pr * out["cfmEff"])
    out["cfmInter"] = (air["r"] / before["r"]) * (pr * out["cfmEff"]) * density_after
    for name, t in [("adiabatic", ad), ("before", before), ("drop", drop), ("after", after)]:
        for unit in "frc":
            out[name + "." + unit] = t[unit]
    out["density_drop"] = density_drop
    out["density_after"] = density_after
    out["final_density"] = pr * (air["r"] / after["r"]) * density_drop
    return out


def worked_example():
    """122 ci at 6000 rpm, 85 %, ratio 2, 77 F, 70 % and 60 %, 0.1 bar lost."""
    return model(cf_of_ci(122), 6000, 85, 2, setF(77), 70, 60, 0.1)


def window_example():
    """The window's example: 2000 cc at 6000 rpm, 90 %, 1 bar (ratio 2), 25 C, 70 % and
    70 %, 0.1 bar lost; the eighteen texts Compute shows, six significant digits."""
    cc = 2000
    air = setC(25)
    m = model(cc / CC_PER_CF, 6000, 90, 2, air, 70, 70, 0.1)
    values = [cc, cc / (CM_PER_INCH ** 3), cc / CC_PER_CF, m["cfm"], air["f"],
              m["adiabatic.f"], m["adiabatic.c"], m["before.f"], m["before.c"], m["drop.f"],
              m["drop.c"], m["after.f"], m["after.c"], m["density_after"], m["cfmTurbo"],
              m["cfmInter"], m["cfmEff"], m["final_density"]]
    return ["%g" % v for v in values]


if __name__ == "__main__":
    for name, value in worked_example().items():
        print(name, repr(value))
    print("window example", window_example())
