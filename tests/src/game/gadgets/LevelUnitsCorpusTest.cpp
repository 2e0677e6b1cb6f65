// Replays the level-units fuzz corpus: every seed is read, applied to live units, played for 30 frames
// and removed without a crash or an error; the stored values past their menus only warn.

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "fuzz/LevelUnitsFuzz.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/fuzz/level_units";

class LevelUnitsCorpus : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UnitSettings::InitSingleton();
    }
    int Apply(const std::string& bytes) {
        return fuzz::ApplyLevelUnits(bytes, [this](int frames) { StepFrames(frames); });
    }
};

TEST_F(LevelUnitsCorpus, ReplaysEverySeed) {
    const auto files = engine::testing::ReadFuzzCorpus("level_units");
    ASSERT_GE(files.size(), 3u);
    for (const auto& [name, bytes, damaged] : files) {
        SCOPED_TRACE(name);
        const int built = Apply(bytes);
        if (!damaged) {
            EXPECT_GT(built, 0);
        }
    }
}

// Writes the seeds from the model; run by hand after a change of the gadgets' records:
//   ./build/test_src_game_gadgets --gtest_also_run_disabled_tests --gtest_filter='*WriteCorpus'
TEST_F(LevelUnitsCorpus, DISABLED_WriteCorpus) {
    fs::create_directories(kCorpus);
    const auto write = [](const std::string& name, const LevelData& level) {
        std::ofstream(kCorpus / name, std::ios::binary) << level.WriteFile();
    };
    const auto record = [](int32_t uid, UnitType type, GridRect rect) {
        UnitData data;
        data.uid = uid;
        data.type = type;
        data.gridRect = rect;
        return data;
    };
    LevelData gadgets("Gadgets");
    int32_t uid = 100;
    for (UnitType type :
         {UnitType::Button, UnitType::KittyButton, UnitType::GeneralHoldButton, UnitType::KittyHoldButton,
          UnitType::KittySwitchButton, UnitType::Crate, UnitType::BinaryCrate, UnitType::BinaryCrateButton,
          UnitType::WeightSenseBox, UnitType::KeyOrb, UnitType::KittyHoldSwitch, UnitType::GeneralTriggerArea,
          UnitType::SceneEventTrigger}) {
        gadgets.AddUnit(record(uid, type, GridRect({uid - 100, 0}, {uid - 100, 0})));
        ++uid;
    }
    write("own-gadgets.zlv", gadgets);

    // Toggles past their menus, lists missing or empty, texts of every kind.
    LevelData odd("Odd values");
    UnitData button = record(1, UnitType::Button, GridRect(0, 0));
    button.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"button type", 9}, {"direction 4", -3}});
    odd.AddUnit(button);
    UnitData box = record(2, UnitType::WeightSenseBox, GridRect({2, 0}, {4, 0}));
    box.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"sense type", 7}});
    box.vector3s = std::make_shared<std::vector<engine::Vector3>>();
    odd.AddUnit(box);
    UnitData area = record(3, UnitType::GeneralTriggerArea, GridRect({6, 0}, {9, 3}));
    area.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"trigger type", -1}, {"player type", 99}});
    odd.AddUnit(area);
    UnitData orb = record(4, UnitType::KeyOrb, GridRect(11, 0));
    orb.stringDict = std::make_shared<UnitStringDict>(UnitStringDict{{"key tag", "../../etc/passwd"}});
    odd.AddUnit(orb);
    UnitData events = record(5, UnitType::SceneEventTrigger, GridRect(12, 0));
    events.stringDict = std::make_shared<UnitStringDict>(UnitStringDict{
        {"enter event key", "disable reset"}, {"exit event key", "Grüße 🐈"}, {"reset event key", ""}});
    odd.AddUnit(events);
    UnitData crate = record(6, UnitType::BinaryCrate, GridRect(13, 4));
    crate.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"toggle type", 12345}});
    crate.refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{999, 0});
    odd.AddUnit(crate);
    write("odd-values.zlv", odd);

    LevelData wide("Wide");
    wide.AddUnit(record(1, UnitType::WeightSenseBox, GridRect({-200, -5}, {200, 5})));
    wide.AddUnit(record(2, UnitType::GeneralTriggerArea, GridRect({-300, -300}, {300, 300})));
    write("wide-units.zlv", wide);
}

} // namespace
