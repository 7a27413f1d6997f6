#include "form.h"
#include "request/option_words.h"

#include <algorithm>

namespace {

void add(std::vector<GivenOption>& given, Option option, const std::string& text) {
    if (!text.empty())
        given.push_back({optionName(option), text});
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

std::string speedsText(const MatchForm& f) {
    return f.rpmTo.empty() && f.rpmStep.empty() ? f.rpmFrom
                                                : f.rpmFrom + ":" + f.rpmTo + ":" + f.rpmStep;
}

// FROM:TO:STEP into the three speed fields, or one speed into the first.
void splitSpeeds(const std::string& text, MatchForm& f) {
    const size_t first = text.find(':'), second = text.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) {
        f.rpmFrom = text;
        f.rpmTo = f.rpmStep = "";
    } else {
        f.rpmFrom = text.substr(0, first);
        f.rpmTo = text.substr(first + 1, second - first - 1);
        f.rpmStep = text.substr(second + 1);
    }
}

// Takes the option into the form's field for its quantity; false when no field shows it,
// or when the field already holds a value (a second one stays as given, so that the
// sweep names the clash).
bool intoForm(MatchForm& f, const OptionEntry& s, const std::string& text, bool& seenBoost) {
    // A required quantity's field takes an empty text too: the form gives it anyway.
    auto entry = [&](FormEntry& e, bool required) {
        if (!e.text.empty() || (text.empty() && !required))
            return false;
        e = {s.option, text};
        return true;
    };
    auto plain = [&](std::string& field) {
        if (!field.empty() || text.empty())
            return false;
        field = text;
        return true;
    };
    for (size_t i = 0; i < spoolFieldCount; ++i)
        if (spoolFields[i].option == s.option)
            return plain(f.spool[i]);
    switch (s.quantity) {
    case Quantity::displacement:
        return entry(f.displacement, true);
    case Quantity::engineSpeed: {
        if (!f.rpmFrom.empty() || !f.rpmTo.empty() || !f.rpmStep.empty())
            return false;
        MatchForm speeds;
        splitSpeeds(text, speeds);
        if (speedsText(speeds) != text)
            return false; // kept as given, so that it comes back unchanged
        f.rpmFrom = speeds.rpmFrom;
        f.rpmTo = speeds.rpmTo;
        f.rpmStep = speeds.rpmStep;
        return true;
    }
    case Quantity::volEff:
        if (!f.ve.empty() || curveText(pointsOf(text)) != text)
            return false;
        f.ve = pointsOf(text);
        return true;
    case Quantity::boost:
        if (seenBoost || (text.empty() && s.kind == ValueKind::number))
            return false;
        if (s.kind == ValueKind::number)
            return seenBoost = entry(f.target, false);
        if (curveText(pointsOf(text)) != text)
            return false;
        seenBoost = true;
        f.boostOption = s.option;
        f.boost = pointsOf(text);
        return true;
    case Quantity::airTemp:
        return entry(f.temperature, true);
    case Quantity::ambient:
        return entry(f.ambient, false);
    case Quantity::inletLoss:
        return entry(f.inletLoss, false);
    case Quantity::turboEff:
        if (!f.turboEff.empty() || f.turboEffFromMap)
            return false;
        f.turboEffFromMap = text == "map";
        f.turboEff = f.turboEffFromMap ? "" : text;
        return true;
    case Quantity::interEff:
        return plain(f.interEff);
    case Quantity::interLoss:
        return entry(f.drop, false);
    case Quantity::turbos:
        return plain(f.turbos);
    case Quantity::afr:
        return plain(f.afr);
    case Quantity::bsfc:
        return plain(f.bsfc);
    case Quantity::log:
        return plain(f.log);
    case Quantity::turbines:
        if (text.empty())
            return false;
        f.turbines.push_back(text);
        return true;
    case Quantity::turbineEff:
        return plain(f.turbineEff);
    case Quantity::vane:
        return plain(f.vane);
    case Quantity::backPressure:
        return entry(f.back, false);
    case Quantity::egt:
        if (!f.egt.empty() || text.empty() || curveText(pointsOf(text)) != text)
            return false;
        f.egtOption = s.option;
        f.egt = pointsOf(text);
        return true;
    case Quantity::units:
        return plain(f.units);
    case Quantity::boostAt:
        return plain(f.boostAt);
    case Quantity::overlay:
        if (f.overlay)
            return false;
        return f.overlay = true;
    case Quantity::maps:
        if (text.empty())
            return false;
        f.maps.push_back(text);
        return true;
    default:
        return false;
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

std::vector<GivenOption> formOptions(const MatchForm& f) {
    std::vector<GivenOption> given;
    // The required quantities are always given, so that an empty field says so.
    given.push_back({optionName(f.displacement.option), f.displacement.text});
    given.push_back({optionName(Option::rpm), speedsText(f)});
    given.push_back({optionName(Option::ve), curveText(f.ve)});
    if (f.target.text.empty())
        given.push_back({optionName(f.boostOption), curveText(f.boost)});
    else
        given.push_back({optionName(f.target.option), f.target.text});
    given.push_back({optionName(f.temperature.option), f.temperature.text});
    given.push_back({optionName(Option::turboEff), f.turboEffFromMap ? "map" : f.turboEff});
    add(given, Option::interEff, f.interEff);
    add(given, f.drop.option, f.drop.text);
    add(given, f.ambient.option, f.ambient.text);
    add(given, f.inletLoss.option, f.inletLoss.text);
    add(given, Option::turbos, f.turbos);
    add(given, Option::afr, f.afr);
    add(given, Option::bsfc, f.bsfc);
    for (const std::string& map : f.maps)
        add(given, Option::map, map);
    for (const std::string& turbine : f.turbines)
        add(given, Option::turbine, turbine);
    add(given, Option::turbineEff, f.turbineEff);
    add(given, Option::vane, f.vane);
    add(given, f.back.option, f.back.text);
    add(given, f.egtOption, curveText(f.egt));
    add(given, Option::log, f.log);
    add(given, Option::boostAt, f.boostAt);
    add(given, Option::units, f.units);
    if (f.overlay)
        given.push_back({optionName(Option::overlay), ""});
    for (size_t i = 0; i < spoolFieldCount; ++i)
        add(given, spoolFields[i].option, f.spool[i]);
    given.insert(given.end(), f.extra.begin(), f.extra.end());
    return given;
}

std::vector<std::string> sweepArguments(const MatchForm& form) {
    std::vector<std::string> args;
    for (const GivenOption& g : formOptions(form)) {
        args.push_back(g.name);
        const OptionEntry* s = findOption(g.name);
        if (!s || s->kind != ValueKind::none)
            args.push_back(g.text);
    }
    return args;
}

MatchForm formFromArguments(const std::vector<std::string>& args) {
    MatchForm f;
    f.ve.clear();
    bool seenBoost = false;
    for (const GivenOption& g : readOptionWords(args).given) {
        const OptionEntry* s = findOption(g.name);
        if (!s || !intoForm(f, *s, g.text, seenBoost))
            f.extra.push_back(g);
    }
    return f;
}

std::vector<Option> choicesOf(Quantity quantity, ValueKind kind) {
    std::vector<Option> out;
    for (Option o : optionsOf(quantity))
        if (optionEntry(o).kind == kind)
            out.push_back(o);
    return out;
}

std::string choiceLabels(const std::vector<Option>& choices) {
    std::string labels;
    for (Option o : choices) {
        const OptionEntry& s = optionEntry(o);
        std::string label = *s.unit ? s.unit : s.name + 2;
        labels += (labels.empty() ? "" : "|") + label;
    }
    return labels;
}

std::vector<std::string> wordsOf(Option option) {
    std::vector<std::string> words;
    const std::string names = optionEntry(option).valueName;
    for (size_t start = 0;;) {
        const size_t bar = names.find('|', start);
        words.push_back(names.substr(start, bar - start));
        if (bar == std::string::npos)
            return words;
        start = bar + 1;
    }
}
