// The ride's interface on the shipped first ride, built as the scene builds it: the menu's pause
// toggle, cancel and buttons while a scene loads; health down to the fall and back; the tutorial
// prompt's text for terms with and without a translation and after a controller change.

#include "src/game/services/ProgressFixture.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputPlayer.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/characters/ZuriInputManager.h"
#include "game/hub/ride/RollerAwards.h"
#include "game/hub/ride/RollerCourse.h"
#include "game/hub/ride/RollerScene.h"
#include "game/hub/ride/ui/RollerHealth.h"
#include "game/hub/ride/ui/RollerInGameUI.h"
#include "game/hub/ride/ui/RollerTutorial.h"
#include "support/LevelPlay.h"
#include "support/TestPaths.h"

#include <fmt/format.h>

#include <filesystem>

using namespace progresstest;

namespace {

// Fixture that builds the ride scene anew for each test and looks up the menu, the health display
// and the tutorial, so that tests can call and read them directly. A test body starts one frame
// after the build.
class RollerUiTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        // The recorded loads and the loading flag are static and outlive a single test, so both
        // are cleared here and again in TearDown; a flag left on would make the menu's buttons do
        // nothing in the next test.
        RecordingLoadingManager::Loads().clear();
        engine::GameObject::Create("Loading")->AddComponent<RecordingLoadingManager>();
        InstallSkins({});
        InstallProgressSettings(std::make_shared<GameProgressSettings>());
        if (!engine::Localization::initialized())
            engine::Localization::Initialize();
        GameLauncher::InLoadingState = false;
        std::string error;
        std::vector<std::string> warnings;
        auto course = RollerCourse::ReadFile(
            std::filesystem::path(ZURI_SOURCE_DIR) / "content/rides/Roller Coaster 1.json", error, warnings);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so an unreadable course
        // ends here with the reader's message instead of a null dereference in the Build call
        // below.
        ASSERT_TRUE(course) << error;
        input();
        // The trace is opened before the scene is built, so that CountLines can find what the ride
        // writes from its first frame on. It is kept in memory and closed in TearDown.
        engine::PlayTrace::OpenMemory();
        RollerScene::Build(*engine::SceneManager::GetActiveScene(), *course);
        StepFrames(1);
        menu = engine::GameObject::FindObjectOfType<RollerInGameUI>();
        health = engine::GameObject::FindObjectOfType<RollerHealth>();
        tutorial = engine::GameObject::FindObjectOfType<RollerTutorial>();
        // The tests use these three pointers without checking them; this assertion is what lets
        // them do so.
        ASSERT_TRUE(menu && health && tutorial);
    }
    void TearDown() override {
        engine::PlayTrace::Close();
        GameLauncher::InLoadingState = false;
        RecordingLoadingManager::Loads().clear();
        LevelPlayTest::TearDown();
    }
    // Scripts the key down for the next frame and up for the one after, then runs those two
    // frames. At frame count 10 the key goes down in frame 11 and up in frame 12, so on return it
    // is released and another Press counts as a new one.
    void Press(const char* key) {
        const int64_t at = engine::Time::frameCount() + 1;
        ASSERT_TRUE(Script(fmt::format("{} key down {}\n{} key up {}\n", at, key, at + 1, key)));
        StepFrames(2);
    }
    // Counts the trace lines that contain the kind and the text, each line once at most. The
    // leading space keeps the kind from matching the tail of a longer word; the text is matched as
    // a prefix, so what follows it on the line doesn't matter.
    static int CountLines(const std::string& kind, const std::string& text) {
        int count = 0;
        for (const std::string& line : engine::PlayTrace::Lines())
            count += line.find(" " + kind + " " + text) != std::string::npos;
        return count;
    }
    // Tells whether the panel object is active. On closing it lags behind shown(), which turns
    // false at once while the panel is still leaving, so the tests check both.
    bool MenuShown() const { return menu->menuGO.Get()->activeSelf(); }

    RollerInGameUI* menu = nullptr;
    RollerHealth* health = nullptr;
    RollerTutorial* tutorial = nullptr;
};

TEST_F(RollerUiTest, APausePressTogglesTheMenuAndCancelClosesIt) {
    Press("Escape");
    EXPECT_TRUE(menu->shown());
    EXPECT_TRUE(MenuShown());
    // The open menu stops the game by setting the time scale to 0, so closing has to restore it to
    // 1.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    Press("Escape");
    EXPECT_FALSE(menu->shown());
    // The panel leaves in real time while the game's time runs again.
    StepSeconds(0.25);
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    Press("Escape");
    StepFrames(2);
    Press("Backspace");
    StepSeconds(0.25);
    EXPECT_FALSE(MenuShown());
    // One open and one close come from the Escape pair, the others from the round closed with
    // Backspace.
    EXPECT_EQ(CountLines("menu", "ride open"), 2);
    EXPECT_EQ(CountLines("menu", "ride close"), 2);
}

// With a frame count of 10, the menu is opened in frame 11 and closed in frame 13, before an
// opening animation has had much time. The later request has to win.
TEST_F(RollerUiTest, OpenedAndClosedInConsecutiveFramesTheMenuEndsHiddenWithInputOn) {
    ASSERT_TRUE(
        Script(fmt::format("{0} key down Escape\n{1} key up Escape\n{2} key down Escape\n{3} key up Escape\n",
                           engine::Time::frameCount() + 1, engine::Time::frameCount() + 2,
                           engine::Time::frameCount() + 3, engine::Time::frameCount() + 4)));
    StepFrames(4);
    // Half a second lets both movements run out. An opening that ended after the closing would
    // show here as a visible panel, stopped time or a disabled "Playing" map.
    StepSeconds(0.5);
    EXPECT_FALSE(menu->shown());
    EXPECT_FALSE(MenuShown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(input()->player->MapsEnabled("Playing"));
}

TEST_F(RollerUiTest, TheButtonsDoNothingWhileASceneLoads) {
    struct Case {
        const char* name;
        // A pointer to member lets the table name the button, and the loop calls it on the one
        // menu of the scene.
        void (RollerInGameUI::*button)();
        const char* event;
    };
    const Case cases[] = {
        {"skip", &RollerInGameUI::SkipLevel, "GameEvent.SkipLevel"},
        {"restart", &RollerInGameUI::RestartGame, "GameEvent.RecoverTimePause"},
        {"title", &RollerInGameUI::GotoMainMenu, "GameEvent.RecoverTimePause"},
        {"map", &RollerInGameUI::BackToMap, "GameEvent.RecoverTimePause"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both counters are read again for each case: they keep growing through the loop, and
        // three of the cases share one event.
        const int skips = GameStats::UseSkipTimes;
        const int before = EventCount(c.event);
        GameLauncher::InLoadingState = true;
        (menu->*c.button)();
        EXPECT_EQ(EventCount(c.event), before);
        EXPECT_EQ(GameStats::UseSkipTimes, skips);
        GameLauncher::InLoadingState = false;
        (menu->*c.button)();
        EXPECT_EQ(EventCount(c.event), before + 1);
        // Skipping is the one button that uses up a skip, so its case expects skips + 1 and the
        // others an unchanged number.
        EXPECT_EQ(GameStats::UseSkipTimes, skips + (c.button == &RollerInGameUI::SkipLevel ? 1 : 0));
        GameLauncher::InLoadingState = false;
    }
}

// Health starts at 3. The first two damages take a point each, and the third also raises the fall
// event; the respawn event sets the health back to 3 and turns the icons on again.
TEST_F(RollerUiTest, ThreeDamagesAreOneFallAndTheRespawnRefillsTheIcons) {
    const int falls = EventCount("GameEvent.MiniGameGameOver");
    const int expected[] = {2, 1, 0};
    for (int shown : expected) {
        GameUtil::Dispatch(nullptr, GameEvent::RollerZuriDamage);
        EXPECT_EQ(health->currentHealth, shown);
        // Icon i is on while i is below the health: with 1 point left, icon 0 is on and icons 1
        // and 2 are off.
        for (size_t i = 0; i < health->healthGOs.size(); ++i)
            EXPECT_EQ(health->healthGOs[i].Get()->activeSelf(), static_cast<int>(i) < shown);
    }
    EXPECT_EQ(EventCount("GameEvent.MiniGameGameOver"), falls + 1);
    // A point lost without the fall stops at 0.
    health->TakeDamage();
    EXPECT_EQ(health->currentHealth, 0);
    EXPECT_EQ(EventCount("GameEvent.MiniGameGameOver"), falls + 1);
    GameUtil::Dispatch(nullptr, GameEvent::RollerPlayerRespawn);
    EXPECT_EQ(health->currentHealth, 3);
    for (const auto& icon : health->healthGOs)
        EXPECT_TRUE(icon.Get()->activeSelf());
}

TEST_F(RollerUiTest, TheTutorialKeepsItsTextForATermWithoutTranslationAndFollowsTheController) {
    engine::ui::Text* label = tutorial->promptLabel.Get();
    engine::ui::CanvasGroup* group = tutorial->tutorialCanvasGroup.Get();
    GameUtil::Dispatch(nullptr, GameEvent::RollerShowTutorial, std::string("instructions/roller tutorial"));
    StepSeconds(0.5);
    EXPECT_NE(label->text.find("to jump"), std::string::npos) << label->text;
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // Kept for comparison, because a term without a translation has to leave this text in place.
    const std::string shown = label->text;

    GameUtil::Dispatch(nullptr, GameEvent::RollerHideTutorial);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    GameUtil::Dispatch(nullptr, GameEvent::RollerShowTutorial, std::string("instructions/no such prompt"));
    StepSeconds(0.25);
    EXPECT_EQ(label->text, shown);
    // The prompt still fades in for the unknown term, with the old text. After a quarter of a
    // second the fade need not be complete, so the check asks just for more than 0.
    EXPECT_GT(group->alpha, 0);

    GameUtil::Dispatch(nullptr, GameEvent::RollerShowTutorial, std::string("instructions/roller tutorial"));
    // Overwriting the label by hand means that the text can come back only through the refresh on
    // the controller event. The translated term is shown again first, since the refresh uses the
    // latest term. No frame passes before the check, so the refresh happens within the dispatch.
    label->text = "stale";
    GameUtil::Dispatch(nullptr, GameEvent::ActiveControllerChanged, 1);
    EXPECT_NE(label->text.find("to jump"), std::string::npos) << label->text;
}

} // namespace
