// The committed slot of the boss scenarios (tests/fixtures/save/boss-w02-l03-finished.es3): a check
// that it still holds world 2 played up to its boss, and, disabled, the writer that made it (run it
// by hand with --gtest_also_run_disabled_tests after a change of the record's format).

#include "game/services/GameProgress.h"
#include "game/services/LevelMapSetting.h"
#include "game/services/VeskSave.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFile = "boss-w02-l03-finished.es3";
const std::vector<std::string> kFinished = {"L01", "L02", "L03"};

fs::path FixturePath() {
    return fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/save" / kFile;
}

class BossSlotFixture : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LevelMapSetting::RegisterShipped();
    }
};

TEST_F(BossSlotFixture, TheCommittedSlotHasWorldTwoFinishedUpToItsBoss) {
    const fs::path target = dataDir() / GameProgress::GetDataPath(1);
    fs::create_directories(target.parent_path());
    fs::copy_file(FixturePath(), target, fs::copy_options::overwrite_existing);
    GameProgress::instance()->LoadSave(1);
    GameProgress::SetCurrentWorld("W02");
    const LevelMapData* record = GameProgress::LoadedMapData();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->currentLevel, "L03");
    for (const char* level : {"L01", "L02", "L03", "BOSS"}) {
        const bool finished = std::find(kFinished.begin(), kFinished.end(), level) != kFinished.end();
        EXPECT_EQ(record->GetNodeData(level)->isFinished, finished) << level;
    }
    EXPECT_TRUE(record->GetNodeData("BOSS")->isUnlock);
}

TEST_F(BossSlotFixture, DISABLED_WriteSlot) {
    GameProgress::instance()->LoadSave(1);
    GameProgress::SetCurrentWorld("W02");
    for (const std::string& level : kFinished) {
        GameProgress::SetCurrentLevel(level);
        GameProgress::FinishCurrentLevel();
    }
    GameProgress::Save();
    fs::copy_file(dataDir() / GameProgress::GetDataPath(1), FixturePath(),
                  fs::copy_options::overwrite_existing);
}

} // namespace
