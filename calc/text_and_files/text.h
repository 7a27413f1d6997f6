// Text from outside, made safe to show, text written for other programs, and numbers
// as text.
#ifndef BRENVIK_CALC_TEXT_H
#define BRENVIK_CALC_TEXT_H

#include <functional>
#include <string>
#include <vector>

// The most characters of outside text a message quotes.
const size_t mostQuotedCharacters = 40;

// Outside text in double quotes for a message: at most 40 characters (then "..."),
// control characters, quotes, backslashes and invalid UTF-8 escaped, so that no
// file or argument can drive the terminal.
std::string quotedForMessage(const std::string& text);
// A file's name in double quotes, escaped like outside text but whole up to 255
// characters: the user chose it.
std::string quotedName(const std::string& path);

// Outside text shown as a name: only control characters and invalid UTF-8 escaped.
std::string printableText(const std::string& text);

// Outside text as UTF-8: itself where it is valid UTF-8, else read as Latin-1 (as old
// loggers write "°C") and each of its bytes above 127 written as UTF-8.
std::string utf8OrLatin1(const std::string& text);

// The same escapes without quotes, cut after mostCharacters characters.
std::string escapedText(const std::string& text, size_t mostCharacters);

// One CSV field as RFC 4180 writes it: quoted when it holds a comma, a quote or a
// line break, with quotes doubled.
std::string csvField(const std::string& text);
// Text for XML (an SVG's): &, < and > escaped.
std::string escapedXml(const std::string& text);

// A CSV record of fields, ended by CRLF as RFC 4180 asks.
std::string csvRecord(const std::vector<std::string>& fields);

// Where in a file a fault is, before its reason: "NAME:LINE: ".
std::string atLine(const std::string& name, int line);

// The text without the byte-order mark a spreadsheet's "CSV UTF-8" writes first.
std::string withoutByteOrderMark(const std::string& text);

std::string lowerCase(std::string text);
std::string trimmed(const std::string& text);

// The reason the system gives for errno's value, as a message reads it.
std::string systemReason(int error);

// Decimals meaning six significant digits, as the window shows numbers.
const int sixDigits = 100;

// Six significant digits, as the window shows numbers.
std::string formatNumber(double x);
// Numbers so shown, one after another: "0.2, 0.5, 0.8".
std::string numberList(const std::vector<double>& numbers);
// The shortest text that reads back as the same double, as CSV and JSON write it.
std::string exactNumber(double x);
// A table shows at most this many digits before the point: a number as wide as
// tooWideForTable or wider is shown as that many '#', as spreadsheets mark a number
// too wide for its column.
constexpr int tableDigits = 9;
constexpr double tenToThe(int n) {
    return n == 0 ? 1 : 10 * tenToThe(n - 1);
}
constexpr double tooWideForTable = tenToThe(tableDigits);
// With fixed decimals (negative: rounded to tens, hundreds, ...), or sixDigits; never
// "-0"; '#' for a number too wide.
std::string fixedNumber(double x, int decimals);

// A speed rounded to `step` rpm, its thousands set apart by a blank: "50 400"; "-" for
// none.
std::string groupedRpm(double rpm, double step);
// A speed as the pictures write it, rounded to the step: the thousands set apart from
// five digits on ("50 400"), not in four ("3000").
std::string speedFigure(double rpm, double step);

// As much of the text as `fits` takes, a whole UTF-8 character at a time off its end,
// ended by an ellipsis (no blank before it); the text itself where it fits whole.
std::string shortenedWithEllipsis(const std::string& text,
                                  const std::function<bool(const std::string&)>& fits);

// A whole decimal number: sign, digits with at most one point, optional exponent.
bool parseNumber(const std::string& text, double& value);
// Whether a text has a number's form but is too large for a double (1e309).
bool outOfRange(const std::string& text);
// Why parseNumber refuses a text: "not a number", or "out of range" for such a number.
std::string whyNotANumber(const std::string& text);

#endif
