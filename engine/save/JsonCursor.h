#pragma once
// A forward reader over one JSON text for callers that decode their own records from it: values are
// taken one at a time in text order, by the grammar and with the values JsonReader gives, and nothing
// is built that the caller does not take. Grammar errors throw JsonReader::SyntaxError, nesting
// beyond the limit JsonReader::NestingError.

#include "engine/save/JsonScanner.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::save {

class JsonCursor : detail::JsonScanner {
public:
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    using Number = detail::ScannedNumber;

    // A leading byte order mark is skipped, as JsonReader skips it.
    JsonCursor(std::string_view text, int maxNesting);

    // The kind of the value that starts here.
    Kind Peek();

    // At '{': the object's members follow, each a key and then its value.
    void BeginObject();
    // The next member's key (valid until the cursor moves on), or false past the closing '}'.
    bool NextKey(std::string_view& key);
    // At '[': the array's items follow.
    void BeginArray();
    // True when another item follows, false past the closing ']'.
    bool NextItem();

    void Null();
    bool Boolean();
    Number ReadNumber();
    // The text's content, valid until the cursor moves on.
    std::string_view ReadString();
    // Steps over one value of any kind, building nothing.
    void Skip();
    // Only white space (or a NUL byte, which nlohmann's parser takes for the end) follows.
    void Finish();
    // Where the next value (or punctuation) starts: a byte offset into the text.
    std::size_t Offset() {
        SkipSpace();
        return static_cast<std::size_t>(p_ - begin_);
    }

private:
    using JsonScanner::NextItem;
    void Open(char bracket);

    std::size_t maxNesting_;
    // For each open container: no item read yet.
    std::vector<char> first_;
    std::string scratch_;
};

} // namespace engine::save
