#pragma once
// Writes JSON text straight into one buffer, value by value, with exactly the bytes of nlohmann's
// dump(2) (or dump() when compact) of the same document, so that a large record is written without
// building a document first. A value that the save library refuses to store (a non-finite number, a
// string that is not UTF-8) marks the writer failed; its text is then not to be used.

#include "engine/save/SaveValue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::save {

class JsonWriter {
public:
    // Appends to `out`; lines after the first start `indent` spaces further in.
    explicit JsonWriter(std::string& out, bool pretty = true, unsigned indent = 0);

    // A whole document's text appended to `out`, as dump(2) or dump() gives it with lines after the
    // first `indent` spaces further in. Throws nlohmann's type_error for a string that is not UTF-8.
    static void Append(std::string& out, const Json& value, bool pretty, unsigned indent);

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // A member's name, inside an object; its value follows.
    void Key(std::string_view name);

    void Int(int64_t value);
    void Bool(bool value);
    void Null();
    void Number(double value);
    void String(std::string_view text);
    // A whole document at this place.
    void Value(const Json& value);

    bool ok() const { return ok_; }

private:
    // Starts a value: the separator and the line break its place in an array needs.
    void Place();
    void Open(char bracket);
    void Close(char bracket);
    void NewLine(std::size_t depth);
    void Quote(std::string_view text);

    std::string& out_;
    bool pretty_;
    unsigned indent_;
    bool ok_ = true;
    // Per open container: whether it holds anything yet.
    std::vector<bool> filled_;
    bool afterKey_ = false;
};

} // namespace engine::save
