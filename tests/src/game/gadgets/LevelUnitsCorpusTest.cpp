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

// Each seed's units, loaded into an editing session, are deleted one at a time through the history
// and undone: every one stands again, its links given back from its record.
TEST_F(LevelUnitsCorpus, EveryDeletedUnitOfASeedComesBackOnUndo) {
    for (const auto& [name, bytes, damaged] : engine::testing::ReadFuzzCorpus("level_units")) {
        if (damaged)
            continue;
        SCOPED_TRACE(name);
        std::string error;
        const std::shared_ptr<LevelData> level = LevelData::ReadFile(bytes, "level.zlv", error);
        ASSERT_TRUE(level) << error;
        const fuzz::DeleteAndUndoCount count =
            fuzz::DeleteAndUndoEachUnit(level, [this](int frames) { StepFrames(frames); });
        EXPECT_GT(count.deleted, 0);
        EXPECT_EQ(count.givenBack, count.deleted);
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

    // Tubes, connectors, the droid and pick-ups with values past their menus: a connector style past the
    // table, a tube of one tile, an item without keys, a portal naming no scene.
    LevelData tubes("Tubes and pick-ups");
    UnitData connector = record(1, UnitType::RotTubeConnector, GridRect({0, 0}, {1, 1}));
    connector.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"style", 9}, {"clockwise", -2}});
    tubes.AddUnit(connector);
    UnitData speedy = record(2, UnitType::SpeedyTubeConnector, GridRect({3, 0}, {4, 1}));
    speedy.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"trigger type", 7}, {"style", -1}});
    speedy.vector3s = std::make_shared<std::vector<engine::Vector3>>();
    tubes.AddUnit(speedy);
    UnitData slider = record(3, UnitType::PosTubeConnector, GridRect({6, 0}, {7, 1}));
    slider.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"show rack", 5}});
    slider.vector3s = std::make_shared<std::vector<engine::Vector3>>(1, engine::Vector3(0.5f, 2.5f, 0));
    tubes.AddUnit(slider);
    UnitData single = record(4, UnitType::TubeBody, GridRect({9, 0}, {10, 1}));
    single.vector3s = std::make_shared<std::vector<engine::Vector3>>(1, engine::Vector3(9, 0, 0));
    tubes.AddUnit(single);
    UnitData pipe = record(5, UnitType::TubeBody, GridRect({12, 0}, {13, 1}));
    pipe.vector3s = std::make_shared<std::vector<engine::Vector3>>(
        std::vector<engine::Vector3>{{12, 0, 0}, {14, 0, 0}, {16, 0, 0}});
    pipe.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"body style", 3}, {"head style", 8}});
    tubes.AddUnit(pipe);
    UnitData item = record(6, UnitType::UnlockableItem, GridRect(18, 0));
    item.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"Unlock Type", 4}});
    item.stringDict = std::make_shared<UnitStringDict>(UnitStringDict{{"Item Key", ""}, {"Dialog Key", ""}});
    tubes.AddUnit(item);
    UnitData portal = record(7, UnitType::ExitPortal, GridRect({20, 0}, {21, 1}));
    portal.stringDict = std::make_shared<UnitStringDict>(UnitStringDict{{"target scene", "No Such Scene"}});
    tubes.AddUnit(portal);
    tubes.AddUnit(record(8, UnitType::Collectible, GridRect(23, 0)));
    UnitData pickupZone = record(9, UnitType::CollectibleDeadZone, GridRect({24, 0}, {26, 1}));
    pickupZone.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"direction 4", 6}});
    tubes.AddUnit(pickupZone);
    tubes.AddUnit(record(10, UnitType::SwapDroid, GridRect(28, 0)));
    UnitData droidZone = record(11, UnitType::DroidDeadZone, GridRect({29, 0}, {30, 3}));
    droidZone.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"pos type", 4}, {"visual padding", -1}});
    tubes.AddUnit(droidZone);
    write("tubes-and-pickups.zlv", tubes);

    LevelData wide("Wide");
    wide.AddUnit(record(1, UnitType::WeightSenseBox, GridRect({-200, -5}, {200, 5})));
    wide.AddUnit(record(2, UnitType::GeneralTriggerArea, GridRect({-300, -300}, {300, 300})));
    write("wide-units.zlv", wide);
}

// Writes the seed of links the history takes away and gives back; run by hand like the one above:
//   ./build/test_src_game_gadgets --gtest_also_run_disabled_tests --gtest_filter='*WriteHistorySeed'
// A gate carrying a wall, a button under the gate whose slots hold a gate twice, a missing uid, a zero
// and itself, a gate that names itself as parent, and a button whose target and parent are not of
// the kinds that take them.
TEST_F(LevelUnitsCorpus, DISABLED_WriteHistorySeed) {
    const auto record = [](int32_t uid, UnitType type, GridRect rect, int32_t parent = 0) {
        UnitData data;
        data.uid = uid;
        data.type = type;
        data.gridRect = rect;
        data.parentUid = parent;
        return data;
    };
    const auto slots = [](std::vector<int32_t> uids) { return std::make_shared<std::vector<int32_t>>(uids); };
    LevelData links("Linked history");
    links.AddUnit(record(1, UnitType::PosGate, GridRect({0, 0}, {0, 3})));
    links.AddUnit(record(2, UnitType::Wall, GridRect({1, 0}, {1, 0}), 1));
    UnitData button = record(3, UnitType::Button, GridRect(3, 0), 1);
    button.refUIDs = slots({1, 4, 1, 999, 0, 3});
    links.AddUnit(button);
    links.AddUnit(record(4, UnitType::PosGate, GridRect({5, 0}, {5, 3}), 4));
    UnitData odd = record(5, UnitType::KittyButton, GridRect(7, 0), 2);
    odd.refUIDs = slots({3, 2, 5});
    links.AddUnit(odd);
    links.AddUnit(record(6, UnitType::Wall, GridRect({9, 0}, {10, 1}), 3));
    std::ofstream(kCorpus / "linked-history.zlv", std::ios::binary) << links.WriteFile();
}

} // namespace
