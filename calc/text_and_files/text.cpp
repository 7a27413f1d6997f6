#include "text_and_files/text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>

namespace {

// The length of the well-formed UTF-8 sequence at i, or 0.
size_t utf8Length(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char t = static_cast<unsigned char>(s[i + k]);
        if (t < (k == 1 ? low : 0x80) || t > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

std::string hexEscape(unsigned char c) {
    const char* digits = "0123456789abcdef";
    return std::string("\\x") + digits[c >> 4] + digits[c & 15];
}

// Escapes up to mostCharacters characters; cut tells whether text went on.
std::string escape(const std::string& text, size_t mostCharacters, bool& cut, bool quotes = true) {
    std::string out;
    size_t characters = 0, i = 0;
    while (i < text.size() && characters < mostCharacters) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = utf8Length(text, i);
        if (length == 0 ||
            (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)) {
            // Invalid bytes, and the C1 control characters, as bytes.
            for (size_t k = 0; k < (length ? length : 1); ++k)
                out += hexEscape(static_cast<unsigned char>(text[i + k]));
            i += length ? length : 1;
        } else if (quotes && (c == '"' || c == '\\')) {
            out += '\\';
            out += char(c);
            ++i;
        } else if (c == '\t') {
            out += "\\t", ++i;
        } else if (c == '\n') {
            out += "\\n", ++i;
        } else if (c == '\r') {
            out += "\\r", ++i;
        } else if (c < 0x20 || c == 0x7F) {
            out += hexEscape(c), ++i;
        } else {
            out.append(text, i, length);
            i += length;
        }
        ++characters;
    }
    cut = i < text.size();
    return out;
}

} // namespace

std::string escapedText(const std::string& text, size_t mostCharacters) {
    bool cut;
    const std::string out = escape(text, mostCharacters, cut);
    return cut ? out + "..." : out;
}

std::string quotedForMessage(const std::string& text) {
    bool cut;
    const std::string out = escape(text, mostQuotedCharacters, cut);
    return "\"" + out + (cut ? "\"..." : "\"");
}

std::string printableText(const std::string& text) {
    bool cut;
    return escape(text, text.size(), cut, false);
}

std::string quotedName(const std::string& path) {
    bool cut;
    const std::string out = escape(path, 255, cut);
    return "\"" + out + (cut ? "\"..." : "\"");
}

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string escapedXml(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return out;
}

std::string csvRecord(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i)
        out += (i ? "," : "") + csvField(fields[i]);
    return out + "\r\n";
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text) {
    size_t start = 0, end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(start, end - start);
}

std::string systemReason(int error) {
    std::string reason = std::strerror(error);
    if (!reason.empty())
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

// Six significant digits as printf's %g writes them (and a stream, by default), made
// without the stream's cost: a window formats thousands at every key press.
std::string formatNumber(double x) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 6).ptr;
    return std::string(text, end);
}

std::string numberList(const std::vector<double>& numbers) {
    std::string list;
    for (double x : numbers)
        list += (list.empty() ? "" : ", ") + formatNumber(x);
    return list;
}

std::string exactNumber(double x) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, x).ptr;
    return std::string(text, end);
}

namespace {

// The powers of ten a double holds exactly, as far as a table's decimals go.
const double exactPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// 2^52: below it a double holds every half of a whole number.
const double halvesHeld = 4503599627370496.0;

// x with `decimals` decimals as printf writes it (its exact value rounded, a half to the
// even digit), where x·10^decimals lies below 2^52: the product rounded to a whole
// number, and where the product lies on a half, its rounding error tells the side the
// exact value lies on. False where it does not apply. A table's cells take a few
// hundredths of the time of a general conversion this way.
bool fixedFromProduct(double x, int decimals, std::string& out) {
    if (decimals < 0 || decimals >= int(std::size(exactPowersOfTen)))
        return false;
    const double scale = exactPowersOfTen[decimals];
    const double product = x * scale;
    if (!(std::fabs(product) < halvesHeld))
        return false;
    const double error = std::fma(x, scale, -product); // x·scale is product + error exactly
    double whole = std::nearbyint(product);            // a half to the even
    if (std::fabs(product - whole) == 0.5 && error != 0)
        whole = error > 0 ? std::ceil(product) : std::floor(product);
    // No sign on a value that rounds to zero.
    unsigned long long digits = static_cast<unsigned long long>(std::fabs(whole));
    char text[32];
    char* at = text + sizeof text;
    int written = 0;
    do {
        if (written == decimals && decimals > 0)
            *--at = '.';
        *--at = char('0' + digits % 10);
        digits /= 10;
        ++written;
    } while (digits > 0 || written <= decimals);
    if (whole < 0)
        *--at = '-';
    out.assign(at, text + sizeof text);
    return true;
}

} // namespace

std::string fixedNumber(double x, int decimals) {
    if (std::fabs(x) >= tooWideForTable)
        return std::string(tableDigits, '#');
    if (decimals == sixDigits)
        return formatNumber(x);
    std::string quick;
    if (fixedFromProduct(x, decimals, quick))
        return quick;
    // As printf's %.*f writes it, correctly rounded, without its cost.
    char text[64];
    const double shown =
        decimals >= 0 ? x : std::round(x / std::pow(10.0, -decimals)) * std::pow(10.0, -decimals);
    const auto end = std::to_chars(text, text + sizeof text, shown, std::chars_format::fixed,
                                   std::max(0, decimals))
                         .ptr;
    std::string out(text, end);
    // A value that rounds to zero shows no sign.
    if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos)
        out.erase(0, 1);
    return out;
}

std::string atLine(const std::string& name, int line) {
    return name + ":" + std::to_string(line) + ": ";
}

std::string withoutByteOrderMark(const std::string& text) {
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
}

namespace {

// A whole decimal number's form: sign, digits with at most one point, optional exponent.
bool hasNumberForm(const std::string& text) {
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
    return i == n;
}

} // namespace

bool parseNumber(const std::string& text, double& value) {
    if (!hasNumberForm(text))
        return false;
    value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value);
}

bool outOfRange(const std::string& text) {
    double value;
    return hasNumberForm(text) && !parseNumber(text, value);
}

std::string whyNotANumber(const std::string& text) {
    return outOfRange(text) ? "out of range" : "not a number";
}

std::string groupedRpm(double rpm, double step) {
    if (!std::isfinite(rpm) || !(std::fabs(rpm) < tooWideForTable))
        return "-";
    const long long rounded = std::llround(rpm / step) * static_cast<long long>(step);
    const std::string digits = std::to_string(rounded < 0 ? -rounded : rounded);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ' ';
        text += digits[i];
    }
    return (rounded < 0 ? "-" : "") + text;
}

std::string speedFigure(double rpm, double step) {
    const std::string grouped = groupedRpm(rpm, step);
    // "3 000" or "-3 000": four digits stand together.
    const size_t space = grouped.find(' ');
    const size_t digits = grouped.size() - (grouped[0] == '-' ? 1 : 0);
    return digits == 5 && space != std::string::npos
               ? grouped.substr(0, space) + grouped.substr(space + 1)
               : grouped;
}

std::string shortenedWithEllipsis(const std::string& text,
                                  const std::function<bool(const std::string&)>& fits) {
    if (fits(text))
        return text;
    const std::string ellipsis = "\xe2\x80\xa6";
    std::string cut = text;
    while (!cut.empty() && !fits(cut + ellipsis)) {
        unsigned char last; // a character at a time: its continuation bytes, then its first
        do {
            last = static_cast<unsigned char>(cut.back());
            cut.pop_back();
        } while (!cut.empty() && (last & 0xc0) == 0x80);
    }
    while (!cut.empty() && cut.back() == ' ') // no blank before the ellipsis
        cut.pop_back();
    return cut + ellipsis;
}

namespace {

// Each character a lead byte and its continuation bytes (no overlong two-byte form).
bool validUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80                 ? 1
                         : c >= 0xc2 && c <= 0xdf ? 2
                         : c >= 0xe0 && c <= 0xef ? 3
                         : c >= 0xf0 && c <= 0xf4 ? 4
                                                  : 0;
        if (n == 0 || i + n > text.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

} // namespace

std::string utf8OrLatin1(const std::string& text) {
    if (validUtf8(text))
        return text;
    std::string out;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        }
    }
    return out;
}
