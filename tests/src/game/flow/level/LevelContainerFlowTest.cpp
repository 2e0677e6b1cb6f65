/*
 * Tests the start-up of a level or title scene frame by frame. The fixture keeps one list of
 * steps, fed by an observer on the event bus and by stub callbacks for the players and the rooms,
 * with the frame count in front. A test builds a flow with Make, steps frames, then checks that
 * list or the static game mode, level key and theme. Waking sets the mode; theme, players with
 * rooms, and the ready event follow in successive frames.
 */
#include "game/flow/level/LevelContainerFlow.h"
#include "game/flow/level/TitleContainerFlow.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/events/BusObserver.h"
#include "game/services/GameSettings.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using engine::GameObject;

namespace {

class LevelContainerFlowTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The lambda captures the fixture, so the observer must be gone before the fixture is;
        // TearDown removes it by the id kept here.
        observer_ = engine::BusObserver::Add([this](engine::EventKey event, const engine::EventArgs& args) {
            const std::string rest = engine::BusObserver::FormatArgs(args);
            // The space before the arguments is added only when there are some: "3
            // GameEvent.ContainerFlowInit" has no trailing blank, while a true argument gives "2
            // GameEvent.SetPlayerResetAvailable true".
            steps.push_back(std::to_string(engine::Time::frameCount()) + " " + event.ToString() +
                            (rest.empty() ? "" : " " + rest));
        });
    }
    void TearDown() override {
        engine::BusObserver::Remove(observer_);
        EngineTest::TearDown();
    }
    // A flow on an inactive object, configured, then woken as a scene wakes it.
    template <class Flow = LevelContainerFlow>
    Flow* Make(const std::string& levelKey, const std::string& extraKey = {}) {
        GameObject* object = GameObject::Create("Flow");
        // Inactive before the component is added, so that waking waits until the keys and
        // callbacks below are set.
        object->SetActive(false);
        auto* flow = object->AddComponent<Flow>();
        flow->levelKey = levelKey;
        flow->extraLevelKey = extraKey;
        flow->sceneName = "Level Test";
        flow->playerManager.ExitPlayMode = [this] { Step("players exit"); };
        flow->playerManager.EnterPlayMode = [this](bool direct) {
            Step(direct ? "players enter direct" : "players enter");
        };
        flow->cameraBoundsManager = [this] { Step("rooms"); };
        object->SetActive(true);
        return flow;
    }
    void Step(const std::string& what) {
        steps.push_back(std::to_string(engine::Time::frameCount()) + " " + what);
    }

    std::vector<std::string> steps;

private:
    int observer_ = 0;
};

TEST_F(LevelContainerFlowTest, WakeThenThemeThenPlayersThenReadyInWholeFrames) {
    // A theme other than the level's, so the checks can tell that waking leaves it alone and the
    // first frame replaces it with W02, the first three characters of W02_L03.
    TileThemeManager::ThemeKey = "W05";
    Make("W02_L03");
    EXPECT_EQ(GameLauncher::GameMode, GameMode::PlayLevel);
    EXPECT_EQ(LevelContainerFlow::LevelKey, "W02_L03");
    EXPECT_EQ(TileThemeManager::ThemeKey, "W05");
    StepFrames(1);
    EXPECT_EQ(TileThemeManager::ThemeKey, "W02");
    StepFrames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"2 players exit", "2 players enter",
                                               "2 GameEvent.SetPlayerResetAvailable true", "2 rooms",
                                               "3 GameEvent.ContainerFlowInit"}));
}

TEST_F(LevelContainerFlowTest, ThemeKeyTakesTheFirstKeyLongerThanTwoCharacters) {
    struct Case {
        const char* levelKey;
        const char* extraKey;
        const char* theme;
    };
    // "W9" is too short; a three-character override is taken.
    for (const Case& c : {Case{"W01_L02", "W9", "W01"}, Case{"W01_L02", "W03", "W03"}, Case{"W1", "", "old"},
                          Case{"", "", "old"}}) {
        // The theme is static and outlasts a case: without this reset the key W1, too short to set
        // one, would still find W03 from the case before.
        TileThemeManager::ThemeKey = "old";
        Make(c.levelKey, c.extraKey);
        StepFrames(1);
        EXPECT_EQ(TileThemeManager::ThemeKey, c.theme) << c.levelKey << " " << c.extraKey;
    }
}

TEST_F(LevelContainerFlowTest, DirectSpawnAndNoRoomManagerSkipsTheRoomsWithOneError) {
    auto* flow = Make("W01_L01");
    // Both changes come after the flow has woken and still count, because players and rooms are
    // started only in the second frame.
    flow->forceDirectSpawn = true;
    flow->cameraBoundsManager = nullptr;
    ExpectError("Level scene \"Level Test\": no room manager to start");
    StepFrames(3);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "2 players enter direct"), steps.end());
    EXPECT_EQ(
        std::count_if(steps.begin(), steps.end(), [](const std::string& s) { return s.ends_with("rooms"); }),
        0);
}

TEST_F(LevelContainerFlowTest, SceneVisualOffHidesOnlyRootsNamedVisualInEveryScene) {
    GameSettings::instance()->SceneVisual = 0;
    GameObject* root = GameObject::Create("Visual");
    // Same name but under a parent, so it is not a root and must keep its own active flag.
    GameObject* child = GameObject::Create("Visual", GameObject::Create("Holder")->transform());
    RegisterScene("Additive", [](engine::Scene&) { GameObject::Create("Visual"); });
    engine::Scene* additive = LoadSceneNow("Additive");
    GameObject* other = additive->GetRootGameObjects().front();
    Make("W01_L01");
    StepFrames(1);
    EXPECT_TRUE(root->activeSelf());
    StepFrames(1);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(LevelContainerFlowTest, TheTitleSetsTitleScreenAndKeepsTheLevelKey) {
    // Set beforehand to show that the title flow, given the key Title_Open, does not write it here
    // as a level flow does.
    LevelContainerFlow::LevelKey = "W01_L03";
    Make<TitleContainerFlow>("Title_Open");
    EXPECT_EQ(GameLauncher::GameMode, GameMode::TitleScreen);
    EXPECT_EQ(LevelContainerFlow::LevelKey, "W01_L03");
    StepFrames(3);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "3 GameEvent.ContainerFlowInit"), steps.end());
}

} // namespace
