// The stored free-move cheat flag: stored and read back through the editor's raw save file, logged
// when set, other codes ignored; a damaged file reads false with an error and is left untouched.

#include "devtools/LevelCheat.h"
#include "game/characters/ZuriCharacterHorizontalMovement.h"
#include "game/services/VeskSave.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class LevelCheatTest : public engine::testing::EngineTest {};

TEST_F(LevelCheatTest, TheFlagIsStoredReadBackAndLogged) {
    EXPECT_FALSE(LevelCheat::GetCheatState());
    LevelCheat::SetCheatState(314, true);
    EXPECT_FALSE(LevelCheat::GetCheatState()) << "another code does nothing";
    LevelCheat::SetCheatState(LevelCheat::FREE_MOVE_CODE, true);
    EXPECT_TRUE(LevelCheat::GetCheatState());
    EXPECT_TRUE(HasLog("Zuri free move: true"));
    EXPECT_TRUE(std::filesystem::exists(dataDir() / LevelCheat::CHEAT_FILE));
    LevelCheat::SetCheatState(LevelCheat::FREE_MOVE_CODE, false);
    EXPECT_FALSE(LevelCheat::GetCheatState());

    LevelCheat::SetTwoPlayerMode(1);
    EXPECT_TRUE(ZuriCharacterHorizontalMovement::ToastInterupt);
    LevelCheat::SetTwoPlayerMode(0);
    EXPECT_FALSE(ZuriCharacterHorizontalMovement::ToastInterupt);
}

TEST_F(LevelCheatTest, ADamagedFileReadsFalseAndIsNotWritten) {
    const std::filesystem::path file = dataDir() / LevelCheat::CHEAT_FILE;
    std::filesystem::create_directories(file.parent_path());
    const std::string damaged = "{ \"zuri free move cheat\": tr";
    std::ofstream(file) << damaged;
    ExpectError("");
    EXPECT_FALSE(LevelCheat::GetCheatState());
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

} // namespace
