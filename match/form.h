// brenvik-match's inputs as the user types them, and the brenvik-sweep command line
// they stand for: the window computes through the sweep's own options, so its numbers,
// its messages and its files are the sweep's.
#ifndef BRENVIK_MATCH_FORM_H
#define BRENVIK_MATCH_FORM_H

#include <string>
#include <utility>
#include <vector>

struct CurvePoint {
    std::string rpm; // empty in a single point: the same value at every speed
    std::string value;
};

struct MatchForm {
    std::string displacementOption = "--cc"; // --cc, --ci or --cf
    std::string displacement;
    std::string rpmFrom, rpmTo, rpmStep;
    std::vector<CurvePoint> ve;
    std::string boostOption = "--psi"; // --psi, --bar or --ratio
    std::vector<CurvePoint> boost;
    std::string targetHp;                       // instead of the boost when given
    std::string temperatureOption = "--temp-c"; // --temp-c or --temp-f
    std::string temperature;
    std::string ambientOption = "--altitude-ft"; // or --altitude-m, --baro-psi, ...
    std::string ambient;                         // empty: 14.7 psi
    std::string inletLossPsi;
    bool turboEffFromMap = false;
    std::string turboEff;
    std::string interEff;
    std::string dropPsi;
    std::string turbos;
    std::string afr, bsfc;
    std::vector<std::string> maps;
    std::vector<std::string> extra; // other options, passed on as they came
};

// The sweep's arguments for the form, without the program name.
std::vector<std::string> sweepArguments(const MatchForm& form);

// The form a sweep command line fills; what it does not know goes to `extra`.
MatchForm formFromArguments(const std::vector<std::string>& args);

// The arguments as one line a shell takes back, after "brenvik-sweep".
std::string commandLine(const std::vector<std::string>& args);

// The curve's text for --ve and the boost options: "X" or "RPM:X,RPM:X".
std::string curveText(const std::vector<CurvePoint>& points);

#endif
