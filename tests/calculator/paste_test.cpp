// Pasted and dropped bytes: repaired to valid UTF-8 before any field takes them.
#include "utf8_repair.h"
#include "window_fixture.h"

#include <string>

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
