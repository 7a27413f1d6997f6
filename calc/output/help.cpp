// The help texts the option table and the column table give, for the programs' own.
#include "output/help.h"

#include "model/units.h"
#include "request/options.h"
#include "rows/limits.h"
#include "rows/row_columns.h"
#include "rows/zones.h"
#include "text_and_files/text.h"

namespace {

// Help words start after 33 columns, which leaves 80 - 33 = 47 columns for them on a line beside
// an option.
const size_t helpWidth = 80, optionColumn = 33;

// optionsHelpText indexes this by the number of an option's group, so the titles must stand in the
// order of OptionGroup's enumerators.
const char* const groupTitles[] = {
    "Engine (each quantity once, in one of its units):",
    "Boost, gauge above the ambient pressure (one of the first five):",
    "Air, compressor and intercooler:",
    "Power:",
    "Turbine (needs the air-fuel ratio):",
    "Compressor maps:",
    "Engine logs, measured points on the map:",
    "The boost in time (needs a compressor map and a turbine map):",
    "Output:",
};
// This holds while OptionGroup counts up from zero and output is its last enumerator; it catches a
// missing title, not two titles in the wrong order.
static_assert(std::size(groupTitles) == size_t(OptionGroup::output) + 1,
              "a title for every group of options");

// Words in lines that fit the help's width after an indent of `indent` columns.
std::vector<std::string> linesOf(const std::string& text, size_t indent) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 is the space before the word. With an indent of 33 and a line of 40, a word of 6
        // makes 80 and still fits, while a word of 7 starts the next line. A word wider than the
        // room after the indent is not split: it gets a line of its own and runs past the width.
        if (!line.empty() && indent + line.size() + 1 + word.size() > helpWidth) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // Steps over the space; after the last word this lands past the end of the text and stops
        // the loop.
        start = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Words filling lines of the help's width, each line indented.
std::string wrapped(const std::string& text, size_t indent) {
    // Empty text gives no lines, so nothing is written, not even a newline.
    std::string out;
    for (const std::string& line : linesOf(text, indent))
        out += std::string(indent, ' ') + line + "\n";
    return out;
}

// The option's help, with its range, wrapped beside its name.
std::string optionLines(const OptionEntry& s) {
    // An empty value name adds no space after the option. Its first character is read through the
    // pointer, so it must not be null.
    const std::string head = std::string("  ") + s.name + (*s.valueName ? " " : "") + s.valueName;
    std::string help = s.help;
    const std::string range = rangeText(s);
    if (!range.empty())
        help += "; " + range;
    // What it needs beside it, from the table.
    for (const OptionNeed& need : s.needs)
        help += "; " + (need.word ? "\"" + std::string(need.word) + "\" " : std::string()) +
                needText(need);
    // The first line beside the name where it fits, else under it.
    std::string out = head;
    // A head of 20 columns gets 13 spaces before the help; a head of 33 or more leaves no gap, so
    // the help starts on a new line after 33 spaces.
    size_t column = head.size();
    for (const std::string& line : linesOf(help, optionColumn)) {
        out += column >= optionColumn ? "\n" + std::string(optionColumn, ' ')
                                      : std::string(optionColumn - column, ' ');
        out += line;
        // Any value from optionColumn up would do: it sends the lines after the first to the
        // branch that breaks and indents.
        column = helpWidth;
    }
    return out + "\n";
}

// "(--cc|--ci|--cf) X" for each kind of value a quantity's options take.
std::string quantityUsage(Quantity quantity) {
    // Names of one kind share the value word after them, hence the parentheses around several.
    // That word is taken from the last option of the kind, so the options of one kind need the
    // same value name.
    std::string out;
    for (ValueKind kind : {ValueKind::number, ValueKind::curve, ValueKind::speeds}) {
        std::string names;
        const char* value = "";
        int count = 0;
        for (Option o : optionsOf(quantity))
            if (optionEntry(o).kind == kind) {
                names += (count++ ? "|" : "") + std::string(optionName(o));
                value = optionEntry(o).valueName;
            }
        // A kind without options adds nothing, so no stray bar appears between the kinds.
        if (count)
            out +=
                (out.empty() ? "" : " | ") + (count > 1 ? "(" + names + ")" : names) + " " + value;
    }
    return out;
}

} // namespace

std::vector<std::string> requiredOptionsUsage() {
    std::vector<std::string> parts;
    for (const QuantityEntry& q : quantityTable())
        if (q.required)
            parts.push_back(quantityUsage(q.quantity));
    return parts;
}

std::string optionsHelpText() {
    std::string out =
        R"(A CURVE is one number, the same at every speed, or points RPM:VALUE with rising
speeds, e.g. 2000:85,4500:98,7000:92: straight between the points and flat
outside them. A bar is 100 kPa ()" +
        fixedNumber(psiPerBar, 7) + R"( psi) in every option here; only the
calculator window's Bar field keeps its own )" +
        formatNumber(calculatorPsiPerBar) + R"( psi. A flag (an option without a
value) takes none: --csv=false is refused; leave a flag out to switch it off.

)";
    // No group has the number -1, so the first option prints its title. Options of one group must
    // stand together in the table: a group met again later would print its title again.
    int group = -1;
    for (const OptionEntry& s : optionTable()) {
        if (int(s.group) != group) {
            group = int(s.group);
            // The group already holds the new number here, so the blank line is left out before
            // group 0 alone.
            out += std::string(group ? "\n" : "") + groupTitles[group] + "\n";
        }
        out += optionLines(s);
    }
    return out;
}

std::string outputHelpText() {
    // The column names a group of rows has, from the column table.
    auto columnsOf = [](ColumnGroup group) {
        std::string names;
        for (const RowColumn& c : rowColumns())
            if (c.group == group)
                names += (names.empty() ? "" : ", ") + std::string(c.name);
        return names;
    };
    std::string zones;
    for (const ZoneEntry<MapZone>& zone : compressorZones())
        zones += (zones.empty() ? "" : ", ") + std::string(zone.name);
    std::string turbineZoneNames;
    for (const ZoneEntry<TurbineZone>& zone : turbineZones())
        turbineZoneNames += (turbineZoneNames.empty() ? "" : ", ") + std::string(zone.name);
    // The text promises the columns' order, so the groups below must be listed in the order the
    // column table has them.
    return R"(The table shows fixed decimals (boost 0.1 psi, pressure ratio 0.01, VE 0.1 %,
temperatures 1 F, flows 0.01 lb/min, power 1 hp, surge margin and efficiency
0.1 %, shaft speed to the 100 rpm); CSV and JSON keep every digit.

Columns of the full table, CSV and JSON, each named with its unit, in this order:
)" + wrapped(columnsOf(ColumnGroup::air), 2) +
           "with the air-fuel ratio and BSFC:\n" + wrapped(columnsOf(ColumnGroup::power), 2) +
           wrapped("with a power target (" + namesOf(targetOutcomes()) + ", or " + limitedWord +
                       " where a limit stands in the way):",
                   0) +
           wrapped(columnsOf(ColumnGroup::target), 2) + "with maps (zones " + zones + "):\n" +
           wrapped(columnsOf(ColumnGroup::map), 2) + "with a turbine (zones " + turbineZoneNames +
           "):\n" + wrapped(columnsOf(ColumnGroup::turbine), 2) +
           wrapped("with maps or a turbine (what stops the asked boost: " + namesOf(limits()) +
                       "):",
                   0) +
           wrapped(columnsOf(ColumnGroup::limit), 2) + "with a variable-vane turbine table:\n" +
           wrapped(columnsOf(ColumnGroup::vane), 2) +
           wrapped("The mass flow per compressor is W = cfm_eff x manifold psia x " +
                       formatNumber(squareInchesPerSquareFoot) + " / (" +
                       formatNumber(airGasConstant) +
                       " x T_after_intercooler[R]), divided among the turbos; the corrected "
                       "flow is W x sqrt(T[R] / " +
                       formatNumber(referenceRankine) + ") / (inlet psia / " +
                       formatNumber(referencePsia) + ").",
                   0) +
           R"(With several maps the table shows each map's rows, then a ranking: the share of
speeds in the ok zone, the smallest surge margin, the average efficiency and the
highest compressor outlet temperature, best first.
)";
}
