#include "form.h"

#include <algorithm>

namespace {

const std::vector<std::string> displacementOptions = {"--cc", "--ci", "--cf"};
const std::vector<std::string> boostOptions = {"--psi", "--bar", "--ratio"};
const std::vector<std::string> temperatureOptions = {"--temp-c", "--temp-f"};
const std::vector<std::string> ambientOptions = {"--altitude-ft", "--altitude-m", "--baro-psi",
                                                 "--baro-inhg", "--baro-kpa"};

bool among(const std::vector<std::string>& options, const std::string& option) {
    return std::find(options.begin(), options.end(), option) != options.end();
}

void add(std::vector<std::string>& args, const std::string& option, const std::string& text) {
    if (!text.empty()) {
        args.push_back(option);
        args.push_back(text);
    }
}

std::vector<CurvePoint> pointsOf(const std::string& text) {
    std::vector<CurvePoint> points;
    if (text.find(':') == std::string::npos)
        return {{"", text}};
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string point = text.substr(start, comma - start);
        const size_t colon = point.find(':');
        points.push_back(colon == std::string::npos
                             ? CurvePoint{"", point}
                             : CurvePoint{point.substr(0, colon), point.substr(colon + 1)});
        if (comma == std::string::npos)
            return points;
        start = comma + 1;
    }
}

} // namespace

std::string curveText(const std::vector<CurvePoint>& points) {
    std::vector<CurvePoint> given;
    for (const CurvePoint& p : points)
        if (!p.rpm.empty() || !p.value.empty())
            given.push_back(p);
    if (given.size() == 1 && given[0].rpm.empty())
        return given[0].value;
    std::string text;
    for (const CurvePoint& p : given)
        text += (text.empty() ? "" : ",") + p.rpm + ":" + p.value;
    return text;
}

std::vector<std::string> sweepArguments(const MatchForm& f) {
    std::vector<std::string> args;
    args.push_back(f.displacementOption);
    args.push_back(f.displacement);
    args.push_back("--rpm");
    args.push_back(f.rpmTo.empty() && f.rpmStep.empty()
                       ? f.rpmFrom
                       : f.rpmFrom + ":" + f.rpmTo + ":" + f.rpmStep);
    args.push_back("--ve");
    args.push_back(curveText(f.ve));
    if (f.targetHp.empty()) {
        args.push_back(f.boostOption);
        args.push_back(curveText(f.boost));
    } else {
        args.push_back("--target-hp");
        args.push_back(f.targetHp);
    }
    args.push_back(f.temperatureOption);
    args.push_back(f.temperature);
    args.push_back("--turbo-eff");
    args.push_back(f.turboEffFromMap ? "map" : f.turboEff);
    add(args, "--inter-eff", f.interEff);
    add(args, "--drop-psi", f.dropPsi);
    add(args, f.ambientOption, f.ambient);
    add(args, "--inlet-loss-psi", f.inletLossPsi);
    add(args, "--turbos", f.turbos);
    add(args, "--afr", f.afr);
    add(args, "--bsfc", f.bsfc);
    for (const std::string& map : f.maps)
        add(args, "--map", map);
    args.insert(args.end(), f.extra.begin(), f.extra.end());
    return args;
}

MatchForm formFromArguments(const std::vector<std::string>& args) {
    MatchForm f;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i], text;
        const size_t equals = option.find('=');
        const bool joined = option.rfind("--", 0) == 0 && equals != std::string::npos;
        if (joined) {
            text = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        const bool takesValue = option.rfind("--", 0) == 0 && option != "--csv" &&
                                option != "--json" && option != "--all" && option != "--help" &&
                                option != "--version";
        if (takesValue && !joined) {
            if (i + 1 >= args.size()) {
                f.extra.push_back(args[i]);
                continue;
            }
            text = args[++i];
        }
        if (among(displacementOptions, option)) {
            f.displacementOption = option;
            f.displacement = text;
        } else if (option == "--rpm") {
            const size_t first = text.find(':'), second = text.find(':', first + 1);
            if (first == std::string::npos || second == std::string::npos) {
                f.rpmFrom = text;
            } else {
                f.rpmFrom = text.substr(0, first);
                f.rpmTo = text.substr(first + 1, second - first - 1);
                f.rpmStep = text.substr(second + 1);
            }
        } else if (option == "--ve") {
            f.ve = pointsOf(text);
        } else if (among(boostOptions, option)) {
            f.boostOption = option;
            f.boost = pointsOf(text);
        } else if (option == "--target-hp") {
            f.targetHp = text;
        } else if (among(temperatureOptions, option)) {
            f.temperatureOption = option;
            f.temperature = text;
        } else if (among(ambientOptions, option)) {
            f.ambientOption = option;
            f.ambient = text;
        } else if (option == "--inlet-loss-psi") {
            f.inletLossPsi = text;
        } else if (option == "--turbo-eff") {
            f.turboEffFromMap = text == "map";
            f.turboEff = text == "map" ? "" : text;
        } else if (option == "--inter-eff") {
            f.interEff = text;
        } else if (option == "--drop-psi") {
            f.dropPsi = text;
        } else if (option == "--turbos") {
            f.turbos = text;
        } else if (option == "--afr") {
            f.afr = text;
        } else if (option == "--bsfc") {
            f.bsfc = text;
        } else if (option == "--map") {
            f.maps.push_back(text);
        } else if (takesValue) {
            f.extra.push_back(option);
            f.extra.push_back(text);
        } else {
            f.extra.push_back(args[i]);
        }
    }
    return f;
}

std::string commandLine(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& a : args) {
        const bool plain =
            !a.empty() &&
            a.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ"
                                "KLMNOPQRSTUVWXYZ0123456789-_.,:/=+%@") == std::string::npos;
        std::string quoted = "'";
        for (char c : a)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        quoted += "'";
        line += (line.empty() ? "" : " ") + (plain ? a : quoted);
    }
    return line;
}
