#include "engine/save/SaveFile.h"

#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/JsonCursor.h"
#include "engine/save/JsonReader.h"
#include "engine/save/JsonWriter.h"
#include "engine/save/SaveKeyCache.h"
#include "engine/save/SavePath.h"
#include "engine/save/SaveReadError.h"
#include "engine/save/SaveWriteError.h"
#include "engine/text/ShownName.h"
#include "engine/text/Utf8.h"

#include <unistd.h>

namespace engine::save {

namespace {

std::string Quoted(std::string_view text) {
    return Json(std::string(text)).dump();
}

} // namespace

SaveFile::SaveFile(SaveSettings settings, int) : settings_(std::move(settings)) {}

namespace {

// A path that a link leads out of the data folder is, to the file's readers and writers, a file that
// cannot be read or written: they already handle those, and nothing is read or written through it. A
// path refused by its text stays the caller's fault.
std::filesystem::path ResolveToRead(const std::string& path) {
    try {
        return ResolvePath(path);
    } catch (const SavePathError& error) {
        if (!error.throughALink())
            throw;
        throw SaveReadError(path, SaveReadReason::Unreadable, error.reason());
    }
}

std::filesystem::path ResolveToWrite(const std::string& path) {
    try {
        return ResolvePath(path);
    } catch (const SavePathError& error) {
        if (!error.throughALink())
            throw;
        throw SaveWriteError(path, error.reason());
    }
}

} // namespace

SaveFile::SaveFile(SaveSettings settings) : settings_(std::move(settings)) {
    const auto file = ResolveToRead(settings_.path);
    // What a writer killed part-way left beside the file would otherwise stay until the next write.
    RemoveStaleTemporaries(file);
    if (auto bytes = ReadFileLimited(file, kMaxFileSize, settings_.path))
        Parse(*bytes);
}

SaveFile SaveFile::New(SaveSettings settings) {
    return SaveFile(std::move(settings), 0);
}

SaveFile SaveFile::FromBytes(std::string_view bytes, SaveSettings settings,
                             const JsonReader::ItemLimit* limit) {
    SaveFile file(std::move(settings), 0);
    if (bytes.size() > kMaxFileSize)
        throw SaveReadError(file.settings_.path, SaveReadReason::TooLarge);
    file.Parse(bytes, limit);
    return file;
}

void SaveFile::PrepareKeys(std::span<const SaveSettings> files) {
    std::vector<SaveKeyRequest> requests;
    for (const SaveSettings& settings : files) {
        if (!settings.encrypted())
            continue;
        try {
            const int fd = OpenRegularFile(ResolvePath(settings.path), settings.path);
            if (fd < 0)
                continue;
            std::string head(SaveCipher::kHeaderSize + SaveCipher::kTagSize, '\0');
            const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
            ::close(fd);
            head.resize(got > 0 ? std::size_t(got) : 0);
            const SaveCipherHeader header = SaveCipher::ReadHeader(head, settings.path);
            requests.push_back({settings.password, header.salt, header.iterations});
        } catch (const std::exception&) {
            // Missing, unreadable or not encrypted: the open itself says so.
        }
    }
    SaveKeyCache::DeriveAll(requests);
}

void SaveFile::Parse(std::string_view bytes, const JsonReader::ItemLimit* limit) {
    if (settings_.encrypted()) {
        const SaveCipherHeader header = SaveCipher::ReadHeader(bytes, settings_.path);
        key_ = SaveKeyCache::Get(settings_.password, header.salt, header.iterations);
        ParseJson(SaveCipher::Decrypt(bytes, key_, settings_.path), limit);
        return;
    }
    if (SaveCipher::HasMagic(bytes))
        throw SaveReadError(settings_.path, SaveReadReason::EncryptedOpenedRaw);
    if (bytes.starts_with("\xEF\xBB\xBF"))
        throw SaveReadError(settings_.path, SaveReadReason::NotASaveFile, "starts with a byte order mark");
    ParseJson(bytes, limit);
}

namespace {

// Below this many bytes a value is built at once: building it costs less than keeping its text.
constexpr std::size_t kDeferredValueBytes = 1024;

// A list or dict needs only its kind, which its first byte gives; a record's content is its
// reader's to judge, when it is read.
bool MayDefer(std::string_view tag, JsonCursor::Kind kind) {
    if (tag == "list")
        return kind == JsonCursor::Kind::Array;
    if (tag == "dict")
        return kind == JsonCursor::Kind::Object;
    return !IsBuiltInTag(tag) && (kind == JsonCursor::Kind::Array || kind == JsonCursor::Kind::Object);
}

struct Refusal {
    SaveReadReason reason;
    std::string detail;
};

} // namespace

// One pass checks the whole text's grammar and nesting, as the document reader would, and finds each
// member's tag and value; the members are then judged in the order the document would give them (a
// repeated key replacing the earlier one in place), so a file reads or is refused exactly as it was
// when the whole document was built first.
void SaveFile::ParseJson(std::string_view text, const JsonReader::ItemLimit* limit) {
    if (limit) {
        ParseDocument(text, limit);
        return;
    }
    struct Member {
        Entry entry;
        std::optional<Refusal> refusal;
        std::optional<std::string> warning;
    };
    // At a member's value: its parts, and what the document's reading would say of them.
    auto readMember = [&](JsonCursor& cursor, const std::string& key) {
        Member member;
        bool typed = cursor.Peek() == JsonCursor::Kind::Object;
        bool tagIsString = false, haveTag = false, haveValue = false;
        std::string tag;
        std::size_t valueBegin = 0, valueEnd = 0;
        auto valueKind = JsonCursor::Kind::Null;
        if (!typed) {
            cursor.Skip();
        } else {
            cursor.BeginObject();
            std::string_view field;
            while (cursor.NextKey(field)) {
                if (field == "type") {
                    haveTag = true;
                    tagIsString = cursor.Peek() == JsonCursor::Kind::String;
                    if (tagIsString)
                        tag = std::string(cursor.ReadString());
                    else
                        cursor.Skip();
                } else if (field == "value") {
                    haveValue = true;
                    valueKind = cursor.Peek();
                    valueBegin = cursor.Offset();
                    cursor.Skip();
                    valueEnd = cursor.Offset();
                } else {
                    typed = false;
                    cursor.Skip();
                }
            }
        }
        if (!typed || !haveTag || !tagIsString || !haveValue) {
            member.refusal =
                Refusal{SaveReadReason::NotASaveFile, "member '" + key + "' is not a typed value"};
            return member;
        }
        const std::string_view valueText = text.substr(valueBegin, valueEnd - valueBegin);
        member.entry.tag = std::move(tag);
        const std::string& kind = member.entry.tag;
        if (valueText.size() >= kDeferredValueBytes && MayDefer(kind, valueKind)) {
            member.entry.text = std::string(valueText);
            return member;
        }
        Json& value = member.entry.value;
        value = JsonReader::Read(valueText, kMaxNesting);
        if (!IsBuiltInTag(kind))
            return member;
        // One number past its type's range costs that key its exact value, not the file.
        const bool numeric = IsNumericTag(kind) || kind == "Vector2Int" || kind == "Vector3";
        const std::string before = numeric ? value.dump() : std::string();
        if (numeric && ClampToRange(kind, value))
            member.warning =
                fmt::format("Save file '{}': key '{}' holds {}, outside the {} range; {} is used instead",
                            settings_.path, ShownName(key), ShownName(before), kind, value.dump());
        try {
            ValidateBuiltIn(kind, value);
        } catch (const DecodeError& e) {
            member.refusal = Refusal{SaveReadReason::DamagedJson, "key '" + key + "': " + e.what()};
        }
        return member;
    };
    OrderedMap<std::string, Member> members;
    std::optional<Refusal> topLevel;
    try {
        JsonCursor cursor(text, kMaxNesting);
        if (cursor.Peek() != JsonCursor::Kind::Object) {
            cursor.Skip();
            topLevel = Refusal{SaveReadReason::NotASaveFile, "the top level is not an object"};
        } else {
            cursor.BeginObject();
            std::string_view name;
            while (cursor.NextKey(name)) {
                std::string key(name);
                members.insert_or_assign(key, readMember(cursor, key));
            }
        }
        cursor.Finish();
    } catch (const JsonReader::NestingError&) {
        throw SaveReadError(settings_.path, SaveReadReason::TooDeep);
    } catch (const JsonReader::SyntaxError& e) {
        throw SaveReadError(settings_.path, SaveReadReason::DamagedJson, e.what());
    }
    if (topLevel)
        throw SaveReadError(settings_.path, topLevel->reason, topLevel->detail);
    OrderedMap<std::string, Entry> entries;
    for (auto& [key, member] : members) {
        if (member.warning)
            Log::Warning("{}", *member.warning);
        if (member.refusal)
            throw SaveReadError(settings_.path, member.refusal->reason, member.refusal->detail);
        entries.insert_or_assign(key, std::move(member.entry));
    }
    entries_ = std::move(entries);
}

void SaveFile::ParseDocument(std::string_view text, const JsonReader::ItemLimit* limit) {
    Json root;
    try {
        root = JsonReader::Read(text, kMaxNesting, limit);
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
            // One number past its type's range costs that key its exact value, not the file.
            const bool numeric = IsNumericTag(tag) || tag == "Vector2Int" || tag == "Vector3";
            const std::string before = numeric ? value->dump() : std::string();
            if (numeric && ClampToRange(tag, *value))
                Log::Warning("Save file '{}': key '{}' holds {}, outside the {} range; {} is used instead",
                             settings_.path, ShownName(key), ShownName(before), tag, value->dump());
            try {
                ValidateBuiltIn(tag, *value);
            } catch (const DecodeError& e) {
                throw SaveReadError(settings_.path, SaveReadReason::DamagedJson,
                                    "key '" + key + "': " + e.what());
            }
        }
        entries.insert_or_assign(key, Entry{tag, std::move(*value), {}});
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
    entries_.insert_or_assign(key, Entry{std::string(tag), std::move(value), {}});
    return true;
}

std::vector<std::string> SaveFile::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        keys.push_back(key);
    return keys;
}

namespace {

// One member of the pretty file; the value's lines after its first sit four spaces in.
template <class WriteValue>
void AppendPrettyMember(std::string& out, std::string_view key, std::string_view tag,
                        WriteValue&& writeValue) {
    out += "  ";
    out += Quoted(key);
    out += ": {\n    \"type\": ";
    out += Quoted(tag);
    out += ",\n    \"value\": ";
    writeValue(out);
    out += "\n  }";
}

} // namespace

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
        const Json& value = Decoded(key, entry);
        AppendPrettyMember(out, key, entry.tag,
                           [&](std::string& text) { JsonWriter::Append(text, value, true, 4); });
    }
    out += "\n}\n";
    return out;
}

std::optional<std::string> SaveFile::SerializeOne(std::string_view key, std::string_view tag,
                                                  std::size_t sizeHint,
                                                  const std::function<void(JsonWriter&)>& write) {
    if (!Utf8::IsValid(key))
        return std::nullopt;
    std::string out;
    out.reserve(sizeHint + 64 + key.size() + tag.size());
    out += "{\n";
    bool ok = true;
    AppendPrettyMember(out, key, tag, [&](std::string& text) {
        JsonWriter writer(text, true, 4);
        write(writer);
        ok = writer.ok();
    });
    out += "\n}\n";
    if (!ok)
        return std::nullopt;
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
        // Text kept from the file is JSON by the reader's own grammar, and goes back as it came.
        if (!entry.text.empty())
            out += entry.text;
        else
            JsonWriter::Append(out, entry.value, false, 0);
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
            key_ = SaveKeyCache::NewKey(settings_.password);
        return SaveCipher::Encrypt(Compact(), key_);
    } catch (const std::runtime_error& e) {
        throw SaveWriteError(settings_.path, e.what());
    }
}

void SaveFile::Sync() {
    const auto file = ResolveToWrite(settings_.path);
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

const Json& SaveFile::Decoded(const std::string& key, const Entry& entry) const {
    if (!entry.text.empty()) {
        try {
            entry.value = JsonReader::Read(entry.text, kMaxNesting);
        } catch (const std::runtime_error& e) {
            ThrowDamaged(key, e.what());
        }
        std::string().swap(entry.text);
    }
    return entry.value;
}

void SaveFile::ThrowDamaged(const std::string& key, const std::string& why) const {
    throw SaveReadError(settings_.path, SaveReadReason::DamagedJson, "key '" + key + "': " + why);
}

std::string_view SaveFile::TagOf(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? std::string_view() : std::string_view(it->second.tag);
}

void SaveFile::LogWrongTag(const std::string& key, std::string_view stored, std::string_view asked) const {
    Log::Error("Save file '{}': key '{}' holds {}, which does not read as {}", settings_.path, key, stored,
               asked);
}

} // namespace engine::save
