/*
 * Checks how a level's records become units and how units become records again. The editor's load
 * is a task that makes units in batches over several frames, while the container load does its
 * work within the call; both then link the units and add one unit for the level itself. Saving
 * goes the other way, collecting the units that may be saved, calling a hook and then stamping
 * version and theme. The fixture wires a control and an edit flow that record what they receive,
 * so the tests can check the order of these steps as well as their results.
 */
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/CameraBoundsUnit.h"
#include "Vesk.LD.Runtime/model/DrawTextObject.h"
#include "Vesk.LD.Runtime/model/HintUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerUtil.h"
#include "Vesk.LD.Runtime/model/KeyReferenceUnit.h"
#include "Vesk.LD.Runtime/model/LdEditFlowControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/LevelDataUnit.h"
#include "Vesk.LD.Runtime/model/NoteUnit.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPointUnit.h"
#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/TilesThemeSetting.h"
#include "Vesk.LD.Runtime/model/VeskEditorProgressBar.h"
#include "Vesk.LD.Runtime/model/WallUnit.h"
#include "engine/core/Template.h"
#include "engine/save/SaveFile.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Text.h"
#include "src/Vesk.LD.Runtime/model/LevelFixture.h"
#include "version/Version.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using model_test::ButtonUnit;
using model_test::GateUnit;
using model_test::LevelFixture;

namespace {

// Sets the global game mode for one scope and puts the old one back when the scope ends, also when
// a failed ASSERT leaves the test early.
class ModeScope {
public:
    explicit ModeScope(GameMode mode) : saved_(GameLauncher::GameMode) { GameLauncher::GameMode = mode; }
    ~ModeScope() { GameLauncher::GameMode = saved_; }

private:
    GameMode saved_;
};

// Stands in for the real edit flow and notes which record types it is handed and how often a level
// is set up as new.
class CountingFlow : public LdEditFlowControl {
public:
    int created = 0;
    std::vector<UnitType> records;
    void UpdateByUnitData(UnitData record) override { records.push_back(record.type); }
    void OnCreateLevel() override { ++created; }
};

// Sees the level as the saver hands it over, before the version is stamped.
class HookedDataControl : public LdDataControl {
public:
    int calls = 0;
    std::size_t unitsSeen = 0;
    VersionNumber versionSeen;
    void CheckPlayerSaving(LevelData& level) override {
        ++calls;
        unitsSeen = level.unitDataList.size();
        versionSeen = level.versionNumber;
    }
};

UnitData Record(int32_t uid, UnitType type, const GridRect& rect) {
    UnitData record;
    record.uid = uid;
    record.type = type;
    record.gridRect = rect;
    return record;
}

// Gates in a row, uids 1000 on.
std::shared_ptr<LevelData> GateLevel(int count) {
    auto level = std::make_shared<LevelData>("Gates");
    // The gates stand two columns apart, at 0, 2, 4 and so on, so no two of them share a cell.
    for (int i = 0; i < count; ++i)
        level->AddUnit(Record(1000 + i, UnitType::Gate, GridRect(i * 2, 0)));
    return level;
}

// The player type has no prefab here, as its records go to the edit flow. The order list at the
// end decides the order in which units are saved, with walls ahead of the Base layer.
const char* kLevelCatalogue = R"({
  "prefabList": [
    {"type": "Gate", "layer": "Base", "prefab": "Test/Gate"},
    {"type": "Button", "layer": "Base", "prefab": "Test/Button"},
    {"type": "Wall", "layer": "Wall", "prefab": "Units/Wall"},
    {"type": "PlayerKitty", "layer": "Player"},
    {"type": "PlayerCheckPoint", "layer": "Base", "prefab": "Units/Player Check Point"},
    {"type": "CameraBounds", "layer": "CameraBounds", "prefab": "Units/Camera Bounds"},
    {"type": "Note", "layer": "Note", "prefab": "Units/Note"},
    {"type": "KeyReference", "layer": "Note", "prefab": "Units/Key Reference"},
    {"type": "HintSprite", "layer": "Note", "prefab": "Units/Hint Sprite"},
    {"type": "WireBody", "layer": "Tube", "prefab": "Test/Path"},
    {"type": "LevelData", "layer": "Note", "prefab": "Units/Level Data"}
  ],
  "unitLayerOrderList": ["Wall", "Base", "Tube", "CameraBounds", "Note"]
})";

class LdDataControlTest : public LevelFixture {
protected:
    // The control and the tool point at each other, and the edit flow hangs on the tool, so all
    // three must be linked before a load. The catalogue is replaced after the base fixture has set
    // itself up.
    void SetUp() override {
        LevelFixture::SetUp();
        model_test::RegisterTestPath();
        model_test::UseCatalogue(kLevelCatalogue);
        data = tool->gameObject()->AddComponent<HookedDataControl>();
        data->tool = tool;
        tool->dataControl = data;
        flow = engine::GameObject::Create("Flow")->AddComponent<CountingFlow>();
        tool->editFlowControl = flow;
        engine::GameObject::Create("Notices")->AddComponent<TextNotification>();
    }

    int Count(UnitType type) { return static_cast<int>(manager->GetUnits(type).size()); }
    static std::string NoticeText() {
        // The newest notice is the last in the list. The service must exist, but the notice may
        // already be gone, which gives an empty text.
        DrawTextObject* notice = TextNotification::instance->textList->back().Get();
        return notice ? notice->mainLabel->text : "";
    }
    Unit* UnitOf(int32_t uid) {
        Unit* unit = nullptr;
        return manager->TryGetUnit(uid, unit) ? unit : nullptr;
    }

    HookedDataControl* data = nullptr;
    CountingFlow* flow = nullptr;
};

TEST_F(LdDataControlTest, TheEditorsLoadMakesFiveUnitsInItsFirstFrameThenFourAndCountsThem) {
    struct Case {
        int records;
        std::vector<int> perFrame;
        std::vector<std::string> texts;
    };
    // With 14 records the counts go 5, 9, 13 and 14, and the last batch finishes the load in its
    // own frame. With 9 the second batch is exactly full, so the load ends one frame later without
    // making another unit.
    const std::vector<Case> cases{
        {0, {0}, {"Load 0 units done!"}},
        {9, {5, 9, 9}, {"Load 5/9 units...", "Load 9/9 units...", "Load 9 units done!"}},
        {14,
         {5, 9, 13, 14},
         {"Load 5/14 units...", "Load 9/14 units...", "Load 13/14 units...", "Load 14 units done!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        manager->ClearLayers();
        // One frame is stepped after clearing, so that the units of the case before are gone when
        // the new load is counted.
        StepFrames(1);
        const auto level = GateLevel(c.records);
        engine::Task<void> load = data->LoadData(level);
        // The first sample is taken before any frame is stepped: the load makes its first batch
        // inside the call itself.
        std::vector<int> perFrame{Count(UnitType::Gate)};
        std::vector<std::string> texts{NoticeText()};
        std::vector<int> levelUnits{Count(UnitType::LevelData)};
        // The limit of ten samples ends the loop if a load never completes.
        while (!load.IsCompleted() && perFrame.size() < 10) {
            StepFrames(1);
            perFrame.push_back(Count(UnitType::Gate));
            texts.push_back(NoticeText());
            levelUnits.push_back(Count(UnitType::LevelData));
        }
        EXPECT_EQ(perFrame, c.perFrame);
        EXPECT_EQ(texts, c.texts);
        // The linking pass and the level-data unit come only with the last frame.
        EXPECT_EQ(levelUnits.back(), 1);
        // Exactly one sample shows the level-data unit. As the last sample is known to have it,
        // none of the earlier ones did.
        EXPECT_EQ(std::count(levelUnits.begin(), levelUnits.end(), 1), 1);
        EXPECT_EQ(data->loadedLevelData, level);
        // The counter is shared by all cases. The empty level comes first and raises it to 1, and
        // the other two must leave it there.
        EXPECT_EQ(flow->created, 1) << "only the empty level is set up as a new one";
    }
}

TEST_F(LdDataControlTest, AnEmptyLevelIsSetUpOnceAlsoWithoutEditFlowOrNoticeService) {
    // The pass with services has to come first, because the other pass takes them away for the
    // rest of the test.
    for (bool withServices : {true, false}) {
        SCOPED_TRACE(withServices);
        manager->ClearLayers();
        StepFrames(1);
        if (!withServices) {
            tool->editFlowControl = nullptr;
            engine::DestroyImmediate(TextNotification::instance.Get());
        }
        const auto level = GateLevel(0);
        engine::Task<void> load = data->LoadData(level);
        // An empty level needs no second frame, so the task is complete as soon as the call
        // returns.
        EXPECT_TRUE(load.IsCompleted());
        EXPECT_FALSE(load.IsFaulted());
        // The first pass raised the count to 1. In the second the tool has no edit flow, so the
        // count stays.
        EXPECT_EQ(flow->created, 1);
        ASSERT_EQ(Count(UnitType::LevelData), 1);
        EXPECT_EQ(dynamic_cast<LevelDataUnit*>(manager->GetUnits(UnitType::LevelData).front())->data, level);
    }
}

TEST_F(LdDataControlTest, TheLevelDataUnitIsMadeByEveryLoadAndNeverSaved) {
    const auto first = GateLevel(2);
    engine::Task<void> load = data->LoadData(first);
    ASSERT_TRUE(load.IsCompleted());
    LevelData saved("Saved");
    data->SaveInto(saved);
    // The scene holds three units at this point, two gates and the level-data unit, but only the
    // gates are written.
    ASSERT_EQ(saved.unitDataList.size(), 2u);
    for (const UnitData& record : saved.unitDataList) {
        EXPECT_NE(record.type, UnitType::LevelData);
    }

    manager->ClearLayers();
    StepFrames(1);
    const auto second = GateLevel(1);
    load = data->LoadData(second);
    ASSERT_TRUE(load.IsCompleted());
    ASSERT_EQ(Count(UnitType::LevelData), 1);
    // The new unit must point at the level loaded last and not at the one before.
    EXPECT_EQ(dynamic_cast<LevelDataUnit*>(manager->GetUnits(UnitType::LevelData).front())->data, second);
    // The only gate stands at (0,0), so this cell is not inside the bounds because of a unit.
    EXPECT_TRUE(world->levelBounds.Contain({50, 25})) << "the bounds take in the default cell";
}

TEST_F(LdDataControlTest, LoadingForTheGameMakesNoUnitsAndLeavesTheBounds) {
    auto level = GateLevel(3);
    level->AddUnit(Record(7, UnitType::PlayerKitty, GridRect(0, 5)));
    // The mode is read during the load, so it is set before the call. Player records still reach
    // the edit flow in this mode, though no unit is made.
    ModeScope mode(GameMode::UeLoadLevel);
    data->LoadDataFromContainer(level, false);
    EXPECT_EQ(Count(UnitType::Gate), 0);
    EXPECT_EQ(Count(UnitType::LevelData), 0);
    EXPECT_FALSE(world->isLevelBoundsInited);
    EXPECT_EQ(flow->records, (std::vector<UnitType>{UnitType::PlayerKitty}));
}

TEST_F(LdDataControlTest, TheContainerLoadSkipsNotesButCountsThemAndKeepsTheLoadedLevel) {
    auto level = GateLevel(1);
    level->AddUnit(Record(55, UnitType::Note, GridRect({0, 4}, {3, 5})));
    level->AddUnit(Record(56, UnitType::PlayerKitty, GridRect(0, 6)));
    // Starts the index at 3 to show that the load adds to it and does not reset it. Three records
    // bring it to 6, the skipped note and the player record included.
    VeskEditorProgressBar::Index = 3;
    data->LoadDataFromContainer(level, true);
    EXPECT_EQ(Count(UnitType::Gate), 1);
    EXPECT_EQ(Count(UnitType::Note), 0);
    EXPECT_EQ(Count(UnitType::PlayerKitty), 0) << "player records never become units";
    EXPECT_EQ(flow->records, (std::vector<UnitType>{UnitType::PlayerKitty}));
    EXPECT_EQ(VeskEditorProgressBar::Total, 3);
    EXPECT_EQ(VeskEditorProgressBar::Index, 6);
    EXPECT_EQ(VeskEditorProgressBar::Title, "Container Loading");
    EXPECT_EQ(VeskEditorProgressBar::Shown, "Loading Unit: 56");
    // A container load adds the level-data unit but does not make its level the loaded one.
    EXPECT_EQ(data->loadedLevelData, nullptr);
    EXPECT_EQ(Count(UnitType::LevelData), 1);

    manager->ClearLayers();
    StepFrames(1);
    engine::Task<void> load = data->LoadData(level);
    // Three records fit into the first batch, so the note is there without stepping a frame.
    EXPECT_EQ(Count(UnitType::Note), 1) << "the editor's load makes notes";

    // A local type with nothing but a title, which shows that the progress bar asks no more of a
    // map than dspTitle.
    struct MapLevel {
        std::string dspTitle;
    };
    VeskEditorProgressBar::ShowMapContainer(MapLevel{"W01 Cave"});
    EXPECT_EQ(VeskEditorProgressBar::Shown, "Loading Level: W01 Cave");
    VeskEditorProgressBar::Clear();
    EXPECT_EQ(VeskEditorProgressBar::Shown, "");
}

TEST_F(LdDataControlTest, LinkingFindsParentsStoredLaterAndDropsTargetsThatAreGone) {
    auto level = std::make_shared<LevelData>("Links");
    UnitData child = Record(10, UnitType::Gate, GridRect(0, 0));
    // The parent is the last record of the level, so it does not exist yet when the child is made.
    // Parents can be linked only after all units are there.
    child.parentUid = 30;
    UnitData orphan = Record(11, UnitType::Gate, GridRect(2, 0));
    orphan.parentUid = 999;
    UnitData button = Record(20, UnitType::Button, GridRect(4, 0));
    // The middle uid belongs to no unit. It has to drop out while the two around it keep their
    // order.
    button.refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{10, 424242, 11});
    level->AddUnit(child);
    level->AddUnit(orphan);
    level->AddUnit(button);
    level->AddUnit(Record(30, UnitType::Gate, GridRect(6, 0)));
    data->LoadDataFromContainer(level, false);

    Unit* parent = UnitOf(30);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(UnitOf(10)->parentUnit.Get(), parent);
    // The parent is set in the transform tree too, under the parent's own node and not directly
    // under the parent.
    EXPECT_EQ(UnitOf(10)->transform()->parent(), parent->parentNode());
    EXPECT_EQ(UnitOf(11)->parentUnit.Get(), nullptr);
    // Only the button carries references to other units, so it is the one record kept for linking
    // targets.
    EXPECT_EQ(data->sourceUnitDataList.size(), 1u);

    auto* source = dynamic_cast<ButtonUnit*>(UnitOf(20));
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->source->targets);
    std::vector<TriggerTarget*> targets;
    for (const auto& target : *source->source->targets)
        targets.push_back(target.Get());
    EXPECT_EQ(targets, (std::vector<TriggerTarget*>{dynamic_cast<GateUnit*>(UnitOf(10))->target.Get(),
                                                    dynamic_cast<GateUnit*>(UnitOf(11))->target.Get()}));
    LevelData saved;
    data->SaveInto(saved);
    // The button is third in the saved list because all four units share a layer and keep their
    // order. Its references are written from the live targets, so the missing uid does not come
    // back.
    EXPECT_EQ(*saved.unitDataList[2].refUIDs, (std::vector<int32_t>{10, 11}));
}

TEST_F(LdDataControlTest, DestroyingTheControlEndsTheLoad) {
    engine::Task<void> load = data->LoadData(GateLevel(14));
    // Five of the 14 gates are made within the call, which leaves the task waiting for the next
    // frame when the control is destroyed.
    EXPECT_EQ(Count(UnitType::Gate), 5);
    engine::DestroyImmediate(data);
    StepFrames(3);
    EXPECT_TRUE(load.IsCanceled());
    EXPECT_EQ(Count(UnitType::Gate), 5) << "the units made so far stay";
    // A cancelled load never gets to its last step, so there is no level-data unit.
    EXPECT_EQ(Count(UnitType::LevelData), 0);
}

TEST_F(LdDataControlTest, SavingSkipsUnsavedUnitsAndStampsTheRunningVersionAndTheme) {
    auto version = std::make_shared<Version>();
    BuildVersionNumber format;
    format.Major = 3;
    format.Minor = 1;
    format.Build = 7;
    // The running version is found through a named entry; 3, 1 and 7 become the version stamped on
    // the level below.
    version->extraVersions = std::vector<ExtraVersionNumber>{{"Vesk LD", format}};
    Version::instance = version;
    TilesThemeSetting::InitSingleton();
    TileThemeManager::LoadThemeKey("W02");

    Place<GateUnit>(UnitType::Gate, GridRect(0, 0));
    Place<WallUnit>(UnitType::Wall, GridRect(0, 3))->dontSave = true;
    Place<WallUnit>(UnitType::Wall, GridRect(2, 3));
    Place<GateUnit>(UnitType::Gate, GridRect(2, 0));
    LevelData level("Stamped");
    // The version, the theme and the crate record are old contents that differ from what is saved,
    // so anything left over would show. The crate must vanish because saving replaces the records
    // and does not add to them.
    level.versionNumber = VersionNumber(9, 9, 9);
    level.themeKey = "W01";
    level.AddUnit(Record(1, UnitType::Crate, GridRect(9, 9)));
    data->SaveInto(level);

    std::vector<UnitType> types;
    for (const UnitData& record : level.unitDataList)
        types.push_back(record.type);
    // Walls first: the layers go in list order.
    EXPECT_EQ(types, (std::vector<UnitType>{UnitType::Wall, UnitType::Gate, UnitType::Gate}));
    EXPECT_EQ(data->calls, 1);
    // These two values fix the place of the hook: the three records are already collected, while
    // the version is still the old 9.9.9.
    EXPECT_EQ(data->unitsSeen, 3u);
    EXPECT_EQ(data->versionSeen, VersionNumber(9, 9, 9));
    EXPECT_EQ(level.versionNumber, VersionNumber(3, 1, 7));
    EXPECT_EQ(level.themeKey, std::optional<std::string>("W02"));
}

} // namespace
