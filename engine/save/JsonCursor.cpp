#include "engine/save/JsonCursor.h"

namespace engine::save {

JsonCursor::JsonCursor(std::string_view text, int maxNesting)
    : JsonScanner(text), maxNesting_(static_cast<std::size_t>(maxNesting)) {
    SkipByteOrderMark();
}

JsonCursor::Kind JsonCursor::Peek() {
    SkipSpace();
    if (p_ == end_)
        Fail("the text ends where a value should be");
    switch (*p_) {
    case '{':
        return Kind::Object;
    case '[':
        return Kind::Array;
    case '"':
        return Kind::String;
    case 't':
    case 'f':
        return Kind::Boolean;
    case 'n':
        return Kind::Null;
    default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9'))
            return Kind::Number;
        Fail("no value starts here");
    }
}

void JsonCursor::Open(char bracket) {
    SkipSpace();
    if (p_ == end_ || *p_ != bracket)
        Fail(bracket == '{' ? "expected an object" : "expected an array");
    if (first_.size() >= maxNesting_)
        throw JsonReader::NestingError(fmt::format("nesting over {}", maxNesting_));
    first_.push_back(1);
    ++p_;
}

void JsonCursor::BeginObject() {
    Open('{');
}

void JsonCursor::BeginArray() {
    Open('[');
}

bool JsonCursor::NextKey(std::string_view& key) {
    SkipSpace();
    if (first_.back()) {
        first_.back() = 0;
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            first_.pop_back();
            return false;
        }
    } else if (!NextItem('}')) {
        first_.pop_back();
        return false;
    }
    if (p_ == end_ || *p_ != '"')
        Fail("expected a key");
    key = ReadString();
    Expect(':', "expected ':'");
    return true;
}

bool JsonCursor::NextItem() {
    SkipSpace();
    if (first_.back()) {
        first_.back() = 0;
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            first_.pop_back();
            return false;
        }
        return true;
    }
    if (NextItem(']'))
        return true;
    first_.pop_back();
    return false;
}

void JsonCursor::Null() {
    SkipSpace();
    Literal("null");
}

bool JsonCursor::Boolean() {
    SkipSpace();
    if (p_ != end_ && *p_ == 't') {
        Literal("true");
        return true;
    }
    Literal("false");
    return false;
}

JsonCursor::Number JsonCursor::ReadNumber() {
    if (Peek() != Kind::Number)
        Fail("expected a number");
    return ScanNumber();
}

std::string_view JsonCursor::ReadString() {
    SkipSpace();
    if (p_ == end_ || *p_ != '"')
        Fail("expected a string");
    // Most texts hold no escape: they are handed over where they lie.
    const char* run = p_ + 1;
    const char* q = run;
    bool ascii = true;
    while (q != end_) {
        const auto c = static_cast<unsigned char>(*q);
        if (c == '"' || c == '\\' || c < 0x20)
            break;
        ascii = ascii && c < 0x80;
        ++q;
    }
    if (q != end_ && *q == '"') {
        const std::string_view plain(run, static_cast<std::size_t>(q - run));
        if (ascii || Utf8::IsValid(plain)) {
            p_ = q + 1;
            return plain;
        }
    }
    scratch_.clear();
    String(scratch_);
    return scratch_;
}

void JsonCursor::Skip() {
    switch (Peek()) {
    case Kind::Null:
        Null();
        return;
    case Kind::Boolean:
        Boolean();
        return;
    case Kind::Number:
        ScanNumber();
        return;
    case Kind::String:
        ReadString();
        return;
    case Kind::Array:
        BeginArray();
        while (NextItem())
            Skip();
        return;
    case Kind::Object: {
        BeginObject();
        std::string_view key;
        while (NextKey(key))
            Skip();
        return;
    }
    }
}

void JsonCursor::Finish() {
    ExpectEnd();
}

} // namespace engine::save
