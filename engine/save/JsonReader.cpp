#include "engine/save/JsonReader.h"

#include "engine/save/JsonScanner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace engine::save {

namespace {

// The members of every open container wait on scratch stacks shared by the whole read, and each
// container is made once, at its exact size, when it closes: nlohmann's own builder grows every
// container one element at a time (copying the const keys of its ordered objects on each growth)
// and searches all earlier keys on each insert, quadratic for a dictionary of thousands of entries.
class Reader : detail::JsonScanner {
public:
    Reader(std::string_view text, int maxNesting, const JsonReader::ItemLimit* limit)
        : JsonScanner(text), maxNesting_(static_cast<std::size_t>(maxNesting)), limit_(limit) {}

    Json Read() {
        Start();
        Value();
        ExpectEnd();
        return std::move(values_.back());
    }

    void Check() {
        Start();
        Skip();
        ExpectEnd();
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
        SkipByteOrderMark();
        SkipSpace();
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

    void Number() {
        const detail::ScannedNumber number = ScanNumber();
        switch (number.kind) {
        case detail::ScannedNumber::Kind::Negative:
            values_.emplace_back(number.negative);
            return;
        case detail::ScannedNumber::Kind::Unsigned:
            values_.emplace_back(number.unsignedValue);
            return;
        case detail::ScannedNumber::Kind::Double:
            values_.emplace_back(number.value);
            return;
        }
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
