#include "engine/save/SaveFile.h"

#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/JsonReader.h"
#include "engine/save/SavePath.h"
#include "engine/save/SaveReadError.h"
#include "engine/save/SaveWriteError.h"
#include "engine/text/Utf8.h"

namespace engine::save {

namespace {

// Dumped member values start at column 0; inside the file they sit `indent` spaces in. Dumped JSON
// never holds a raw newline inside a string, so every newline starts a line.
void AppendIndented(std::string& out, const std::string& text, std::string_view indent) {
    size_t start = 0;
    for (;;) {
        const size_t newline = text.find('\n', start);
        if (newline == std::string::npos) {
            out.append(text, start, std::string::npos);
            return;
        }
        out.append(text, start, newline + 1 - start);
        out.append(indent);
        start = newline + 1;
    }
}

std::string Quoted(std::string_view text) {
    return Json(std::string(text)).dump();
}

} // namespace

SaveFile::SaveFile(SaveSettings settings, int) : settings_(std::move(settings)) {}

SaveFile::SaveFile(SaveSettings settings) : settings_(std::move(settings)) {
    const auto file = ResolvePath(settings_.path);
    // What a writer killed part-way left beside the file would otherwise stay until the next write.
    RemoveStaleTemporaries(file);
    if (auto bytes = ReadFileLimited(file, kMaxFileSize, settings_.path))
        Parse(*bytes);
}

SaveFile SaveFile::New(SaveSettings settings) {
    return SaveFile(std::move(settings), 0);
}

SaveFile SaveFile::FromBytes(std::string_view bytes, SaveSettings settings) {
    SaveFile file(std::move(settings), 0);
    if (bytes.size() > kMaxFileSize)
        throw SaveReadError(file.settings_.path, SaveReadReason::TooLarge);
    file.Parse(bytes);
    return file;
}

void SaveFile::Parse(std::string_view bytes) {
    if (settings_.encrypted()) {
        const SaveCipherHeader header = SaveCipher::ReadHeader(bytes, settings_.path);
        key_ = SaveCipher::DeriveKey(settings_.password, header.salt, header.iterations);
        ParseJson(SaveCipher::Decrypt(bytes, key_, settings_.path));
        return;
    }
    if (SaveCipher::HasMagic(bytes))
        throw SaveReadError(settings_.path, SaveReadReason::EncryptedOpenedRaw);
    if (bytes.starts_with("\xEF\xBB\xBF"))
        throw SaveReadError(settings_.path, SaveReadReason::NotASaveFile, "starts with a byte order mark");
    ParseJson(bytes);
}

void SaveFile::ParseJson(std::string_view text) {
    Json root;
    try {
        root = JsonReader::Read(text, kMaxNesting);
    } catch (const JsonReader::NestingError&) {
        throw SaveReadError(settings_.path, SaveReadReason::TooDeep);
    } catch (const JsonReader::SyntaxError& e) {
        throw SaveReadError(settings_.path, SaveReadReason::DamagedJson, e.what());
    }
    if (!root.is_object())
        throw SaveReadError(settings_.path, SaveReadReason::NotASaveFile, "the top level is not an object");

    OrderedMap<std::string, Entry> entries;
    for (auto& [key, member] : root.items()) {
        auto type = member.is_object() ? member.find("type") : member.end();
        auto value = member.is_object() ? member.find("value") : member.end();
        if (member.size() != 2 || type == member.end() || !type->is_string() || value == member.end())
            throw SaveReadError(settings_.path, SaveReadReason::NotASaveFile,
                                "member '" + key + "' is not a typed value");
        const std::string& tag = type->get_ref<const std::string&>();
        if (IsBuiltInTag(tag)) {
            try {
                ValidateBuiltIn(tag, *value);
            } catch (const DecodeError& e) {
                throw SaveReadError(settings_.path, SaveReadReason::DamagedJson,
                                    "key '" + key + "': " + e.what());
            }
        }
        entries.insert_or_assign(key, Entry{tag, std::move(*value)});
    }
    entries_ = std::move(entries);
}

bool SaveFile::Store(const std::string& key, std::string_view tag, Json value) {
    std::optional<std::string> refusal;
    if (!Utf8::IsValid(key))
        refusal = "the key is not valid UTF-8";
    else
        // The file's top object and the member's own object hold the value.
        refusal = CheckStorable(value, kMaxNesting - 2);
    if (refusal) {
        Log::Error("Save file '{}': refused to store key '{}': {}", settings_.path, key, *refusal);
        return false;
    }
    entries_.insert_or_assign(key, Entry{std::string(tag), std::move(value)});
    return true;
}

std::vector<std::string> SaveFile::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        keys.push_back(key);
    return keys;
}

// Written member by member rather than through one document, so that saving never copies the values.
std::string SaveFile::Pretty() const {
    if (entries_.empty())
        return "{}\n";
    std::string out = "{\n";
    bool first = true;
    for (const auto& [key, entry] : entries_) {
        if (!first)
            out += ",\n";
        first = false;
        out += "  ";
        out += Quoted(key);
        out += ": {\n    \"type\": ";
        out += Quoted(entry.tag);
        out += ",\n    \"value\": ";
        AppendIndented(out, entry.value.dump(2), "    ");
        out += "\n  }";
    }
    out += "\n}\n";
    return out;
}

std::string SaveFile::Compact() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, entry] : entries_) {
        if (!first)
            out += ',';
        first = false;
        out += Quoted(key);
        out += ":{\"type\":";
        out += Quoted(entry.tag);
        out += ",\"value\":";
        out += entry.value.dump();
        out += '}';
    }
    out += '}';
    return out;
}

std::string SaveFile::Serialize() const {
    if (!settings_.encrypted())
        return Pretty();
    try {
        // One derivation per file: the salt stays while the password and the count do.
        if (!key_.valid || key_.password != settings_.password || key_.iterations != SaveCipher::kIterations)
            key_ = SaveCipher::NewKey(settings_.password);
        return SaveCipher::Encrypt(Compact(), key_);
    } catch (const std::runtime_error& e) {
        throw SaveWriteError(settings_.path, e.what());
    }
}

void SaveFile::Sync() {
    const auto file = ResolvePath(settings_.path);
    if (entries_.empty()) {
        RemoveFileDurably(file);
        return;
    }
    const std::string bytes = Serialize();
    if (bytes.size() > kMaxFileSize)
        throw SaveWriteError(settings_.path, "over 64 MiB, too large to be read back");
    WriteFileAtomic(file, bytes);
    if (PlayTrace::IsOpen())
        PlayTrace::Write("save", PlayTrace::Quote(PlayTrace::DataRelative(file)));
}

void SaveFile::ThrowDamaged(const std::string& key, const std::string& why) const {
    throw SaveReadError(settings_.path, SaveReadReason::DamagedJson, "key '" + key + "': " + why);
}

void SaveFile::LogWrongTag(const std::string& key, std::string_view stored, std::string_view asked) const {
    Log::Error("Save file '{}': key '{}' holds {}, which does not read as {}", settings_.path, key, stored,
               asked);
}

} // namespace engine::save
