#pragma once
// One fuzz input for the mini-games' score file, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are "Save V2/MiniGames Raw.es3" in a fresh data folder, a best is read
// and a higher one written, then a second run reads it back. Whatever the bytes, a best reads 0 or
// more, the new best reaches the disk, a readable file keeps every key it held, and an unreadable one
// is kept byte for byte as "….damaged" with exactly one error.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "game/hub/minigames/frame/MiniGameScoreFile.h"
#include "game/services/VeskSave.h"

#include <climits>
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

struct MiniGameScoresOutcome {
    // The file read as it was rather than kept aside.
    bool opened = false;
    std::optional<std::string> fault;
};

inline std::string ReadScoreBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline MiniGameScoresOutcome FuzzMiniGameScoresInput(const uint8_t* data, size_t size,
                                                     const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir / "Save V2");
    const fs::path file = dataDir / MiniGameScoreFile::FILE_PATH;
    const fs::path damaged = dataDir / MiniGameScoreFile::DAMAGED_PATH;
    std::ofstream(file, std::ios::binary) << bytes;

    int errors = 0;
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Log::SetSink([&](const engine::LogRecord& record) {
        if (record.level == engine::LogLevel::Error && record.message.starts_with("The mini-game scores"))
            ++errors;
    });
    engine::EngineConfig config;
    config.dataDir = dataDir;

    // The save library's own reader decides what the score file should have made of the bytes.
    std::optional<std::vector<std::string>> keys;
    try {
        keys = engine::save::SaveFile::FromBytes(
                   bytes, engine::save::SaveSettings::Raw(MiniGameScoreFile::FILE_PATH))
                   .GetKeys();
    } catch (const engine::save::SaveReadError&) {
    }

    MiniGameScoresOutcome outcome;
    auto fail = [&](std::string fault) {
        if (!outcome.fault)
            outcome.fault = std::move(fault);
    };
    int written = 0;
    try {
        {
            // Each run starts from the program's first state, as a start of the program does.
            engine::StaticReset::RunAll();
            engine::Engine run(config);
            const int best = MiniGameScoreFile::Read("ZuriSquash");
            if (best < 0)
                fail("a best read below 0");
            written = best < INT_MAX ? best + 1 : best;
            if (!MiniGameScoreFile::Write("ZuriSquash", written))
                fail("the new best did not reach the disk");
            outcome.opened = errors == 0;
        }
        if (errors != (keys ? 0 : 1))
            fail("logged " + std::to_string(errors) + " errors for a file that " +
                 (keys ? "reads" : "does not read"));
        if (!keys && ReadScoreBytes(damaged) != bytes)
            fail("the unreadable file was not kept whole");
        if (keys && fs::exists(damaged))
            fail("a readable file was kept aside");

        engine::StaticReset::RunAll();
        engine::Engine again(config);
        if (MiniGameScoreFile::Read("ZuriSquash") != written)
            fail("the new best did not read back");
        const auto reopened = VeskSave::GetCache(MiniGameScoreFile::FILE_PATH, false);
        for (const std::string& key : keys.value_or(std::vector<std::string>{}))
            if (!reopened || !reopened->KeyExists(key))
                fail("the key '" + key + "' was lost");
    } catch (const std::exception& e) {
        fail(std::string("threw: ") + e.what());
    }
    engine::Log::SetSink(nullptr);
    engine::StaticReset::RunAll();
    fs::remove_all(dataDir, ec);
    return outcome;
}

} // namespace zurifuzz
