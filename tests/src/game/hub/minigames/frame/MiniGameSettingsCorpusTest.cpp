// Replays the mini-games' scene-data fuzz corpus: no entry makes a game's reader fault; an "ok-*"
// entry is taken by the game it names, a "bad-*" one refused with its field.

#include "fuzz/MiniGameSettingsFuzz.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

namespace {

class MiniGameSettingsCorpus : public engine::testing::EngineTest {};

TEST_F(MiniGameSettingsCorpus, ReplaysEveryFile) {
    const auto files = engine::testing::ReadFuzzCorpus("mini_game_settings");
    ASSERT_GE(files.size(), 10u);
    for (const auto& [name, bytes, damaged] : files) {
        SCOPED_TRACE(name);
        const auto outcome =
            zurifuzz::FuzzMiniGameSettingsInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(outcome.fault, std::nullopt);
        ASSERT_FALSE(outcome.answers.empty());
        if (!damaged) {
            // A sound entry names its game, and only that game reads it.
            ASSERT_EQ(outcome.answers.size(), 1u);
            EXPECT_EQ(outcome.answers[0].second, std::nullopt);
        } else {
            for (const auto& [type, refusal] : outcome.answers)
                EXPECT_NE(refusal, std::nullopt) << type;
        }
    }
}

} // namespace
