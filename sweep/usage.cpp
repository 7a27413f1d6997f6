// brenvik-sweep's help texts.
#include "options.h"

const char* shortUsageText() {
    return R"(Usage: brenvik-sweep (--cc|--ci|--cf) X --rpm N|FROM:TO:STEP --ve CURVE
         (--psi|--bar|--ratio) CURVE | --target-hp N --afr X --bsfc Y
         (--temp-f|--temp-c) X --turbo-eff CURVE [options]
Try 'brenvik-sweep --help' for every option and examples.
)";
}

const char* usageText() {
    return R"(Usage: brenvik-sweep OPTIONS

Runs Brenvik's charge-air calculation over a range of engine speeds and prints
one row per speed: boost, pressure ratio, compressor and intercooler outlet
temperatures, the air mass flow and the compressor's corrected flow for a
compressor map, and the power the air supports.

A CURVE is one number, the same at every speed, or points RPM:VALUE with rising
speeds, e.g. 2000:85,4500:98,7000:92: straight between the points and flat
outside them.

Engine (each quantity once, in one of its units):
  --cc X | --ci X | --cf X       displacement in cc, cubic inches or cubic feet
  --rpm N | --rpm FROM:TO:STEP   engine speed, or FROM, FROM+STEP, ... up to TO
                                 (at most 10000 rows)
  --ve CURVE                     volumetric efficiency, percent (0, 200]
Boost, gauge at the compressor outlet (one of):
  --psi CURVE | --bar CURVE      boost above the ambient pressure (1 bar = 14.7 psi)
  --ratio CURVE                  compressor pressure ratio, outlet over inlet, >= 1
  --target-hp N | --target-kw N  the boost that makes this power, solved at each
                                 speed (needs --afr and --bsfc); a speed that
                                 needs more than a pressure ratio of 6 says
                                 "unreachable"
Air, compressor and intercooler:
  --temp-f X | --temp-c X        ambient air temperature
  --turbo-eff CURVE | map        compressor efficiency, percent (0, 100], or read
                                 from the map at each point (iterated with it)
  --inter-eff CURVE              intercooler efficiency, percent [0, 100];
                                 0 or left out: no intercooler
  --drop-psi X | --drop-bar X    pressure lost across the intercooler (default 0);
                                 must stay below the boost
  --baro-psi X | --baro-inhg X | --baro-kpa X
                                 ambient pressure (default 14.7 psi)
  --altitude-ft X | --altitude-m X
                                 ambient pressure of the standard atmosphere at
                                 that altitude: 14.7 x (1 - 6.87535e-6 x ft)^5.25588
  --inlet-loss-psi X | --inlet-loss-bar X
                                 air filter and piping loss before the compressor
                                 (default 0)
  --turbos N                     compressors sharing the flow evenly, 1 to 8;
                                 flows and the plot are per compressor
Power:
  --afr X --bsfc Y               air-fuel ratio and brake specific fuel consumption
                                 (lb/hp/h), both needed; petrol at full load is
                                 typically --afr 12.5 --bsfc 0.55 (turbo: 0.50-0.60)
                                 hp = mass flow x 60 / (AFR x BSFC)

Compressor maps:
  --map FILE                     a compressor map, up to 8 times (one is compared
                                 with another): CSV with the columns curve,
                                 corrected_flow_lb_min (or corrected_flow_kg_s) and
                                 pressure_ratio, one point a row; curves surge,
                                 choke, eff PERCENT (closed islands) and speed RPM;
                                 or a plot digitizer's "export all datasets" CSV
  --map-flow-unit lb_min|kg_s    flow unit of digitizer files (default lb_min)
  --map-reference "T UNIT, P UNIT"
                                 reference of corrected flow for files that state
                                 none (default "545 R, 13.95 psia"); a file states
                                 its own in a line "# reference: 298 K, 1 bar"
  --rank-csv FILE                the maps' ranking as CSV

Output:
  (default)                      a table of the tuner's columns: rpm, boost, PR,
                                 VE, compressor and intercooler outlet temperature,
                                 mass and corrected flow per compressor, power
  --all                          the table with every column
  --csv                          every column as comma-separated values
  --json                         every column, a JSON array with one object per row
  --svg FILE                     also plot pressure ratio against corrected flow,
                                 on the map when given (maps side by side)
  --png FILE                     the same picture as PNG
  --help, --version              this text; the version

Columns of --all, --csv and --json, each named with its unit: rpm; the window's
values in the order Compute shows them (displacement_cc ... f_density); then
  mass_flow_lb_min, mass_flow_kg_min   per compressor: W = cfm_eff x manifold
      psia x 144 / (53.35 x T_after_intercooler[R]), divided among the turbos
  corrected_flow_lb_min   W x sqrt(T[R] / 545) / (inlet psia / 13.95)
  ve_pct, turbo_eff_pct, inter_eff_pct, boost_psi, boost_bar, pressure_ratio,
  ambient_psia, inlet_psia, outlet_psia, manifold_psia,
  engine_mass_flow_lb_min (all compressors), power_hp and power_kw (with --afr
  and --bsfc), target (reached, unreachable or no boost needed); with maps:
  map, map_zone (ok, surge, choke, overspeed, off-map), surge_margin_pct,
  map_eff_pct (empty outside every island), turbo_speed_rpm, map_note.
With several maps the table shows each map's rows, then a ranking: the share of
speeds in the ok zone, the smallest surge margin, the average efficiency and the
highest compressor outlet temperature, best first.

Examples:
  brenvik-sweep --cc 2000 --rpm 2000:7000:500 --ve 2000:85,4500:98,7000:92 \
      --psi 2500:5,4000:18,7000:16 --temp-c 25 --turbo-eff 72 --inter-eff 70 \
      --drop-psi 1.5 --afr 12.5 --bsfc 0.55 --svg line.svg
  brenvik-sweep --cc 2000 --rpm 3000:7000:1000 --ve 95 --target-hp 300 \
      --afr 12.5 --bsfc 0.55 --temp-c 30 --turbo-eff 72 --inter-eff 75 \
      --altitude-ft 5000 --inlet-loss-psi 0.5
  brenvik-sweep --ci 350 --rpm 2000:6000:500 --ve 90 --bar 0.8 --temp-f 86 \
      --turbo-eff 70 --turbos 2 --csv
  brenvik-sweep --cc 2000 --rpm 2000:7000:500 --ve 2000:85,4500:98,7000:92 \
      --psi 2500:5,4000:18,7000:16 --temp-c 25 --inter-eff 70 --drop-psi 1.5 \
      --turbo-eff map --map examples/small-compressor.csv \
      --map examples/large-compressor.csv --svg maps.svg

Bad input gives one line on standard error naming the option and its text, exit
status 2 and no output.
)";
}
