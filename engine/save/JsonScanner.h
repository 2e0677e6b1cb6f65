#pragma once
// The lexical half of the save library's JSON readers: white space, punctuation, literals, strings
// and numbers by the grammar JsonReader documents, over one text. Errors throw
// JsonReader::SyntaxError naming the byte where reading stopped.

#include "engine/save/JsonReader.h"
#include "engine/text/Utf8.h"

#include <fmt/format.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>

namespace engine::save::detail {

// A number as the text writes it: a negative integer, a non-negative one, or any other (a fraction,
// an exponent, or an integer beyond 64 bits).
struct ScannedNumber {
    enum class Kind { Negative, Unsigned, Double };
    Kind kind;
    int64_t negative;
    uint64_t unsignedValue;
    double value;
};

class JsonScanner {
public:
    explicit JsonScanner(std::string_view text)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

protected:
    void SkipByteOrderMark() {
        static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) {
            if (!std::string_view(p_, static_cast<std::size_t>(end_ - p_)).starts_with(kByteOrderMark))
                Fail("a byte order mark must be EF BB BF");
            p_ += kByteOrderMark.size();
        }
    }

    // After the one value: only white space may follow.
    void ExpectEnd() {
        SkipSpace();
        // nlohmann's parser takes a NUL byte for the end of the text; files it took must still open.
        if (p_ != end_ && *p_ != '\0')
            Fail("more text after the value");
    }

    [[noreturn]] void Fail(std::string_view what) const {
        throw JsonReader::SyntaxError(fmt::format("syntax error at byte {}: {}", p_ - begin_, what));
    }

    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    // Steps over `c` after optional white space, or fails.
    void Expect(char c, std::string_view what) {
        SkipSpace();
        if (p_ == end_ || *p_ != c)
            Fail(what);
        ++p_;
    }

    // After a container's item: true past a comma (another item follows), false past the closing
    // bracket.
    bool NextItem(char close) {
        SkipSpace();
        if (p_ != end_ && *p_ == ',') {
            ++p_;
            SkipSpace();
            return true;
        }
        Expect(close, close == ']' ? "expected ',' or ']'" : "expected ',' or '}'");
        return false;
    }

    void Literal(std::string_view word) {
        if (!std::string_view(p_, static_cast<std::size_t>(end_ - p_)).starts_with(word))
            Fail("no value starts here");
        p_ += word.size();
    }

    // Appends the string's content; `p_` is at its opening quote.
    void String(std::string& out) {
        ++p_;
        for (;;) {
            const char* run = p_;
            bool ascii = true;
            while (p_ != end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20)
                    break;
                ascii = ascii && c < 0x80;
                ++p_;
            }
            // No sequence spans a quote or a backslash, so each run is checked on its own.
            const std::string_view plain(run, static_cast<std::size_t>(p_ - run));
            if (!ascii && !Utf8::IsValid(plain)) {
                p_ = run;
                Fail("a string is not valid UTF-8");
            }
            out.append(plain);
            if (p_ == end_)
                Fail("a string is not closed");
            if (*p_ == '"') {
                ++p_;
                return;
            }
            if (*p_ != '\\')
                Fail("a control character in a string");
            Escape(out);
        }
    }

    void Escape(std::string& out) {
        ++p_;
        if (p_ == end_)
            Fail("a string is not closed");
        const char c = *p_++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out.push_back(c);
            return;
        case 'b':
            out.push_back('\b');
            return;
        case 'f':
            out.push_back('\f');
            return;
        case 'n':
            out.push_back('\n');
            return;
        case 'r':
            out.push_back('\r');
            return;
        case 't':
            out.push_back('\t');
            return;
        case 'u':
            break;
        default:
            --p_;
            Fail("an unknown escape");
        }
        char32_t code = Hex4();
        if (code >= 0xDC00 && code <= 0xDFFF)
            Fail("a low surrogate without a high one");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
                Fail("a high surrogate without a low one");
            p_ += 2;
            const char32_t low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF)
                Fail("a high surrogate without a low one");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        Utf8::Encode(out, code);
    }

    char32_t Hex4() {
        char32_t code = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            if (p_ == end_)
                Fail("a string is not closed");
            const char c = *p_;
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                Fail("\\u needs four hexadecimal digits");
            code = code * 16 + static_cast<char32_t>(digit);
        }
        return code;
    }

    bool AtDigit() const { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; }
    void Digits() {
        if (!AtDigit())
            Fail("a number needs a digit here");
        while (AtDigit())
            ++p_;
    }

    ScannedNumber ScanNumber() {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative)
            ++p_;
        if (p_ != end_ && *p_ == '0')
            ++p_;
        else
            Digits();
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            Digits();
            integral = false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            Digits();
            integral = false;
        }
        if (integral) {
            // Integers that fit stay exact; larger ones become doubles, as nlohmann reads them.
            if (negative) {
                int64_t value = 0;
                if (std::from_chars(start, p_, value).ec == std::errc())
                    return {ScannedNumber::Kind::Negative, value, 0, 0};
            } else {
                uint64_t value = 0;
                if (std::from_chars(start, p_, value).ec == std::errc())
                    return {ScannedNumber::Kind::Unsigned, 0, value, 0};
            }
        }
        double value = 0;
        if (std::from_chars(start, p_, value).ec == std::errc::result_out_of_range)
            value = OutOfRange(start);
        if (!std::isfinite(value)) {
            p_ = start;
            Fail("number overflow");
        }
        return {ScannedNumber::Kind::Double, 0, 0, value};
    }

    // from_chars leaves an underflowing value unset; strtod gives the signed zero (or subnormal) it
    // rounds to. The C locale keeps '.' the decimal point whatever the program's locale says.
    double OutOfRange(const char* start) const {
        static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
        const std::string text(start, p_);
        return c ? ::strtod_l(text.c_str(), nullptr, c) : std::strtod(text.c_str(), nullptr);
    }

    const char* begin_;
    const char* p_;
    const char* end_;
};

} // namespace engine::save::detail
