#include "engine/save/JsonReader.h"

#include "engine/text/Utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <locale.h>
#include <string>
#include <vector>

namespace engine::save {

namespace {

// The members of every open container wait on scratch stacks shared by the whole read, and each
// container is made once, at its exact size, when it closes: nlohmann's own builder grows every
// container one element at a time (copying the const keys of its ordered objects on each growth)
// and searches all earlier keys on each insert, quadratic for a dictionary of thousands of entries.
class Reader {
public:
    Reader(std::string_view text, int maxNesting, const JsonReader::ItemLimit* limit)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()),
          maxNesting_(static_cast<std::size_t>(maxNesting)), limit_(limit) {}

    Json Read() {
        Start();
        Value();
        End();
        return std::move(values_.back());
    }

    void Check() {
        Start();
        Skip();
        End();
    }

private:
    // Below this many members a direct search for repeated keys beats hashing them.
    static constexpr std::size_t kSmallObject = 16;
    static constexpr uint32_t kFree = UINT32_MAX;

    // Where an open container's members begin on the scratch stacks.
    struct Pending {
        std::size_t firstValue;
        std::size_t firstKey;
    };

    void Start() {
        static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) {
            if (!std::string_view(p_, static_cast<std::size_t>(end_ - p_)).starts_with(kByteOrderMark))
                Fail("a byte order mark must be EF BB BF");
            p_ += kByteOrderMark.size();
        }
        SkipSpace();
    }

    void End() {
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

    void Value() {
        if (p_ == end_)
            Fail("the text ends where a value should be");
        switch (*p_) {
        case '{':
            Object();
            return;
        case '[':
            Array();
            return;
        case '"': {
            Json text(Json::value_t::string);
            String(text.get_ref<std::string&>());
            values_.push_back(std::move(text));
            return;
        }
        case 't':
            Literal("true");
            values_.emplace_back(true);
            return;
        case 'f':
            Literal("false");
            values_.emplace_back(false);
            return;
        case 'n':
            Literal("null");
            values_.emplace_back(nullptr);
            return;
        default:
            if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) {
                Number();
                return;
            }
            Fail("no value starts here");
        }
    }

    void Literal(std::string_view word) {
        if (!std::string_view(p_, static_cast<std::size_t>(end_ - p_)).starts_with(word))
            Fail("no value starts here");
        p_ += word.size();
    }

    void Open() {
        if (open_.size() >= maxNesting_)
            throw JsonReader::NestingError(fmt::format("nesting over {}", maxNesting_));
        open_.push_back({values_.size(), keys_.size()});
        ++p_;
        SkipSpace();
    }

    void Array() {
        const bool capped = limit_ && matched_ == limit_->path.size() && open_.size() == matched_;
        Open();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
        } else {
            for (std::size_t items = 1;; ++items) {
                if (capped && items > limit_->maxItems)
                    throw JsonReader::TooManyItems(CountRest(items));
                Value();
                if (!NextItem(']'))
                    break;
            }
        }
        const Pending level = open_.back();
        open_.pop_back();
        Json array(Json::value_t::array);
        auto& items = array.get_ref<Json::array_t&>();
        items.reserve(values_.size() - level.firstValue);
        std::move(values_.begin() + static_cast<std::ptrdiff_t>(level.firstValue), values_.end(),
                  std::back_inserter(items));
        values_.resize(level.firstValue);
        values_.push_back(std::move(array));
    }

    void Object() {
        Open();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
        } else {
            for (;;) {
                if (p_ == end_ || *p_ != '"')
                    Fail("expected a key");
                String(keys_.emplace_back());
                Expect(':', "expected ':'");
                SkipSpace();
                const bool onPath = limit_ && matched_ < limit_->path.size() &&
                                    open_.size() == matched_ + 1 && keys_.back() == limit_->path[matched_];
                matched_ += onPath;
                Value();
                matched_ -= onPath;
                if (!NextItem('}'))
                    break;
            }
        }
        const Pending level = open_.back();
        open_.pop_back();
        const std::size_t count = values_.size() - level.firstValue;
        Json object(Json::value_t::object);
        auto& members = object.get_ref<Json::object_t&>();
        members.reserve(count);
        if (count < kSmallObject)
            AddSearched(members, level, count);
        else
            AddHashed(members, level, count);
        values_.resize(level.firstValue);
        keys_.resize(level.firstKey);
        values_.push_back(std::move(object));
    }

    void AddSearched(Json::object_t& members, const Pending& level, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            std::string& key = keys_[level.firstKey + i];
            Json& value = values_[level.firstValue + i];
            auto repeated = std::find_if(members.begin(), members.end(),
                                         [&](const auto& member) { return member.first == key; });
            if (repeated != members.end())
                repeated->second = std::move(value);
            else
                members.emplace_back(std::move(key), std::move(value));
        }
    }

    // An open-addressed table of member indices, reused by every large object of the read.
    void AddHashed(Json::object_t& members, const Pending& level, std::size_t count) {
        std::size_t capacity = 2 * kSmallObject;
        while (capacity < 2 * count)
            capacity *= 2;
        slots_.assign(capacity, kFree);
        const std::size_t mask = capacity - 1;
        for (std::size_t i = 0; i < count; ++i) {
            std::string& key = keys_[level.firstKey + i];
            Json& value = values_[level.firstValue + i];
            const std::size_t hash = std::hash<std::string>{}(key);
            std::size_t slot = hash & mask;
            while (slots_[slot] != kFree && members.begin()[slots_[slot]].first != key)
                slot = (slot + 1) & mask;
            if (slots_[slot] != kFree) {
                members.begin()[slots_[slot]].second = std::move(value);
            } else {
                slots_[slot] = static_cast<uint32_t>(members.size());
                members.emplace_back(std::move(key), std::move(value));
            }
        }
    }

    // Reads the rest of the capped array, whose item `counted` starts here, keeping nothing; its
    // number of items.
    std::size_t CountRest(std::size_t counted) {
        for (;; ++counted) {
            Skip();
            if (!NextItem(']'))
                return counted;
        }
    }

    // One value read by the same rules as Value() and dropped.
    void Skip() {
        if (p_ == end_)
            Fail("the text ends where a value should be");
        if (*p_ == '"') {
            scratch_.clear();
            String(scratch_);
            return;
        }
        if (*p_ != '[' && *p_ != '{') {
            Value();
            values_.pop_back();
            return;
        }
        const char close = *p_ == '[' ? ']' : '}';
        Open();
        if (p_ != end_ && *p_ == close) {
            ++p_;
        } else {
            for (;;) {
                if (close == '}') {
                    if (p_ == end_ || *p_ != '"')
                        Fail("expected a key");
                    scratch_.clear();
                    String(scratch_);
                    Expect(':', "expected ':'");
                    SkipSpace();
                }
                Skip();
                if (!NextItem(close))
                    break;
            }
        }
        open_.pop_back();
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

    void Number() {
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
                if (std::from_chars(start, p_, value).ec == std::errc()) {
                    values_.emplace_back(value);
                    return;
                }
            } else {
                uint64_t value = 0;
                if (std::from_chars(start, p_, value).ec == std::errc()) {
                    values_.emplace_back(value);
                    return;
                }
            }
        }
        double value = 0;
        if (std::from_chars(start, p_, value).ec == std::errc::result_out_of_range)
            value = OutOfRange(start);
        if (!std::isfinite(value)) {
            p_ = start;
            Fail("number overflow");
        }
        values_.emplace_back(value);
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
    std::size_t maxNesting_;
    const JsonReader::ItemLimit* limit_;
    // How many names of the limit's path the open containers match, outermost first.
    std::size_t matched_ = 0;
    std::string scratch_;
    std::vector<Pending> open_;
    std::vector<Json> values_;
    std::vector<std::string> keys_;
    std::vector<uint32_t> slots_;
};

} // namespace

JsonReader::TooManyItems::TooManyItems(std::size_t count)
    : std::runtime_error(fmt::format("{} items", count)), count_(count) {}

Json JsonReader::Read(std::string_view text, int maxNesting, const ItemLimit* limit) {
    return Reader(text, maxNesting, limit).Read();
}

void JsonReader::Check(std::string_view text, int maxNesting) {
    Reader(text, maxNesting, nullptr).Check();
}

} // namespace engine::save
