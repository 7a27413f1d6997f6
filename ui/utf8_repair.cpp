#include "utf8_repair.h"

namespace {

const char replacementCharacter[] = "\xEF\xBF\xBD";

// The range the second byte of a sequence may take, which rules out overlong
// forms, surrogates and code points above U+10FFFF; later bytes are 80..BF.
bool secondByteFits(unsigned char lead, unsigned char second) {
    if (lead == 0xE0)
        return second >= 0xA0 && second <= 0xBF;
    if (lead == 0xED)
        return second >= 0x80 && second <= 0x9F;
    if (lead == 0xF0)
        return second >= 0x90 && second <= 0xBF;
    if (lead == 0xF4)
        return second >= 0x80 && second <= 0x8F;
    return second >= 0x80 && second <= 0xBF;
}

size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0; // a continuation byte, C0, C1 or F5..FF can never start a character
}

} // namespace

std::string repairUtf8(const char* bytes, size_t length) {
    std::string text;
    if (!bytes)
        return text;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    text.reserve(length);
    size_t i = 0;
    while (i < length) {
        const size_t want = sequenceLength(p[i]);
        if (want == 0) {
            text += replacementCharacter;
            ++i;
            continue;
        }
        size_t have = 1;
        while (have < want && i + have < length &&
               (have == 1 ? secondByteFits(p[i], p[i + 1]) : (p[i + have] & 0xC0) == 0x80))
            ++have;
        if (have == want)
            text.append(bytes + i, want);
        else
            text += replacementCharacter; // the well-formed start of a broken sequence
        i += have;
    }
    return text;
}
