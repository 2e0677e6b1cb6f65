// Replays the level scene settings reader's fuzz corpus: a damaged input ("bad-*") is refused with a
// message naming the file, a sound one reads.

#include "game/flow/level/LevelSceneSettings.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

namespace {

class LevelSceneCorpus : public engine::testing::EngineTest {};

TEST_F(LevelSceneCorpus, ReplaysEverySeed) {
    const auto files = engine::testing::ReadFuzzCorpus("level_scene");
    ASSERT_GE(files.size(), 10u);
    for (const auto& [name, bytes, damaged] : files) {
        std::string error;
        std::vector<std::string> warnings;
        const auto settings = LevelSceneSettings::Parse(
            bytes, name, [](std::string_view type) { return type == "Story"; }, error, warnings);
        EXPECT_EQ(settings.has_value(), !damaged) << name << ": " << error;
        if (damaged) {
            EXPECT_EQ(error.rfind(name + ": ", 0), 0u) << error;
        }
    }
}

} // namespace
