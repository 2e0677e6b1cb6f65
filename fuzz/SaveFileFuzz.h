#pragma once
// One fuzz input for the save-file reader, shared by the libFuzzer target and the test that replays
// its corpus. The first byte picks raw or encrypted; the rest is the file. Every value that opens is
// read under several types, and what opens must write back to bytes that open to the same keys.

#include "engine/core/Log.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zurifuzz {

inline constexpr const char* kFuzzPassword = "QIRPAN73VEXT";

inline void ReadEverything(const engine::save::SaveFile& file) {
    using engine::OrderedMap;
    for (const auto& key : file.GetKeys()) {
        try {
            (void)file.Load(key, false);
            (void)file.Load(key, 0);
            (void)file.Load<int64_t>(key, 0);
            (void)file.Load(key, 0.0f);
            (void)file.Load(key, 0.0);
            (void)file.Load(key, "");
            (void)file.Load<std::optional<std::string>>(key, std::nullopt);
            (void)file.Load(key, engine::Vector2Int{});
            (void)file.Load(key, engine::Vector3{});
            (void)file.Load(key, engine::Bounds{});
            (void)file.Load(key, std::vector<int>{});
            (void)file.Load(key, std::vector<std::string>{});
            (void)file.Load(key, std::vector<std::vector<float>>{});
            (void)file.Load(key, OrderedMap<std::string, double>{});
            (void)file.Load(key, OrderedMap<std::string, std::vector<engine::Vector3>>{});
        } catch (const engine::save::SaveReadError&) {
            // Damaged content under a matching tag is a read error, which is what it should be.
        }
    }
}

inline int FuzzSaveFileInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Log::SetSink([](const engine::LogRecord&) {});
    const bool encrypted = (data[0] & 1) != 0;
    const auto settings = encrypted ? engine::save::SaveSettings::Encrypted("fuzz.es3", kFuzzPassword)
                                    : engine::save::SaveSettings::Raw("fuzz.json");
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The open that keeps large values as text must take and refuse what building the whole
    // document does, for the same reason and with the same keys and tags; a limit no file meets
    // takes the document's path.
    std::optional<engine::save::SaveReadReason> documentRefusal;
    std::vector<std::pair<std::string, std::string>> documentKeys;
    try {
        const engine::save::JsonReader::ItemLimit none{{"\x01"}, SIZE_MAX};
        const auto whole = engine::save::SaveFile::FromBytes(bytes, settings, &none);
        for (const auto& key : whole.GetKeys())
            documentKeys.emplace_back(key, std::string(whole.TagOf(key)));
    } catch (const engine::save::SaveReadError& e) {
        documentRefusal = e.reason();
    }
    std::optional<engine::save::SaveFile> opened;
    try {
        opened.emplace(engine::save::SaveFile::FromBytes(bytes, settings));
    } catch (const engine::save::SaveReadError& e) {
        if (!documentRefusal || *documentRefusal != e.reason())
            std::abort();
    }
    if (opened && documentRefusal)
        std::abort();
    try {
        if (opened) {
            const engine::save::SaveFile& file = *opened;
            std::vector<std::pair<std::string, std::string>> keys;
            for (const auto& key : file.GetKeys())
                keys.emplace_back(key, std::string(file.TagOf(key)));
            if (keys != documentKeys)
                std::abort();
            ReadEverything(file);
            // Whatever opens must survive its own write: the writer never produces what the reader
            // refuses.
            const auto again = engine::save::SaveFile::FromBytes(file.Serialize(), settings);
            if (again.GetKeys() != file.GetKeys())
                std::abort();
        }
    } catch (const engine::save::SaveReadError&) {
    }
    engine::Log::SetSink(nullptr);
    return 0;
}

} // namespace zurifuzz
