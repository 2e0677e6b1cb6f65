// The game's level scene: its level file as the model writes it.

#include "src/game/hub/minigames/stacking/StackLevel.h"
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

class ToastStackSceneTest : public engine::testing::EngineTest {};

TEST_F(ToastStackSceneTest, TheLevelIsCommittedInTheStoredFormat) {
    const std::filesystem::path file = std::filesystem::path(ZURI_SOURCE_DIR) / stack_level::kFile;
    const std::string bytes = stack_level::Build().WriteFile();
    if (const char* write = std::getenv("ZURI_WRITE_LEVELS"); write && std::string(write) == "1") {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    EXPECT_EQ(ReadText(file), bytes) << stack_level::kFile << " (ZURI_WRITE_LEVELS=1 writes it)";
    auto again = LevelData::ReadFile(bytes, stack_level::kFile);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->WriteFile(), bytes);
}

} // namespace
