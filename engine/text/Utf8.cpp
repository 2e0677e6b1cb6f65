/*
 * Converts between UTF-8 bytes and code points. Next, Append and IsValid all rest on Decode, so
 * they agree on what is malformed: the first two put U+FFFD in its place, while IsValid stops
 * there. Encode goes the other way and takes its code point as given, without a range check.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Decodes the sequence at `index` and advances past it; false for any malformed sequence (a bad lead
// byte, truncation, an overlong form, a surrogate, a code point past U+10FFFF).
bool Decode(std::string_view text, size_t& index, char32_t& code) {
    // Plain char may be signed, so bytes from 0x80 up would turn negative in the comparisons
    // without this cast. `index` must lie inside the text.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(index);
    if (lead < 0x80) {
        ++index;
        code = lead;
        return true;
    }
    int length = 0;
    // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        // A stray continuation byte, or a lead of F8 and above, is passed over singly, so decoding
        // always moves on.
        ++index;
        return false;
    }
    size_t i = index + 1;
    for (int k = 1; k < length; ++k, ++i) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            // A truncated sequence ends where it broke off; the next byte starts afresh.
            index = i;
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Moves past the whole sequence even if its value is refused below, so an overlong form or
    // surrogate counts as one error.
    index = i;
    return code >= minimum && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

} // namespace

char32_t Utf8::Next(std::string_view text, size_t& index) {
    char32_t code = 0;
    return Decode(text, index, code) ? code : kReplacement;
}

void Utf8::Append(std::u32string& out, std::string_view text) {
    size_t i = 0;
    while (i < text.size())
        out.push_back(Next(text, i));
}

void Utf8::Encode(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

bool Utf8::IsValid(std::string_view text) {
    size_t index = 0;
    char32_t code = 0;
    while (index < text.size())
        if (!Decode(text, index, code))
            return false;
    return true;
}

} // namespace engine
