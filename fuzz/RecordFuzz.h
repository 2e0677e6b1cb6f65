#pragma once
// One fuzz input for each reader of the records a player's disk holds, beyond the save library's own
// decoding: the folder head, the editor's preferences, the progress file's records and the settings
// file. Shared by the libFuzzer targets and the tests that replay their corpora. Each input runs in a
// fresh engine on its own data folder; the outcome counts the errors the readers logged and the
// refusals they threw, and names as a fault what no input may cause: an exception a reader lets
// escape, a value outside its range, or a record that does not read back as it was written.

#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelFolderData.h"
#include "Vesk.LD.Runtime/model/LevelLimits.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "game/services/GameProgressData.h"
#include "game/services/GameSettings.h"
#include "game/services/LevelMapData.h"
#include "game/services/LevelMapSetting.h"
#include "game/services/PlayerSkinManager.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace zurifuzz {

struct RecordOutcome {
    // Error lines the readers logged, and SaveReadErrors they threw to their callers.
    int errors = 0;
    int refusals = 0;
    // What the readers got wrong, if anything.
    std::optional<std::string> fault;

    bool refused() const { return errors + refusals > 0; }
    void Fail(std::string what) {
        if (!fault)
            fault = std::move(what);
    }
};

namespace detail {

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs `read` in a fresh engine on an empty `dataDir`, counting error lines; the folder is removed
// afterwards.
inline RecordOutcome RunInEngine(const std::filesystem::path& dataDir,
                                 const std::function<void(RecordOutcome&)>& read) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir);
    RecordOutcome outcome;
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Log::SetSink([&](const engine::LogRecord& record) {
        if (record.level == engine::LogLevel::Error)
            ++outcome.errors;
    });
    // Statics outlive an engine: each input starts from none.
    engine::StaticReset::RunAll();
    try {
        engine::EngineConfig config;
        config.dataDir = dataDir;
        engine::Engine run(config);
        read(outcome);
    } catch (const std::exception& error) {
        outcome.Fail(std::string("threw: ") + error.what());
    }
    engine::StaticReset::RunAll();
    engine::Log::SetSink(nullptr);
    fs::remove_all(dataDir, ec);
    return outcome;
}

// The record stored and read back through a file's bytes, as the next run would read it.
template <class T>
std::optional<T> RoundTrip(const T& record, const std::string& key) {
    using engine::save::SaveFile;
    using engine::save::SaveSettings;
    SaveFile out = SaveFile::New(SaveSettings::Raw("round-trip.json"));
    out.Save(key, record);
    return SaveFile::FromBytes(out.Serialize(), SaveSettings::Raw("round-trip.json"))
        .Load<std::optional<T>>(key, std::nullopt);
}

template <class T>
std::string Dump(const T& record) {
    return engine::save::SaveRecord<T>::ToJson(record).dump();
}

template <class T>
void ExpectRoundTrip(RecordOutcome& outcome, const T& record, const std::string& key) {
    const std::optional<T> back = RoundTrip(record, key);
    if (!back || Dump(*back) != Dump(record))
        outcome.Fail("the record \"" + key + "\" does not read back as it was written");
}

} // namespace detail

// The bytes as a folder's "Folder Head.zfd", read through the level library.
inline RecordOutcome FuzzFolderHeadInput(std::string_view bytes, const std::filesystem::path& dataDir) {
    return detail::RunInEngine(dataDir, [&](RecordOutcome& outcome) {
        const std::filesystem::path folder = dataDir / LdDataManager::LEVELS_PATH / "Fuzz";
        detail::WriteFile(folder / "Folder Head.zfd", bytes);
        const auto head = LdDataManager::GetFolderData(folder.string());
        for (const std::string& name : head->levelNameList)
            if (name.size() > LevelLimits::kMaxNameBytes)
                outcome.Fail("a level name beyond the bound was read");
        if (head->cartName.size() > LevelLimits::kMaxNameBytes)
            outcome.Fail("a cartridge name beyond the bound was read");
        detail::ExpectRoundTrip(outcome, *head, LdDataManager::FOLDER_HEAD);
    });
}

// The bytes as the editor's preference file, read by every preference loader of the level library.
inline RecordOutcome FuzzEditorPreferencesInput(std::string_view bytes,
                                                const std::filesystem::path& dataDir) {
    return detail::RunInEngine(dataDir, [&](RecordOutcome& outcome) {
        namespace fs = std::filesystem;
        const fs::path file = dataDir / LdDataManager::SETTINGS_SAVE_PATH;
        detail::WriteFile(file, bytes);
        LdDataManager::LoadInCartsMode();
        LdDataManager::LoadArchiveFolderExpand();
        LdDataManager::LoadIsExtraCamBoundsOn();
        LdDataManager::LoadFolderSelection();
        LdDataManager::LoadToolSelectionHistory();
        LdDataManager::LoadFolderFilterDict();
        const int openErrors = outcome.errors;

        if (LdDataManager::ToolSelectionHistory.size() > size_t(LdDataManager::ToolSelectionHistoryMax))
            outcome.Fail("the tool history is longer than its bound");
        const std::string levels = LdDataManager::levelsFullPath();
        const std::string shipped = LdDataManager::resFullPath();
        const std::string& reading = LdDataManager::ReadingFolderPath;
        if (!reading.starts_with(levels) && !reading.starts_with(shipped))
            outcome.Fail("the reading folder \"" + reading + "\" lies outside the level library");
        // An unreadable file is kept whole beside the defaults.
        fs::path aside = file;
        aside += ".damaged";
        if (fs::exists(aside) && detail::ReadFile(aside) != bytes)
            outcome.Fail("the unreadable preference file was not kept whole");

        for (const auto& [folder, filter] : LdDataManager::folderFilterDict)
            detail::ExpectRoundTrip(outcome, *filter, "FolderFilter");
        // What was read is written and read again the same.
        const auto history = LdDataManager::ToolSelectionHistory;
        const auto filters = LdDataManager::folderFilterDict;
        LdDataManager::SaveToolSelectionHistory();
        LdDataManager::SaveFolderFilterDict();
        LdDataManager::LoadToolSelectionHistory();
        LdDataManager::LoadFolderFilterDict();
        if (LdDataManager::ToolSelectionHistory != history)
            outcome.Fail("the tool history did not read back");
        if (LdDataManager::folderFilterDict.size() != filters.size())
            outcome.Fail("the folder filters did not read back");
        if (outcome.errors != openErrors)
            outcome.Fail("the preferences written could not be read again");
    });
}

// The bytes as the content of a progress slot file (the save library's decryption has its own
// target): every record it holds through its own decoder, then stored and read again.
inline RecordOutcome FuzzProgressRecordInput(std::string_view bytes, const std::filesystem::path& dataDir) {
    return detail::RunInEngine(dataDir, [&](RecordOutcome& outcome) {
        using engine::save::SaveFile;
        using engine::save::SaveReadError;
        std::optional<SaveFile> file;
        try {
            file.emplace(SaveFile::FromBytes(bytes, engine::save::SaveSettings::Raw("GameProgress1.es3")));
        } catch (const SaveReadError&) {
            ++outcome.refusals;
            return;
        }
        const auto attempt = [&](const std::function<void()>& read) {
            try {
                read();
            } catch (const SaveReadError&) {
                ++outcome.refusals;
            }
        };
        attempt([&] {
            if (auto record = GameProgressData::GetDataFromCache(*file)) {
                detail::ExpectRoundTrip(outcome, *record, GameProgressData::KEY);
                GameProgressData merged = GameProgressData::LoadFromCache(*file);
                for (const auto& entry : merged.unlockables)
                    (void)merged.IsUnlock(entry.key);
            }
        });
        for (const std::string& path : engine::Resources::Paths<LevelMapSetting>(LevelMapSetting::kFolder)) {
            auto setting = engine::Resources::Load<LevelMapSetting>(path);
            if (!setting || !setting->HasNodes())
                continue;
            attempt([&] {
                if (auto record = LevelMapData::Load(*file, setting->worldKey)) {
                    detail::ExpectRoundTrip(outcome, *record, LevelMapData::Key(setting->worldKey));
                    auto updated = LevelMapData::UpdateData(setting.get(), std::move(*record));
                    if (updated && updated->currentLevel)
                        (void)setting->ContainsLevel(*updated->currentLevel);
                }
            });
        }
        attempt([&] {
            const PlayerSkinData skins = PlayerSkinManager::LoadSkinDataFromCache(*file);
            detail::ExpectRoundTrip(outcome, skins, PlayerSkinData::KEY);
        });
    });
}

// The bytes as the settings file, read by the settings singleton at its start; then written and read
// again.
inline RecordOutcome FuzzSettingsRecordInput(std::string_view bytes, const std::filesystem::path& dataDir) {
    return detail::RunInEngine(dataDir, [&](RecordOutcome& outcome) {
        namespace fs = std::filesystem;
        detail::WriteFile(dataDir / GameSettings::FILE_PATH, bytes);
        GameSettings& settings = *GameSettings::instance();
        const bool damaged = fs::exists(dataDir / GameSettings::DAMAGED_PATH);
        if (damaged && detail::ReadFile(dataDir / GameSettings::DAMAGED_PATH) != bytes)
            outcome.Fail("the unreadable settings file was not kept whole");
        for (float volume : {settings.BgmVolume, settings.SfxVolume, settings.UiSfxVolume})
            if (!(volume >= 0 && volume <= 100))
                outcome.Fail("a volume outside 0 to 100 was read");
        if (!engine::Application::isPhone() && (settings.Resolution.x <= 0 || settings.Resolution.y <= 0 ||
                                                settings.Resolution.x > GameSettings::kMaxResolutionSide ||
                                                settings.Resolution.y > GameSettings::kMaxResolutionSide))
            outcome.Fail("a resolution outside its bounds was read");
        settings.ApplySettings(true);
        const int readErrors = outcome.errors;
        settings.SaveSettings();
        try {
            const engine::save::SaveFile again(engine::save::SaveSettings::Raw(GameSettings::FILE_PATH));
            if (again.Load<std::string>("LanguageKey", "") != settings.LanguageKey)
                outcome.Fail("the language did not read back");
        } catch (const engine::save::SaveReadError& error) {
            outcome.Fail(std::string("the settings written could not be read again: ") + error.what());
        }
        if (outcome.errors != readErrors)
            outcome.Fail("writing the settings logged an error");
    });
}

} // namespace zurifuzz
