// The committed slot files of the map scenarios (tests/fixtures/save/map-*.es3): a check that each
// still holds the world record its scenario relies on, and, disabled, the writer that made them
// (run it by hand with --gtest_also_run_disabled_tests after a change of the record's format).

#include "game/services/GameProgress.h"
#include "game/services/LevelMapSetting.h"
#include "game/services/VeskSave.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SlotFixture {
    const char* file;
    // Finished in this order; the last stays current.
    std::vector<std::string> finished;
};

const SlotFixture kSlots[] = {
    {"map-w01-l01-finished.es3", {"L01"}},
    {"map-w01-l02-finished.es3", {"L01", "L02"}},
};

fs::path FixturePath(const char* file) {
    return fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/save" / file;
}

class MapSlotFixtures : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LevelMapSetting::RegisterShipped();
    }
};

TEST_F(MapSlotFixtures, TheCommittedSlotsHoldTheirWorldRecords) {
    // One slot number each: a slot file is read once, when its file object first opens.
    int number = 0;
    for (const SlotFixture& slot : kSlots) {
        SCOPED_TRACE(slot.file);
        const fs::path target = dataDir() / GameProgress::GetDataPath(++number);
        fs::create_directories(target.parent_path());
        fs::copy_file(FixturePath(slot.file), target, fs::copy_options::overwrite_existing);
        GameProgress::instance()->LoadSave(number);
        GameProgress::SetCurrentWorld("W01");
        const LevelMapData* record = GameProgress::LoadedMapData();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->currentLevel, slot.finished.back());
        for (const char* level : {"L01", "L02", "B01", "L03"}) {
            const bool finished =
                std::find(slot.finished.begin(), slot.finished.end(), level) != slot.finished.end();
            EXPECT_EQ(record->GetNodeData(level)->isFinished, finished) << level;
        }
        EXPECT_EQ(record->GetNodeData("B01")->isUnlock, false);
    }
}

TEST_F(MapSlotFixtures, DISABLED_WriteSlots) {
    int number = 0;
    for (const SlotFixture& slot : kSlots) {
        GameProgress::instance()->LoadSave(++number);
        GameProgress::SetCurrentWorld("W01");
        for (const std::string& level : slot.finished) {
            GameProgress::SetCurrentLevel(level);
            GameProgress::FinishCurrentLevel();
        }
        GameProgress::Save();
        fs::copy_file(dataDir() / GameProgress::GetDataPath(number), FixturePath(slot.file),
                      fs::copy_options::overwrite_existing);
    }
}

} // namespace
