#include "log_files/haltech_log.h"

#include "text_and_files/text.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

const double secondsPerDay = 86400;

// "Key : value" on a line of the header: the key and the value, trimmed; false for a
// line of another form.
bool keyValue(const std::string& line, std::string& key, std::string& value) {
    const size_t colon = line.find(" : ");
    if (colon == std::string::npos)
        return false;
    key = trimmed(line.substr(0, colon));
    value = trimmed(line.substr(colon + 3));
    return !key.empty();
}

// "HH:MM:SS.mmm" in seconds from midnight; NaN for another form.
double clockSeconds(const std::string& cell) {
    int h = 0, m = 0;
    double s = NAN;
    char c1 = 0, c2 = 0;
    std::istringstream in(cell);
    if (!(in >> h >> c1 >> m >> c2 >> s) || c1 != ':' || c2 != ':' || h < 0 || h > 23 || m < 0 ||
        m > 59 || !(s >= 0 && s < 61))
        return NAN;
    return h * 3600.0 + m * 60.0 + s;
}

} // namespace

const std::vector<HaltechType>& haltechTypes() {
    static const std::vector<HaltechType> types = {
        {"Pressure", 0.1, -101.3, "kPa gauge"},
        {"AbsPressure", 0.1, 0, "kPa"},
        {"Temperature", 0.1, 0, "K"},
        {"AFR", 0.001, 0, "lambda"},
        {"BatteryVoltage", 0.001, 0, "V"},
        {"Percentage", 0.1, 0, "%"},
        {"Angle", 0.1, 0, "deg"},
        {"Speed", 0.1, 0, ""},
        {"Time_us", 0.001, 0, "ms"},
        {"EngineSpeed", 1, 0, "rpm"},
    };
    return types;
}

bool isHaltechLog(std::string_view text) {
    std::istringstream in{std::string(text.substr(0, std::min<size_t>(text.size(), 256)))};
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(withoutByteOrderMark(line));
        if (!line.empty())
            return line == "%DataLog%";
    }
    return false;
}

LogRead readHaltechText(std::string_view text, const std::string& path,
                        const std::vector<LogColumnPick>& picks) {
    LogRead read;
    read.data.path = path;
    const std::string shown = printableText(path);
    // The header: its channels, four lines each, up to the first row.
    std::vector<std::string> names = {"Time"}, units = {"s"};
    std::vector<const HaltechType*> typeOf = {nullptr};
    std::istringstream in{std::string(text)};
    std::string raw;
    size_t number = 0, firstRow = 0;
    std::vector<std::pair<size_t, std::string>> rows;
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = trimmed(number == 1 ? withoutByteOrderMark(raw) : raw);
        if (line.empty())
            continue;
        std::string key, value;
        if (!firstRow && keyValue(line, key, value)) {
            if (key == "Channel") {
                names.push_back(value), units.push_back(""), typeOf.push_back(nullptr);
            } else if (key == "Type" && names.size() > 1) {
                for (const HaltechType& t : haltechTypes())
                    if (value == t.name)
                        typeOf.back() = &t, units.back() = t.unit;
            }
            continue;
        }
        if (!firstRow && std::isnan(clockSeconds(line.substr(0, line.find(',')))))
            continue; // "%DataLog%" and the lines of another form
        if (!firstRow)
            firstRow = number;
        rows.push_back({number, line});
    }
    if (names.size() == 1) {
        read.fault = shown + ":" + std::to_string(number) + ": a Haltech log without channels";
        return read;
    }
    read.data.headerLine = firstRow;
    read.fault = findChannels(names, units, picks, shown + ":" + std::to_string(firstRow) + ": ",
                              read.data.channels);
    if (!read.fault.empty())
        return read;
    const size_t channels = read.data.channels.size();
    read.data.values.assign(channels, {});
    std::vector<double> last(channels, NAN);
    double firstClock = NAN, lastClock = NAN, days = 0;
    for (const auto& [line, row] : rows) {
        std::vector<std::string> cells;
        std::istringstream split(row);
        for (std::string cell; std::getline(split, cell, ',');)
            cells.push_back(trimmed(cell));
        std::vector<double> values = last;
        for (size_t k = 0; k < channels; ++k) {
            const LogChannel& c = read.data.channels[k];
            if (c.column >= cells.size() || cells[c.column].empty())
                continue; // the last value stands
            double v = NAN;
            if (c.column == 0) {
                const double clock = clockSeconds(cells[0]);
                if (std::isfinite(clock)) {
                    if (std::isnan(firstClock))
                        firstClock = clock;
                    if (clock < lastClock) // past midnight
                        days += 1;
                    lastClock = clock;
                    v = clock + days * secondsPerDay - firstClock;
                }
            } else {
                const std::string& cell = cells[c.column];
                long long n = 0;
                const auto [end, error] =
                    std::from_chars(cell.data(), cell.data() + cell.size(), n);
                if (error != std::errc() || end != cell.data() + cell.size()) {
                    values[k] = NAN; // text where a number belongs
                    continue;
                }
                if (n == haltechNoValue)
                    continue; // the logger had no value: the last stands
                const HaltechType* t = typeOf[c.column];
                v = t ? double(n) * t->scale + t->offset : double(n);
            }
            values[k] = v * c.unit->scale + c.unit->offset;
            if (std::isfinite(values[k]))
                last[k] = values[k];
        }
        for (size_t k = 0; k < channels; ++k)
            read.data.values[k].push_back(values[k]);
        read.data.lines.push_back(line);
    }
    return read;
}
