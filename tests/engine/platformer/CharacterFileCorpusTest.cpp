// Replays the character-file fuzz target's committed corpus through the same reader: a damaged seed
// ("bad-*") is refused with a message naming it, a sound one reads.

#include "engine/platformer/CharacterFile.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

#include <string>

namespace {

class CharacterFileCorpus : public engine::testing::EngineTest {};

TEST_F(CharacterFileCorpus, ReplaysEverySeed) {
    const auto files = engine::testing::ReadFuzzCorpus("character_file");
    ASSERT_GE(files.size(), 10u);
    for (const auto& file : files) {
        std::string error;
        const auto description =
            engine::platformer::CharacterDescription::Parse(file.bytes, file.name, error);
        EXPECT_EQ(description.has_value(), !file.damaged) << file.name << ": " << error;
        if (file.damaged) {
            EXPECT_EQ(error.rfind(file.name + ": ", 0), 0u) << error;
        }
    }
}

} // namespace
