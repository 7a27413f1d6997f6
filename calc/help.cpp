// brenvik-sweep's help texts.
#include "help.h"

#include "options.h"

namespace {

// The help beside an option has 80 - 33 = 47 characters a line.
const size_t helpWidth = 80, optionColumn = 33;

// usageText uses the number of an option's group as the index, so the titles must stand in the
// order of the groups, one for each.
const char* const groupTitles[] = {
    "Engine (each quantity once, in one of its units):",
    "Boost, gauge above the ambient pressure (one of the first five):",
    "Air, compressor and intercooler:",
    "Power:",
    "Turbine (needs the air-fuel ratio):",
    "Compressor maps:",
    "Engine logs, measured points on the map:",
    "Output:",
};

// The option's help, with its range, wrapped beside its name.
std::string optionLines(const OptionEntry& s) {
    // An option that takes no value has an empty valueName and gets no blank behind its name.
    std::string head = std::string("  ") + s.name + (*s.valueName ? " " : "") + s.valueName;
    std::string help = s.help;
    const std::string range = rangeText(s);
    if (!range.empty())
        help += "; " + range;
    std::string out = head;
    std::string line;
    size_t column = head.size();
    // Writes the collected words as one line. The first time, a head of 20 characters is padded
    // with 13 blanks, while one of 33 or more sends the help to the next line. Setting column to
    // helpWidth makes every further line start with a line break and 33 blanks.
    auto flush = [&]() {
        if (column >= optionColumn)
            out += "\n" + std::string(optionColumn, ' ');
        else
            out += std::string(optionColumn - column, ' ');
        out += line;
        column = helpWidth;
        line.clear();
    };
    size_t start = 0;
    while (start < help.size()) {
        size_t end = help.find(' ', start);
        if (end == std::string::npos)
            end = help.size();
        const std::string word = help.substr(start, end - start);
        // The test for an empty line lets a word of more than 47 characters run past the edge on a
        // line of its own, without a blank line before it.
        if (!line.empty() && optionColumn + line.size() + 1 + word.size() > helpWidth)
            flush();
        line += (line.empty() ? "" : " ") + word;
        // After the last word end is help.size(), so start passes it and the loop ends.
        start = end + 1;
    }
    // The loop writes a line only when the next word does not fit, so the last line is still
    // waiting here.
    flush();
    return out + "\n";
}

// "(--cc|--ci|--cf) X" for each kind of value a quantity's options take.
std::string quantityUsage(Quantity quantity) {
    std::string out;
    // The order here is the order in the usage line. An option of another kind would not show up
    // in it.
    for (ValueKind kind : {ValueKind::number, ValueKind::curve, ValueKind::speeds}) {
        std::string names;
        const char* value = "";
        int count = 0;
        for (Option o : optionsOf(quantity))
            if (optionEntry(o).kind == kind) {
                names += (count++ ? "|" : "") + std::string(optionName(o));
                // Each option overwrites the value name, so the last one speaks for all of its
                // kind. Options of one quantity and kind should therefore share it.
                value = optionEntry(o).valueName;
            }
        // A single option stands without parentheses, and the kinds are joined by a bar, as in
        // "(--a|--b) X | --c Y".
        if (count)
            out +=
                (out.empty() ? "" : " | ") + (count > 1 ? "(" + names + ")" : names) + " " + value;
    }
    return out;
}

} // namespace

// Names the required quantities only. The opening takes 20 characters, so a first part of up to 59
// still fits in 80; a part that does not fit moves to the next line whole.
std::string shortUsageText() {
    std::string out = "Usage: brenvik-sweep";
    size_t column = out.size();
    for (const QuantityEntry& q : quantityTable()) {
        if (!q.required)
            continue;
        const std::string part = quantityUsage(q.quantity);
        if (column + 1 + part.size() > helpWidth) {
            out += "\n        ";
            // Counts the blanks just written. The one in front of the part is added below, with
            // the part itself.
            column = 8;
        }
        out += " " + part;
        column += 1 + part.size();
    }
    return out + " [options]\nTry 'brenvik-sweep " + optionName(Option::help) +
           "' for every option and examples.\n";
}

// BRENVIK_VERSION is joined to a std::string, so it has to be text and not a bare number.
std::string versionText(const std::string& program) {
    return program + " " + BRENVIK_VERSION + "\n";
}

std::string usageText(const std::string& program) {
    std::string out = "Usage: " + program + R"( OPTIONS

Runs Brenvik's charge-air calculation over a range of engine speeds and prints
one row per speed: boost, pressure ratio, compressor and intercooler outlet
temperatures, the air mass flow and the compressor's corrected flow for a
compressor map, and the power the air supports.

A CURVE is one number, the same at every speed, or points RPM:VALUE with rising
speeds, e.g. 2000:85,4500:98,7000:92: straight between the points and flat
outside them. A bar is 100 kPa (14.5037738 psi) in every option here; only the
calculator window's Bar field keeps its own 14.7 psi.

)";
    // No group has this number, so the first option always brings a title with it.
    int group = -1;
    for (const OptionEntry& s : optionTable()) {
        // A title is printed whenever the group differs from the previous option's. The option
        // table must keep a group's options together, or its title appears twice.
        if (int(s.group) != group) {
            group = int(s.group);
            // Group 0 needs no line break in front, because the opening text already ends with a
            // blank line.
            out += std::string(group ? "\n" : "") + groupTitles[group] + "\n";
        }
        out += optionLines(s);
    }
    // This part is written by hand and does not follow the option table: an option, column or
    // number of decimals that changes elsewhere has to be changed here too.
    return out + R"(
The table shows fixed decimals (boost 0.1 psi, pressure ratio 0.01, VE 0.1 %,
temperatures 1 F, flows 0.01 lb/min, power 1 hp, surge margin and efficiency
0.1 %, shaft speed to the 100 rpm); CSV and JSON keep every digit.

Columns of the full table, CSV and JSON, each named with its unit: rpm; the
window's values in the order Compute shows them (displacement_cc ... f_density);
then
  mass_flow_lb_min, mass_flow_kg_min   per compressor: W = cfm_eff x manifold
      psia x 144 / (53.35 x T_after_intercooler[R]), divided among the turbos
  corrected_flow_lb_min   W x sqrt(T[R] / 545) / (inlet psia / 13.95)
  ve_pct, turbo_eff_pct, inter_eff_pct, boost_psi, boost_bar, pressure_ratio,
  ambient_psia, inlet_psia, outlet_psia, manifold_psia,
  engine_mass_flow_lb_min (all compressors), power_hp and power_kw (with the
  air-fuel ratio and BSFC), target (reached, unreachable or no boost needed);
  with maps: map, map_zone (ok, surge, choke, overspeed, off-map),
  surge_margin_pct, map_eff_pct (empty outside every island), turbo_speed_rpm,
  map_note.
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
status 2 and no output; so does a file that cannot be written, which is removed.
)";
}
