#pragma once
// Shared by the save layer's and the settings' tests: the save icon's listener and the
// older encrypted files the migration reads, with the code that regenerates them.

#include "Drumel.Common/GameEvent.h"
#include "engine/core/Component.h"
#include "engine/events/EventListener.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveTestSupport.h"
#include "game/services/VeskSave.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <span>
#include <string>

namespace savelayer {

using savetest::ReadBytes;
using savetest::WriteBytes;

class SaveIconCounter : public engine::Behaviour, public engine::PublishesHandlers {
public:
    int shown = 0;
    void Show() { ++shown; }
    std::span<const engine::Handler> PublishedHandlers() const override {
        static const engine::Handler handlers[] = {engine::MakeHandler<&SaveIconCounter::Show>("Show")};
        return handlers;
    }
    static SaveIconCounter* Make() {
        auto* counter = engine::GameObject::Create("icon")->AddComponent<SaveIconCounter>();
        engine::AddListener(counter, GameEvent::ShowSaveAnimation, "Show");
        return counter;
    }
};

inline std::filesystem::path FixtureFolder() {
    return std::filesystem::path(ZURI_SOURCE_DIR) / "tests/fixtures/save";
}

// The content of the three older encrypted files, as raw objects.
inline engine::save::SaveFile OlderContent(const std::string& name) {
    auto file = engine::save::SaveFile::New(engine::save::SaveSettings::Raw(name));
    if (name == "GameSettings.es3") {
        file.Save("BgmVolume", 35.0f);
        file.Save("SaveSlot", 2);
        file.Save("LanguageKey", std::string("French"));
        file.Save("Outline", 0);
    } else if (name == "MiniGames.es3") {
        file.Save("HighScore_1", 420);
    } else {
        file.Save("last level", std::string("W01-03"));
    }
    return file;
}

inline const char* const kOlderFiles[] = {"GameSettings.es3", "MiniGames.es3", "Playtest.es3"};

// Copies the committed older files into the data folder's "Save V2/".
inline void InstallOlderFiles(const std::filesystem::path& dataDir) {
    for (const char* name : kOlderFiles) {
        std::filesystem::create_directories(dataDir / "Save V2");
        std::filesystem::copy_file(FixtureFolder() / name, dataDir / "Save V2" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

} // namespace savelayer
