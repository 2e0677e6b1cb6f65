#pragma once
// UTF-8 decoding where every malformed sequence (overlong, surrogate, out of range, truncated) reads
// as one U+FFFD and decoding goes on after it.

#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;
    // Decodes the code point at `index` and advances past it.
    static char32_t Next(std::string_view text, size_t& index);
    static void Append(std::u32string& out, std::string_view text);
    static void Encode(std::string& out, char32_t codepoint);
    // True when the text is well-formed UTF-8: no overlong forms, surrogates, truncation or code points
    // past U+10FFFF.
    static bool IsValid(std::string_view text);
};

} // namespace engine
