// Replays the level scene settings reader's fuzz corpus through the fuzz target's harness: a damaged
// input ("bad-*") is refused with a message naming the file, a sound one reads and builds its scene
// with every component's own reader; one whose component is left out ("left-out-*") says so once,
// naming the scene, and the scene still builds.

#include "fuzz/LevelSceneFuzz.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

#include "engine/core/SceneManager.h"

#include <fmt/format.h>

#include <cctype>
#include <filesystem>

namespace {

class LevelSceneCorpus : public engine::testing::EngineTest {};

// A shipped file ("shipped-<folder>-<level>.json") builds around its own level, with no error.
std::filesystem::path LevelOf(const std::string& seed) {
    namespace fs = std::filesystem;
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const fs::path levels = engine::Resources::ContentPath("levels");
    if (seed.rfind("shipped-", 0) == 0)
        for (const auto& folder : fs::directory_iterator(levels))
            for (const auto& level : fs::directory_iterator(folder.path()))
                if (fmt::format("shipped-{}-{}.json", lower(folder.path().filename().string()),
                                lower(level.path().filename().string())) == seed)
                    return level.path() / LevelSceneTable::kLevelFile;
    return fuzz::DefaultSceneLevel();
}

TEST_F(LevelSceneCorpus, ReplaysEverySeed) {
    fuzz::RegisterSceneComponents();
    const auto files = engine::testing::ReadFuzzCorpus("level_scene");
    ASSERT_GE(files.size(), 10u);
    int built = 0;
    for (const auto& [name, bytes, damaged] : files) {
        SCOPED_TRACE(name);
        std::string error;
        std::vector<std::string> warnings;
        const auto settings = fuzz::ReadLevelScene(bytes, name, error, warnings);
        EXPECT_EQ(settings.has_value(), !damaged) << error;
        if (damaged) {
            EXPECT_EQ(error.rfind(name + ": ", 0), 0u) << error;
            continue;
        }
        if (!settings)
            continue;
        if (name.rfind("left-out-", 0) == 0)
            ExpectError(fmt::format("Level scene \"{}\"", fuzz::kLevelSceneName));
        if (fuzz::BuildLevelScene(*settings, LevelOf(name))) {
            ++built;
            EXPECT_NE(engine::SceneManager::GetSceneByName(fuzz::kLevelSceneName), nullptr);
        }
    }
    // The shipped scenes with components and the hub's flow at least.
    EXPECT_GE(built, 14);
}

} // namespace
