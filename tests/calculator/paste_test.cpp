// Pasted and dropped bytes: repaired to valid UTF-8 before any field takes them.
#include "utf8_repair.h"
#include "window_fixture.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string fffd = "\xEF\xBF\xBD";

std::string repaired(const std::string& bytes) {
    return repairUtf8(bytes.data(), bytes.size());
}

} // namespace

// One U+FFFD for each maximal ill-formed part, as Unicode recommends; every
// well-formed character stays as it was.
TEST(Utf8Repair, KeepsCharactersAndReplacesEachBrokenPart) {
    const struct {
        const char* name;
        std::string bytes, expected;
    } cases[] = {
        {"empty", "", ""},
        {"plain number", "12.5", "12.5"},
        {"NUL kept",
         std::string("1\0"
                     "2",
                     3),
         std::string("1\0"
                     "2",
                     3)},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"edges of the ranges", "\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF",
         "\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF"},
        {"lone continuation bytes", "\x80\xBF", fffd + fffd},
        {"2-byte sequence cut at the end", "1\xC3", "1" + fffd},
        {"3-byte sequence cut after 1 and 2", "\xE2\xE2\x82", fffd + fffd},
        {"4-byte sequence cut after 1, 2, 3", "\xF0\xF0\x9F\xF0\x9F\x98", fffd + fffd + fffd},
        {"cut sequence before a character",
         "\xE2\x82"
         "1",
         fffd + "1"},
        {"cut 4-byte sequence before ASCII",
         "\xF0\x9F\x98"
         "A",
         fffd + "A"},
        {"overlong 2-byte", "\xC0\xAF", fffd + fffd},
        {"overlong 3-byte", "\xE0\x80\xAF", fffd + fffd + fffd},
        {"overlong 4-byte", "\xF0\x80\x80\xAF", fffd + fffd + fffd + fffd},
        {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"above U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"never a lead byte", "\xF5\x80\xFF", fffd + fffd + fffd},
        {"the reported clipboard", "\x04\x30\xFF\xFF\xFF\xFF",
         "\x04"
         "0" +
             fffd + fffd + fffd + fffd},
    };
    for (const auto& c : cases)
        EXPECT_EQ(repaired(c.bytes), c.expected) << c.name;
    EXPECT_EQ(repairUtf8(nullptr, 5), "");
}

// A paste or a drop reaches a field as the toolkit delivers it: FL_PASTE with the
// received bytes. The field takes the repaired text and its handler echoes it.
TEST_F(WindowTest, PastedBytesReachEveryInputFieldRepaired) {
    const std::string bytes("7\xE2\x82\xFF"
                            "5\0"
                            "9",
                            7);
    const std::string expected = "7" + fffd + fffd + "5" + std::string(1, '\0') + "9";
    for (Fl_Input* field : inputFields()) {
        SCOPED_TRACE(field->label());
        resetState();
        focus(field);
        std::string delivered = bytes; // the toolkit's buffer
        Fl::e_text = &delivered[0];
        Fl::e_length = static_cast<int>(delivered.size());
        field->handle(FL_PASTE);
        EXPECT_EQ(std::string(field->value(), field->size()), expected);
        EXPECT_EQ(Fl::e_text, &delivered[0]); // the event is left as it came
        focus(GUI_Cfm);
        const std::vector<std::string> lines = takeTrace();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], "input was : 7" + fffd + fffd + "5");
    }
}

// Whatever another program puts on the clipboard, pasted over each field's text in
// turn, then Compute pressed: the field holds valid UTF-8, its handler echoes it up to
// a NUL, and the program goes on. The expected texts are Python's own UTF-8 decoding
// with errors="replace" (the end-to-end test pastes each case once through a real X
// clipboard).
TEST_F(WindowTest, AnyClipboardBytesPastedIntoAnyFieldThenComputed) {
    const struct {
        const char* name;
        std::string bytes, expected;
    } cases[] = {
        {"reported bytes", std::string("\x04\x30\xFF\xFF\xFF\xFF", 6),
         std::string("\x04\x30\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 14)},
        {"lone continuation bytes", std::string("\x31\x80\xBF\x32", 4),
         std::string("\x31\xEF\xBF\xBD\xEF\xBF\xBD\x32", 8)},
        {"2-byte sequence cut short", std::string("\x33\xC3", 2),
         std::string("\x33\xEF\xBF\xBD", 4)},
        {"3-byte sequences cut after 1 and 2", std::string("\x34\xE2\xE2\x82", 4),
         std::string("\x34\xEF\xBF\xBD\xEF\xBF\xBD", 7)},
        {"4-byte sequences cut after 1, 2 and 3", std::string("\x35\xF0\xF0\x9F\xF0\x9F\x98", 7),
         std::string("\x35\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 10)},
        {"cut sequence inside the text", std::string("\x36\xE2\x82\x37", 4),
         std::string("\x36\xEF\xBF\xBD\x37", 5)},
        {"overlong forms", std::string("\xC0\xAF\xC1\xBF\xE0\x80\xAF\xF0\x80\x80\xAF\x38", 12),
         std::string("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\x38",
                     34)},
        {"surrogates", std::string("\x39\xED\xA0\x80\xED\xBF\xBF", 7),
         std::string("\x39\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
                     19)},
        {"beyond U+10FFFF", std::string("\xF4\x90\x80\x80\xF5\x80\x80\x80\xF8\x88\x80\x80\x80", 13),
         std::string("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                     "\xEF\xBF\xBD",
                     39)},
        {"NUL bytes", std::string("\x31\x00\x32\x00", 4), std::string("\x31\x00\x32\x00", 4)},
        {"valid characters kept",
         std::string("\x32\x2E\x35\x20\xC2\xB0\x43\x20\xE2\x82\xAC\x20\xF0\x9F\x98\x80", 16),
         std::string("\x32\x2E\x35\x20\xC2\xB0\x43\x20\xE2\x82\xAC\x20\xF0\x9F\x98\x80", 16)},
        // A megabyte of digits ending in a 4-byte sequence cut after 3: the field keeps
        // what fits, cut at a whole character.
        {"a megabyte ending mid-sequence", std::string((1 << 20) - 3, '6') + "\xF0\x9F\x98",
         std::string((1 << 20) - 3, '6') + fffd},
    };
    // Each field's handler, in the order of inputFields().
    const char* const handlers[] = {
        "setCubicInches()", "setCc()",       "setCf()",          "setRpm()",        "setVolEff()",
        "setPsi()",         "setBar()",      "setPresRatio()",   "setAirTempF()",   "setAirTempC()",
        "setTurboEff()",    "setInterEff()", "setPresDropPsi()", "setPresDropBar()"};
    const std::vector<Fl_Input*> fields = inputFields();
    ASSERT_EQ(fields.size(), std::size(handlers));
    for (const auto& c : cases)
        for (size_t f = 0; f < fields.size(); ++f) {
            Fl_Input* field = fields[f];
            SCOPED_TRACE(std::string(c.name) + " in " + field->label());
            focus(field);
            key('a', "", FL_CTRL); // the pasted text replaces what the field held
            std::string delivered = c.bytes;
            Fl::e_text = &delivered[0];
            Fl::e_length = static_cast<int>(delivered.size());
            field->handle(FL_PASTE);
            const std::string held(field->value(), field->size());
            EXPECT_EQ(repaired(held), held) << "not valid UTF-8";
            if (c.bytes.size() > 100000) {
                EXPECT_GT(held.size(), 30000u);
                EXPECT_EQ(c.expected.compare(0, held.size(), held), 0);
            } else {
                EXPECT_EQ(held, c.expected);
            }
            press("Compute"); // leaves the field: its handler, then Compute
            const std::vector<std::string> lines = takeTrace();
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[0], handlers[f]);
            EXPECT_EQ(lines[1], "input was : " + held.substr(0, held.find('\0')));
            EXPECT_EQ(lines[2], "onCompute()");
        }
}
