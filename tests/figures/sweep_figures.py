#!/usr/bin/env python3
"""Independent figures for charge_air_test.cpp: the charge-air chain restated from
the documented formulas (not from the program's code). Run to print them."""
import math


def chain(cc, rpm, ve, pa, loss, boost_psi, ta_c, teff, ieff, drop_psi, n=1):
    cf = cc / 28316.846592
    cfm_eff = ve * (rpm * cf * 0.5) / 100
    p1, p2 = pa - loss, pa + boost_psi
    pr = p2 / p1
    ta_f = ta_c * 1.8 + 32
    ta_r = ta_f + 460
    tad_f = pr ** 0.283 * ta_r - 460
    tb_f = ta_f + (tad_f - ta_f) / (0.01 * teff)
    tai_f = tb_f - (tb_f - ta_f) * ieff / 100
    w = cfm_eff * (p2 - drop_psi) * 144 / (53.35 * (tai_f + 460))
    corr = (w / n) * math.sqrt(ta_r / 545) / (p1 / 13.95)
    return dict(pr=pr, w=w, corr=corr, tb_f=tb_f, tai_f=tai_f, p1=p1, p2=p2)


if __name__ == "__main__":
    pa5000 = 14.7 * (1 - 6.87535e-6 * 5000) ** 5.25588
    print("pressure at 5000 ft", repr(pa5000))
    print("5000 ft", chain(2000, 6000, 90, pa5000, 0, 10, 25, 70, 70, 1.0))
    print("sea level", chain(2000, 6000, 90, 14.7, 0, 10, 25, 70, 70, 1.0))
    print("inlet loss 0.5", chain(2000, 6000, 90, 14.7, 0.5, 10, 25, 70, 70, 1.0))
    print("no intercooler", chain(2000, 6000, 90, 14.7, 0, 10, 25, 70, 0, 0))
