#include "sweep.h"

#include "boost.h"
#include "density.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

const size_t maxRows = 10000;
const double lbToKg = 0.45359237;
const double airGasConstant = 53.35; // ft·lbf/(lb·°R)
const double standardPsi = 14.7;
const double squareInchesPerSquareFoot = 144;
const double referenceRankine = 545;
const double referencePsia = 13.95;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A whole decimal number: sign, digits with at most one point, optional exponent.
bool parseNumber(const std::string& text, double& value) {
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exponentDigits = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value);
}

struct Quantity {
    const char* name;
    std::vector<const char*> options;
    GivenValue SweepRequest::*field; // null for the speed
    bool required;
};

const std::vector<Quantity>& quantities() {
    static const std::vector<Quantity> all = {
        {"displacement", {"--cc", "--ci", "--cf"}, &SweepRequest::displacement, true},
        {"engine speed", {"--rpm"}, nullptr, true},
        {"volumetric efficiency", {"--ve"}, &SweepRequest::volEff, true},
        {"boost", {"--psi", "--bar", "--ratio"}, &SweepRequest::boost, true},
        {"air temperature", {"--temp-f", "--temp-c"}, &SweepRequest::airTemp, true},
        {"compressor efficiency", {"--turbo-eff"}, &SweepRequest::turboEff, true},
        {"intercooler efficiency", {"--inter-eff"}, &SweepRequest::interEff, true},
        {"intercooler pressure drop", {"--drop-psi", "--drop-bar"}, &SweepRequest::drop, false},
    };
    return all;
}

const Quantity* quantityOf(const std::string& option) {
    for (const Quantity& q : quantities())
        for (const char* o : q.options)
            if (option == o)
                return &q;
    return nullptr;
}

std::string badValue(const std::string& option, const std::string& text, const char* why) {
    return option + " " + quoted(text) + ": " + why;
}

// --rpm N or --rpm FROM:TO:STEP.
std::string parseSpeeds(const std::string& text, std::vector<double>& speeds) {
    const size_t first = text.find(':');
    if (first == std::string::npos) {
        double rpm;
        if (!parseNumber(text, rpm))
            return badValue("--rpm", text, "not a number");
        speeds = {rpm};
    } else {
        const size_t second = text.find(':', first + 1);
        if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
            return badValue("--rpm", text, "a range is FROM:TO:STEP");
        double from, to, step;
        if (!parseNumber(text.substr(0, first), from) ||
            !parseNumber(text.substr(first + 1, second - first - 1), to) ||
            !parseNumber(text.substr(second + 1), step))
            return badValue("--rpm", text, "not a range of numbers FROM:TO:STEP");
        if (step <= 0)
            return badValue("--rpm", text, "the step must be above 0");
        if (from > to)
            return badValue("--rpm", text, "FROM is above TO");
        // Up to and including TO, allowing for rounding in decimal steps.
        const double count = std::floor((to - from) / step * (1 + 1e-12)) + 1;
        if (count > double(maxRows))
            return badValue("--rpm", text, "more than 10000 rows");
        speeds.clear();
        for (size_t i = 0; i < size_t(count); ++i)
            speeds.push_back(from + double(i) * step);
    }
    for (double rpm : speeds)
        if (rpm <= 0)
            return badValue("--rpm", text, "the engine speed must be above 0");
    return "";
}

std::string checkRanges(const SweepRequest& r) {
    auto text = [](const GivenValue& g) { return formatNumber(g.value); };
    if (r.displacement.value <= 0)
        return badValue(r.displacement.option, text(r.displacement),
                        "the displacement must be above 0");
    for (const GivenValue* eff : {&r.volEff, &r.turboEff, &r.interEff})
        if (!(eff->value > 0 && eff->value <= 100))
            return badValue(eff->option, text(*eff), "an efficiency must be in (0, 100]");
    brenvik m = modelFor(r, r.speeds.front());
    if (!(m.presRatio >= 1))
        return badValue(r.boost.option, text(r.boost), "the pressure ratio is below 1");
    if (!(m.temp_air.r > 0))
        return badValue(r.airTemp.option, text(r.airTemp), "at or below absolute zero");
    return "";
}

} // namespace

ParseResult parseArguments(const std::vector<std::string>& args) {
    ParseResult result;
    SweepRequest& r = result.request;
    std::vector<std::string> seen;
    bool formatGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::string text;
        bool hasText = false;
        const size_t equals = option.find('=');
        if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
            text = option.substr(equals + 1);
            option = option.substr(0, equals);
            hasText = true;
        }
        if (option == "--help" || option == "-h") {
            r.help = true;
            return result;
        }
        if (option == "--csv" || option == "--json") {
            if (formatGiven) {
                result.error = option + ": only one of --csv and --json";
                return result;
            }
            formatGiven = true;
            r.format = option == "--csv" ? OutputFormat::csv : OutputFormat::json;
            continue;
        }
        const Quantity* q = quantityOf(option);
        if (!q && option != "--svg") {
            result.error = quoted(args[i]) + ": unknown option (see --help)";
            return result;
        }
        if (!hasText) {
            if (i + 1 >= args.size()) {
                result.error = option + ": missing value";
                return result;
            }
            text = args[++i];
        }
        if (option == "--svg") {
            if (!r.svgPath.empty() || text.empty()) {
                result.error =
                    badValue(option, text, text.empty() ? "an empty path" : "given twice");
                return result;
            }
            r.svgPath = text;
            continue;
        }
        for (const std::string& s : seen)
            if (quantityOf(s) == q) {
                result.error = s == option ? badValue(option, text, "given twice")
                                           : option + " " + quoted(text) + ": " + s +
                                                 " already gives the " + q->name;
                return result;
            }
        seen.push_back(option);
        if (!q->field) {
            result.error = parseSpeeds(text, r.speeds);
        } else {
            GivenValue& given = r.*(q->field);
            given.option = option;
            if (!parseNumber(text, given.value))
                result.error = badValue(option, text, "not a number");
        }
        if (!result.error.empty())
            return result;
    }
    for (const Quantity& q : quantities()) {
        bool given = false;
        for (const std::string& s : seen)
            given = given || quantityOf(s) == &q;
        if (q.required && !given) {
            std::string options;
            for (const char* o : q.options)
                options += options.empty() ? o : std::string(" or ") + o;
            result.error = options + ": missing, the " + q.name + " is required";
            return result;
        }
    }
    if (r.drop.option.empty())
        r.drop.option = "--drop-bar";
    result.error = checkRanges(r);
    return result;
}

brenvik modelFor(const SweepRequest& r, double rpm) {
    brenvik m{};
    m.init();
    const std::string& d = r.displacement.option;
    if (d == "--cc")
        m.vol.setCc(r.displacement.value);
    else if (d == "--ci")
        m.vol.setCi(r.displacement.value);
    else
        m.vol.setCf(r.displacement.value);
    m.rpm = rpm;
    m.volEff = r.volEff.value;
    if (r.boost.option == "--psi")
        setBoostPsi(m, r.boost.value);
    else if (r.boost.option == "--bar")
        setBoostBar(m, r.boost.value);
    else
        setBoostRatio(m, r.boost.value);
    if (r.airTemp.option == "--temp-f")
        m.temp_air.setF(r.airTemp.value);
    else
        m.temp_air.setC(r.airTemp.value);
    m.turbo_eff = r.turboEff.value;
    m.inter_eff = r.interEff.value;
    if (r.drop.option == "--drop-psi")
        m.pres_drop.setPsia(r.drop.value);
    else
        m.pres_drop.setBar(r.drop.value);
    return m;
}

const std::vector<std::string>& columnNames() {
    static const std::vector<std::string> names = {
        "rpm",
        "displacement_cc",
        "displacement_ci",
        "displacement_cf",
        "cfm",
        "air_temp_f",
        "adiabatic_temp_f",
        "adiabatic_temp_c",
        "before_inter_temp_f",
        "before_inter_temp_c",
        "temp_drop_f",
        "temp_drop_c",
        "after_inter_temp_f",
        "after_inter_temp_c",
        "ai_density",
        "cfm_without_inter",
        "cfm_with_inter",
        "cfm_atmospheric",
        "f_density",
        "mass_flow_lb_min",
        "mass_flow_kg_min",
        "corrected_flow_lb_min",
    };
    return names;
}

std::vector<double> computeRow(const SweepRequest& r, double rpm) {
    brenvik m = modelFor(r, rpm);
    m.computeAll();
    const double tempR = m.temp_air.r;
    const double ambientDensity =
        standardPsi * squareInchesPerSquareFoot / (airGasConstant * tempR); // lb/ft³
    const double massFlow = m.cfmInter * ambientDensity;
    const double corrected =
        massFlow * std::sqrt(tempR / referenceRankine) / (standardPsi / referencePsia);
    return {rpm,
            m.vol.cc,
            m.vol.ci,
            m.vol.cf,
            m.cfm,
            m.temp_air.f,
            m.temp_adiabatic.f,
            m.temp_adiabatic.c,
            m.temp_before_intercooler.f,
            m.temp_before_intercooler.c,
            m.temp_drop.f,
            m.temp_drop.c,
            m.temp_after_intercooler.f,
            m.temp_after_intercooler.c,
            m.density_after_intercooler,
            m.cfmTurbo,
            m.cfmInter,
            m.volEff * m.cfm / 100,
            finalDensity(m),
            massFlow,
            massFlow * lbToKg,
            corrected};
}

std::string formatNumber(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

std::string renderTable(const std::vector<std::vector<double>>& rows) {
    const std::vector<std::string>& names = columnNames();
    std::vector<size_t> widths;
    for (const std::string& name : names)
        widths.push_back(name.size());
    for (const auto& row : rows)
        for (size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], formatNumber(row[c]).size());
    std::ostringstream out;
    auto cell = [&](size_t c, const std::string& text) {
        out << (c ? "  " : "") << std::string(widths[c] - text.size(), ' ') << text;
    };
    for (size_t c = 0; c < names.size(); ++c)
        cell(c, names[c]);
    out << "\n";
    for (const auto& row : rows) {
        for (size_t c = 0; c < row.size(); ++c)
            cell(c, formatNumber(row[c]));
        out << "\n";
    }
    return out.str();
}

std::string renderCsv(const std::vector<std::vector<double>>& rows) {
    std::ostringstream out;
    const std::vector<std::string>& names = columnNames();
    for (size_t c = 0; c < names.size(); ++c)
        out << (c ? "," : "") << names[c];
    out << "\n";
    for (const auto& row : rows) {
        for (size_t c = 0; c < row.size(); ++c)
            out << (c ? "," : "") << formatNumber(row[c]);
        out << "\n";
    }
    return out.str();
}

std::string renderJson(const std::vector<std::vector<double>>& rows) {
    std::ostringstream out;
    const std::vector<std::string>& names = columnNames();
    out << "[\n";
    for (size_t r = 0; r < rows.size(); ++r) {
        out << "  {";
        for (size_t c = 0; c < names.size(); ++c) {
            const double x = rows[r][c];
            // JSON has no infinities or NaN.
            out << (c ? ", " : "") << "\"" << names[c]
                << "\": " << (std::isfinite(x) ? formatNumber(x) : "null");
        }
        out << "}" << (r + 1 < rows.size() ? "," : "") << "\n";
    }
    out << "]\n";
    return out.str();
}

const char* usageText() {
    return R"(Usage: brenvik-sweep OPTIONS

Runs Brenvik's charge-air calculation for one engine speed or a range of them
and prints one row per speed: the window's eighteen values, the air mass flow
through the engine and the compressor's corrected mass flow.

Inputs (each quantity once, in one of its units; all but the drop required):
  --cc X | --ci X | --cf X       displacement in cc, cubic inches or cubic feet
  --rpm N | --rpm FROM:TO:STEP   engine speed, or FROM, FROM+STEP, ... up to TO
  --ve X                         volumetric efficiency, percent (0, 100]
  --psi X | --bar X | --ratio X  boost above 1 atm (14.7 psi), or pressure ratio
  --temp-f X | --temp-c X        ambient air temperature
  --turbo-eff X                  compressor efficiency, percent (0, 100]
  --inter-eff X                  intercooler efficiency, percent (0, 100]
  --drop-psi X | --drop-bar X    intercooler pressure loss (default 0)

Output:
  (default)                      aligned table with a header
  --csv                          comma-separated values with a header
  --json                         a JSON array with one object per row
  --svg FILE                     also plot pressure ratio against corrected flow
  --help                         this text

Columns: rpm, the window's values in the order Compute shows them, then
  mass_flow_lb_min   cfm_with_inter x ambient air density at 14.7 psi,
                     14.7 x 144 / (53.35 x T[R]) lb per cubic foot
  mass_flow_kg_min   the same in kg/min
  corrected_flow_lb_min  W x sqrt(T[R] / 545) / (14.7 / 13.95)

Example:
  brenvik-sweep --cc 2000 --rpm 2000:7000:1000 --ve 90 --bar 1 --temp-c 25 \
      --turbo-eff 70 --inter-eff 70 --drop-bar 0.1 --svg map.svg

Bad input gives one line on standard error and exit status 2.
)";
}
