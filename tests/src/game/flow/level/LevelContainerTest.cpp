/*
 * Tests how a level container loads a level file and steps through the names of a folder. The
 * fixture wires a tool, a data control and a container by hand and points them at one folder,
 * where tests write level files or a head with the list of names. Load builds the units at once
 * and leaves decorating, post-processing and the post-load events to a later frame; these write
 * into one shared log, whose order is checked.
 */
#include "game/flow/level/LevelContainer.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdDecorator.h"
#include "Vesk.LD.Runtime/model/LdEditFlowControl.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/LevelFolderData.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "src/game/flow/level/LevelFiles.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

class RecordingDecorator : public LdDecorator {
public:
    std::vector<std::string>* log = nullptr;
    // Puts a log entry in place of the real decorating; log has no null check, so it must be set
    // before a load finishes.
    void Process() override { log->push_back("decorate"); }
};

class RecordingEditFlow : public LdEditFlowControl {
public:
    std::vector<std::string>* log = nullptr;
    // The wall count shows that the layers are already filled when this runs.
    void OnPlayLevelPostProcess(LayerGridManager& layers) override {
        log->push_back("post process " + std::to_string(layers.GetUnits(UnitType::Wall).size()) + " walls");
    }
};

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps the level's bytes from newline translation, and the temporary stream
    // closes at the end of the statement, so the file is complete before a load reads it.
    std::ofstream(file, std::ios::binary) << text;
}

class LevelContainerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UnitSettings::InitSingleton();
        GameObject* toolObject = GameObject::Create("Ld Tool");
        tool = toolObject->AddComponent<LdToolControl>();
        tool->worldGrid =
            GameObject::Create("World Grid", toolObject->transform())->AddComponent<WorldGrid>();
        auto* decorator = toolObject->AddComponent<RecordingDecorator>();
        decorator->log = &log;
        tool->decorator = decorator;
        auto* flow = toolObject->AddComponent<RecordingEditFlow>();
        flow->log = &log;
        tool->editFlowControl = flow;
        GameObject* containerObject = GameObject::Create("Level Container");
        container = containerObject->AddComponent<LevelContainer>();
        container->root = GameObject::Create("Level Root", containerObject->transform())->transform();
        auto* data =
            GameObject::Create("Data Control", containerObject->transform())->AddComponent<LdDataControl>();
        data->tool = tool;
        container->folderShortPath = "Authoring";
        container->postLoadEvents = {[this] { log.push_back("post load"); }};
        // Built from the same short path as the container's folder, so a level added as Walk is
        // found by the levelName Walk, at Walk/main.zlv below it.
        folder_ = fs::path(LdDataManager::ShortToFullPath("Authoring"));
    }
    void AddLevel(const std::string& name, const std::string& bytes) {
        WriteText(folder_ / name / "main.zlv", bytes);
    }
    void WriteHead(std::vector<std::string> names) {
        LevelFolderData head;
        head.SetLevelNameList(std::move(names));
        fs::create_directories(folder_);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(LdDataManager::SaveFolderData(head, folder_.string()));
    }
    int Units() const { return static_cast<int>(GameObject::FindObjectsOfType<Unit>(true).size()); }

    LdToolControl* tool = nullptr;
    LevelContainer* container = nullptr;
    std::vector<std::string> log;
    fs::path folder_;
};

TEST_F(LevelContainerTest, TheLoadBuildsTheUnitsWaitsThenFinishesInOrder) {
    AddLevel("Walk", level_test::WalkLevel(7, "Walk").WriteFile());
    container->levelName = "Walk";
    container->Load();
    EXPECT_EQ(GameLauncher::GameMode, GameMode::UeLoadLevel);
    ASSERT_TRUE(container->layerManager);
    EXPECT_EQ(container->layerManager->gridSizePerSector, (engine::Vector2Int{100, 100}));
    EXPECT_EQ(tool->layerManager.Get(), container->layerManager.Get());
    // Checked before a frame has passed: walls 101 to 103 of WalkLevel already exist, though
    // nothing is logged yet.
    EXPECT_EQ(container->layerManager->GetUnits(UnitType::Wall).size(), 3u);
    EXPECT_TRUE(log.empty());
    // The 100 ms settle: seven frames of 1/64 s.
    StepFrames(6);
    EXPECT_TRUE(log.empty());
    // Six frames are 93.75 ms, just short of the wait; the seventh reaches 109.375 ms and the
    // eighth is one to spare.
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"decorate", "post process 3 walls", "post load"}));
    // Loading again clears what the first load built.
    log.clear();
    container->Load();
    StepFrames(8);
    // Walls left over from the first load would make this six.
    EXPECT_EQ(container->layerManager->GetUnits(UnitType::Wall).size(), 3u);
}

TEST_F(LevelContainerTest, AMissingOrUnreadableLevelStopsBeforeAnythingIsCleared) {
    AddLevel("Walk", level_test::WalkLevel(7, "Walk").WriteFile());
    AddLevel("Broken", "not a level");
    container->levelName = "Walk";
    container->Load();
    StepFrames(8);
    const int built = Units();
    log.clear();
    ExpectError("Level not Found!");
    container->levelName = "Nowhere";
    container->Load();
    container->levelName = "Broken";
    ExpectError("Broken");
    container->Load();
    // Long enough for a successful load to finish, so the empty log shows that neither failed load
    // went on to its last steps.
    StepFrames(8);
    EXPECT_EQ(Units(), built);
    EXPECT_TRUE(log.empty());
}

TEST_F(LevelContainerTest, SteppingStaysAtTheEndsAndAnUnknownNameStepsToTheFirst) {
    WriteHead({"A", "B", "C"});
    struct Case {
        const char* from;
        void (LevelContainer::*step)();
        const char* to;
    };
    // Only the head is written, no level files, so the names come from its list. Z is not in it,
    // and both directions then fall back to A, the first entry.
    for (const Case& c :
         {Case{"A", &LevelContainer::SetPreviousOne, "A"}, Case{"B", &LevelContainer::SetNextOne, "C"},
          Case{"C", &LevelContainer::SetNextOne, "C"}, Case{"B", &LevelContainer::SetPreviousOne, "A"},
          Case{"Z", &LevelContainer::SetNextOne, "A"}, Case{"Z", &LevelContainer::SetPreviousOne, "A"},
          Case{"A", &LevelContainer::SetLastOne, "C"}}) {
        container->levelName = c.from;
        (container->*c.step)();
        EXPECT_EQ(container->levelName, c.to) << c.from;
    }
}

// With no names there is no first entry to fall back on as for an unknown name, so the three steps
// keep levelName and preview stays null.
TEST_F(LevelContainerTest, SteppingOverAnEmptyListLeavesTheChoice) {
    WriteHead({});
    container->levelName = "Kept";
    container->SetNextOne();
    container->SetPreviousOne();
    container->SetLastOne();
    EXPECT_EQ(container->levelName, "Kept");
    EXPECT_EQ(container->preview, nullptr);
}

} // namespace
