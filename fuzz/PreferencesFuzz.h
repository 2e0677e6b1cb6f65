#pragma once
// One fuzz input for the preferences store, shared by the libFuzzer target and the test that replays
// its corpus: the bytes are "Preferences.json" in a fresh data folder, read through the store, which
// then stores a value and saves. Whatever the bytes, the store must answer, save, keep every key it
// read, and keep an unreadable file byte for byte in "Preferences.json.damaged".

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/save/Preferences.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zurifuzz {

struct PreferencesOutcome {
    // The store read the file rather than starting empty.
    bool opened = false;
    // What the store got wrong, if anything.
    std::optional<std::string> fault;
};

inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline PreferencesOutcome FuzzPreferencesInput(const uint8_t* data, size_t size,
                                               const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    using engine::save::Preferences;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir);
    const fs::path file = dataDir / "Preferences.json";
    const fs::path damaged = dataDir / "Preferences.json.damaged";
    std::ofstream(file, std::ios::binary) << bytes;

    int openErrors = 0;
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Log::SetSink([&](const engine::LogRecord& record) {
        // Only the store's own lines: a stored value of another type is logged by the file, not here.
        if (record.level == engine::LogLevel::Error && record.message.starts_with("Preferences: "))
            ++openErrors;
    });
    engine::EngineConfig config;
    config.dataDir = dataDir;

    // The file's own reader decides what the store should have made of the bytes.
    std::optional<std::vector<std::string>> keys;
    try {
        keys = engine::save::SaveFile::FromBytes(bytes, engine::save::SaveSettings::Raw("Preferences.json"))
                   .GetKeys();
    } catch (const engine::save::SaveReadError&) {
    }

    PreferencesOutcome outcome;
    auto fail = [&](std::string fault) {
        if (!outcome.fault)
            outcome.fault = std::move(fault);
    };
    try {
        {
            engine::Engine run(config);
            (void)Preferences::HasKey("DeviceId");
            (void)Preferences::GetString("DeviceId", "none");
            (void)Preferences::GetString("OfflineSegmentQueue");
            Preferences::SetString("DeviceId", "fuzz-device");
            Preferences::Save();
        }
        outcome.opened = openErrors == 0;
        if (openErrors != (keys ? 0 : 1))
            fail("logged " + std::to_string(openErrors) + " errors for a file that " +
                 (keys ? "reads" : "does not read"));
        if (!keys && ReadWholeFile(damaged) != bytes)
            fail("the unreadable file was not kept whole");
        if (keys && fs::exists(damaged))
            fail("a readable file was moved aside");

        const int errorsBefore = openErrors;
        engine::Engine again(config);
        if (Preferences::GetString("DeviceId") != "fuzz-device")
            fail("the saved value did not read back");
        for (const std::string& key : keys.value_or(std::vector<std::string>{})) {
            if (!Preferences::HasKey(key))
                fail("the key '" + key + "' was lost");
        }
        if (openErrors != errorsBefore)
            fail("the saved file did not open again");
    } catch (const std::exception& e) {
        fail(std::string("threw: ") + e.what());
    }
    engine::Log::SetSink(nullptr);
    fs::remove_all(dataDir, ec);
    return outcome;
}

} // namespace zurifuzz
