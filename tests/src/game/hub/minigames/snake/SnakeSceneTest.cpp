// The game's level scene: its level file as the model writes it.

#include "src/game/hub/minigames/snake/SnakeLevel.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SnakeSceneTest : public engine::testing::EngineTest {};

TEST_F(SnakeSceneTest, TheLevelIsCommittedInTheStoredFormat) {
    const std::filesystem::path file = std::filesystem::path(ZURI_SOURCE_DIR) / snake_level::kFile;
    const std::string bytes = snake_level::Build().WriteFile();
    if (const char* write = std::getenv("ZURI_WRITE_LEVELS"); write && std::string(write) == "1") {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    EXPECT_EQ(ReadText(file), bytes) << snake_level::kFile << " (ZURI_WRITE_LEVELS=1 writes it)";
    auto again = LevelData::ReadFile(bytes, snake_level::kFile);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->WriteFile(), bytes);
}

} // namespace
