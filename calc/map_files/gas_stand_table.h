// A map as makers' test benches export it: a table of measured points, one a row, the
// columns named in the last two comment lines (names over units, "%  NC  WC  PRC  ETAC"
// over "%  RPM  KG/S  T-T  ----") or in one plain CSV header ("RPM,WC,PRC,ETAC"), with
// the reference and the speed limit in comments.
#ifndef BRENVIK_CALC_GAS_STAND_TABLE_H
#define BRENVIK_CALC_GAS_STAND_TABLE_H

#include <string>
#include <vector>

// A table's text, not this program's CSV: a comment line starting with %, or a header
// naming a pressure or expansion ratio (PRC, PRT).
bool isGasStandTable(const std::string& text);

struct GasStandTable {
    std::vector<std::string> header, units; // upper case; units empty for a plain header
    int headerLine = 0, lastLine = 0;       // without a header, headerLine is the last line
    struct Row {
        int line;
        std::vector<std::string> cells;
    };
    std::vector<Row> rows;
    bool hasReference = false; // "P reference: 100000Pa - T reference: 298 K"
    double referenceRankine = 0, referencePsia = 0;
    double speedLimitRpm = 0; // "SpeedLimit: [KRPM]:147"; 0 when not stated
    double inertiaKgM2 = 0;   // "Polar inertia: [kg.m2]:44.3582E-06"; 0 when not stated
    std::string fault;        // "FILE:LINE: why"
};

GasStandTable readGasStandTable(const std::string& text, const std::string& name);

// One field of a table: the names a bench writes for it, upper case without "*".
struct TableField {
    std::vector<const char*> names;
    bool required;
};

// Where each field stands in the header, -1 for a field not there; false when a
// required field is missing.
bool placeFields(const GasStandTable& table, const std::vector<TableField>& fields,
                 std::vector<int>& place);

// The row's numbers at the places (NaN where a place is -1); "" or the fault.
std::string rowNumbers(const GasStandTable& table, const GasStandTable::Row& row,
                       const std::vector<int>& place, const std::string& name,
                       std::vector<double>& numbers);

// The unit row's word for a column, upper case; "" when the table has none.
std::string unitOf(const GasStandTable& table, int column);

// The flow's factor to lb/min from the unit row's word: KG/S, or LB/MIN; kg/s when
// there is none.
double flowToLbMin(const std::string& unit);

// An efficiency column is in fractions or in percent, as most of its values say (a
// value of 1 or less is a fraction); each value and its line.
struct EfficiencyValue {
    double value;
    int line;
};
struct EfficiencyScale {
    bool fraction = true;
    std::string fault; // "FILE:LINE: why" for the first value of the other scale
};
EfficiencyScale efficiencyScale(const std::vector<EfficiencyValue>& values,
                                const std::string& name);

#endif
