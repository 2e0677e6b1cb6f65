#pragma once
// One save file in memory: typed values under string keys in first-write order, read once when the
// object opens and written only by Sync(), raw (pretty JSON) or encrypted, always atomically.

#include "engine/core/OrderedMap.h"
#include "engine/save/JsonReader.h"
#include "engine/save/JsonWriter.h"
#include "engine/save/SaveCipher.h"
#include "engine/save/SaveSettings.h"
#include "engine/save/SaveValue.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::save {

class SaveFile {
public:
    // Larger files are refused before they are read, and never written.
    static constexpr std::size_t kMaxFileSize = std::size_t(64) << 20;

    // Reads the file the settings name below the data folder; a missing file gives an empty object.
    // Throws SaveReadError (no object results) or SavePathError.
    explicit SaveFile(SaveSettings settings);
    // An empty object that has read nothing.
    static SaveFile New(SaveSettings settings);
    // Reads content already in memory, as the constructor reads the file's bytes. With a limit, an
    // array beyond it throws JsonReader::TooManyItems before the rest is built.
    static SaveFile FromBytes(std::string_view bytes, SaveSettings settings,
                              const JsonReader::ItemLimit* limit = nullptr);

    // Starts deriving side by side, on worker threads, the keys of the encrypted files among these, so
    // that opening them later in the run waits at most for their own key; files that are missing or
    // do not read as encrypted are passed over.
    static void PrepareKeys(std::span<const SaveSettings> files);

    const SaveSettings& settings() const { return settings_; }
    // A later Sync writes to the new path in the new mode.
    void SetSettings(SaveSettings settings) { settings_ = std::move(settings); }

    // Stores the value (an existing key keeps its place). A value with a non-finite number, a string
    // that is not UTF-8 or nesting too deep is refused at once with a logged error and false, so that
    // it cannot make a later write fail.
    template <StorableType T>
    bool Save(const std::string& key, const T& value) {
        return Store(key, SaveCodec<T>::tag, SaveCodec<T>::Encode(value));
    }
    bool Save(const std::string& key, const char* value) { return Save(key, std::string(value)); }

    // The stored value when its tag is T's, or a number that converts to T exactly; a missing key or
    // a stored "none" gives the default; another tag gives the default and one logged error. Content
    // that does not decode under a matching tag throws SaveReadError (damaged JSON).
    template <StorableType T>
    T Load(const std::string& key, const T& defaultValue) const {
        auto it = entries_.find(key);
        if (it == entries_.end())
            return defaultValue;
        const Entry& entry = it->second;
        if (entry.tag == SaveCodec<T>::tag) {
            const Json& value = Decoded(key, entry);
            if constexpr (NullableType<T>) {
                if (value.is_null())
                    return defaultValue;
            }
            try {
                return SaveCodec<T>::Decode(value);
            } catch (const DecodeError& e) {
                ThrowDamaged(key, e.what());
            }
        }
        if constexpr (NumericType<T>) {
            if (IsNumericTag(entry.tag)) {
                if (auto converted = ConvertNumber<T>(entry.tag, entry.value))
                    return *converted;
            }
        }
        LogWrongTag(key, entry.tag, SaveCodec<T>::tag);
        return defaultValue;
    }
    std::string Load(const std::string& key, const char* defaultValue) const {
        return Load<std::string>(key, std::string(defaultValue));
    }

    bool KeyExists(const std::string& key) const { return entries_.contains(key); }
    // The type tag stored with the key's value; empty for a missing key.
    std::string_view TagOf(const std::string& key) const;
    bool DeleteKey(const std::string& key) { return entries_.erase(key) > 0; }
    void Clear() { entries_.clear(); }
    std::vector<std::string> GetKeys() const;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The bytes Sync would write: pretty JSON with a final newline, or the encrypted form of the
    // compact JSON. Equal content gives equal raw bytes. Throws SaveWriteError.
    std::string Serialize() const;
    // The bytes Serialize gives for a raw file that holds only `key`, a value of type `tag` written by
    // `write` straight into the text (`sizeHint` bytes reserved for it), so that a large record is
    // never built as a document. None when the writer failed: the caller then stores the value
    // through Save, which refuses it as usual.
    static std::optional<std::string> SerializeOne(std::string_view key, std::string_view tag,
                                                   std::size_t sizeHint,
                                                   const std::function<void(JsonWriter&)>& write);
    // Writes the file atomically, or removes it when the object is empty. Throws SaveWriteError (the
    // old file is then untouched) or SavePathError.
    void Sync();

private:
    struct Entry {
        std::string tag;
        // A large list, dict or record read from the file stays its checked text until a Load asks
        // for it, so that opening a file builds only what is read of it (a slot's summary, not its
        // every world). `text` is empty once `value` holds the document.
        mutable Json value;
        mutable std::string text;
    };

    SaveFile(SaveSettings settings, int);
    void Parse(std::string_view bytes, const JsonReader::ItemLimit* limit = nullptr);
    void ParseJson(std::string_view text, const JsonReader::ItemLimit* limit);
    void ParseDocument(std::string_view text, const JsonReader::ItemLimit* limit);
    // The entry's value, built from its text on first use.
    const Json& Decoded(const std::string& key, const Entry& entry) const;
    bool Store(const std::string& key, std::string_view tag, Json value);
    std::string Compact() const;
    std::string Pretty() const;
    [[noreturn]] void ThrowDamaged(const std::string& key, const std::string& why) const;
    void LogWrongTag(const std::string& key, std::string_view stored, std::string_view asked) const;

    SaveSettings settings_;
    OrderedMap<std::string, Entry> entries_;
    // The salt read with the file (or made for its first encrypted write) and the key derived from it.
    mutable SaveKey key_;
};

} // namespace engine::save
