/*
 * Builds JSON text in the caller's string as the calls arrive, keeping one flag per open container
 * to decide where commas and line breaks go. Values and opening brackets pass through Place, which
 * writes the separator, while Key writes its own and tells Place to stay silent for the value that
 * follows. Escaping, doubles and whole documents are left to nlohmann so that the bytes agree.
 */
#include "engine/save/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace engine::save {

namespace {

// Text nlohmann writes as it stands: printable ASCII without a quote or a backslash.
bool Plain(std::string_view text) {
    // A false answer costs only the slower route through nlohmann, which checks UTF-8 and escapes.
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\')
            return false;
    }
    return true;
}

} // namespace

JsonWriter::JsonWriter(std::string& out, bool pretty, unsigned indent)
    : out_(out), pretty_(pretty), indent_(indent) {}

void JsonWriter::Append(std::string& out, const Json& value, bool pretty, unsigned indent) {
    nlohmann::detail::serializer<Json> writer(nlohmann::detail::output_adapter<char>(out), ' ');
    writer.dump(value, pretty, false, pretty ? 2 : 0, indent);
}

void JsonWriter::NewLine(std::size_t depth) {
    out_ += '\n';
    out_.append(indent_ + 2 * depth, ' ');
}

void JsonWriter::Place() {
    // A value after its key stays on the key's line, and Key has already written the comma.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (filled_.empty())
        return;
    if (filled_.back())
        out_ += ',';
    filled_.back() = true;
    if (pretty_)
        NewLine(filled_.size());
}

void JsonWriter::Key(std::string_view name) {
    afterKey_ = false;
    if (filled_.back())
        out_ += ',';
    filled_.back() = true;
    if (pretty_)
        NewLine(filled_.size());
    Quote(name);
    out_ += pretty_ ? ": " : ":";
    afterKey_ = true;
}

void JsonWriter::Open(char bracket) {
    Place();
    out_ += bracket;
    // Pushed after Place, so the bracket counts as an item of the container around it.
    filled_.push_back(false);
}

void JsonWriter::Close(char bracket) {
    const bool filled = filled_.back();
    // Popped before the line break, so the bracket lines up with the line that opened it; an empty
    // container stays "[]" or "{}".
    filled_.pop_back();
    if (filled && pretty_)
        NewLine(filled_.size());
    out_ += bracket;
}

void JsonWriter::Int(int64_t value) {
    Place();
    // The longest int64_t takes 20 characters, so the conversion cannot run out of room.
    char text[24];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    out_.append(text, static_cast<std::size_t>(end - text));
}

void JsonWriter::Bool(bool value) {
    Place();
    out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
    Place();
    out_ += "null";
}

void JsonWriter::Number(double value) {
    Place();
    if (!std::isfinite(value)) {
        ok_ = false;
        return;
    }
    char text[64];
    const char* end = nlohmann::detail::to_chars(text, text + sizeof text, value);
    out_.append(text, static_cast<std::size_t>(end - text));
}

void JsonWriter::String(std::string_view text) {
    Place();
    Quote(text);
}

void JsonWriter::Quote(std::string_view text) {
    if (Plain(text)) {
        out_ += '"';
        out_.append(text);
        out_ += '"';
        return;
    }
    // Escapes and UTF-8 checks as nlohmann makes them.
    try {
        Append(out_, Json(std::string(text)), false, 0);
    } catch (const Json::exception&) {
        ok_ = false;
    }
}

void JsonWriter::Value(const Json& value) {
    Place();
    if (CheckStorable(value, kMaxNesting)) {
        ok_ = false;
        return;
    }
    try {
        // The open containers deepen the indent: with indent_ 4 and one array open, the document's
        // later lines build on 6.
        Append(out_, value, pretty_, indent_ + 2 * unsigned(filled_.size()));
    } catch (const Json::exception&) {
        ok_ = false;
    }
}

} // namespace engine::save
