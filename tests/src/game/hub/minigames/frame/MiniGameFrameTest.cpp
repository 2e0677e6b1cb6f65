// The mini-games' shared frame: the start check per mode, the best score kept only when beaten and
// written at once, the panel's text and its two buttons while a load is under way, the touch handler
// on a desktop and a phone, and a flow's round from waiting to the panel.

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/ZuriInputManager.h"
#include "game/hub/minigames/frame/MiniGameCheckStart.h"
#include "game/hub/minigames/frame/MiniGameFlow.h"
#include "game/hub/minigames/frame/MiniGameScoreFile.h"
#include "game/hub/minigames/frame/MiniGameScoreManager.h"
#include "game/hub/minigames/frame/MiniGameScorePanel.h"
#include "game/hub/minigames/frame/MiniGameTitleLabel.h"
#include "game/hub/minigames/frame/MiniGameTouchHandler.h"
#include "game/services/VeskSave.h"
#include "game/ui/menus/InGameUIManager.h"
#include "game/ui/touch/TouchControllerHandler.h"
#include "game/ui/touch/TouchControlsPart.h"
#include "support/LevelPlay.h"
#include "support/UiDriver.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using engine::GameObject;

namespace {

// Plays the mini-game components in a running scene and judges them by public state, event counts
// and trace lines. Tests drive them with scripted keys, dispatched events and stepped time, so a
// result is read only after enough frames or seconds have passed. Several switches are statics
// shared by the components, and tests that depend on one set it first. The touch tests further
// down build on their own fixture, with the platform as the difference between desktop and phone.
class MiniGameFrameTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        // The trace is opened afresh for each test, which is what lets a test look up its lines by
        // index from 0.
        engine::PlayTrace::OpenMemory();
    }
    void TearDown() override {
        // Closed before the base tears down, the reverse of the order in SetUp.
        engine::PlayTrace::Close();
        LevelPlayTest::TearDown();
    }
    // The trace lines of that kind, frame cut off.
    static std::vector<std::string> Trace(const std::string& kind) {
        std::vector<std::string> lines;
        for (const std::string& line : engine::PlayTrace::Lines()) {
            const size_t space = line.find(' ');
            // The kind must follow the first space and be followed by a space itself. With kind
            // "menu", the line "12 menu score 3 3" gives "menu score 3 3", while a longer word
            // that merely begins with "menu" is passed over.
            if (space != std::string::npos && line.compare(space + 1, kind.size() + 1, kind + " ") == 0)
                lines.push_back(line.substr(space + 1));
        }
        return lines;
    }
    // A key press on the next frames.
    void Press(const char* key) {
        // The key goes down two frames ahead and up one frame later. The four frames stepped below
        // pass both, so a caller can check the effect as soon as this returns.
        const int64_t at = engine::Time::frameCount() + 2;
        ASSERT_TRUE(Script(fmt::format("{} key down {}\n{} key up {}\n", at, key, at + 1, key)));
        StepFrames(4);
    }
    // The key and label are set before any frame is stepped. Callers step one frame before they
    // use the manager.
    MiniGameScoreManager* Scores(const std::string& key) {
        auto* manager = GameObject::Create("Scores")->AddComponent<MiniGameScoreManager>();
        manager->miniGameKey = key;
        manager->scoreLabel = engine::testing::UiDriver::MakeCanvas()->AddComponent<engine::ui::Text>();
        return manager;
    }
};

TEST_F(MiniGameFrameTest, TheStartCheckFiresOnceOnTheJumpsItsModeReads) {
    // Called for the input manager it brings, not for its result. The next test leaves it out, and
    // there the check never begins.
    input();
    struct Case {
        bool directional;
        const char* key;
        bool starts;
    };
    // U appears under both modes: ignored with the directional flag off, a start with it on. Space
    // starts in either.
    const Case cases[] = {
        {false, "Space", true}, {false, "K", true}, {false, "U", false},   {false, "D", false},
        {true, "U", true},      {true, "O", true},  {true, "Space", true},
    };
    for (const Case& c : cases) {
        // The flag is static and would carry over from the row before, so each row sets it before
        // its check is created.
        MiniGameCheckStart::UseDirectionalJump = c.directional;
        auto* check = GameObject::Create("Check")->AddComponent<MiniGameCheckStart>();
        StepFrames(2);
        EXPECT_TRUE(check->startChecking);
        // Events add up over the whole loop, so each row counts from its own starting value.
        const int before = EventCount("GameEvent.MiniGameStart");
        Press(c.key);
        EXPECT_EQ(EventCount("GameEvent.MiniGameStart") - before, c.starts ? 1 : 0) << c.key << c.directional;
        EXPECT_EQ(check->enabled(), !c.starts) << c.key;
        if (c.starts) {
            // Disabled: a second press starts nothing.
            Press(c.key);
            EXPECT_EQ(EventCount("GameEvent.MiniGameStart") - before, 1) << c.key;
        }
        // A row that starts nothing leaves its check enabled. If it lived on, it could answer the
        // next row's key and add a second event to that row's count.
        engine::DestroyImmediate(check->gameObject());
    }
}

TEST_F(MiniGameFrameTest, WithoutAnInputManagerTheStartCheckStaysIdle) {
    auto* check = GameObject::Create("Check")->AddComponent<MiniGameCheckStart>();
    // With an input manager two frames are enough for checking to begin, so five leave ample room
    // for it to show up here.
    StepFrames(5);
    EXPECT_FALSE(check->startChecking);
    EXPECT_EQ(EventCount("GameEvent.MiniGameStart"), 0);
}

TEST_F(MiniGameFrameTest, TheBestIsKeptOnlyWhenBeatenAndWrittenAtOnce) {
    struct Case {
        int points;
        int best;
        const char* panel;
    };
    // The stored best is 3.
    const Case cases[] = {{3, 3, "score 3 3"}, {5, 5, "score 5 5"}, {1, 3, "score 1 3"}};
    int round = 0;
    for (const Case& c : cases) {
        // Each row gets its own key, Game0 to Game2, so a best written by one row can't become the
        // starting best of another.
        const std::string key = fmt::format("Game{}", round++);
        ASSERT_TRUE(MiniGameScoreFile::Write(key, 3));
        // Another scene start reads the file from the disk.
        VeskSave::RemoveCache(MiniGameScoreFile::FILE_PATH);
        MiniGameScoreManager* manager = Scores(key);
        auto* panelObject = GameObject::Create("Panel");
        // The panel stays inactive through the round and is switched on only after the game over,
        // when the final scores are settled.
        panelObject->SetActive(false);
        auto* panel = panelObject->AddComponent<MiniGameScorePanel>();
        panel->scoreManager = manager;
        panel->scoreLabel = GameObject::Create("Label")->AddComponent<engine::ui::Text>();
        StepFrames(1);
        EXPECT_EQ(manager->BestScore(), 3);
        // The running score is hidden until the start event reaches the manager.
        EXPECT_FALSE(manager->scoreLabel->gameObject()->activeSelf());
        GameUtil::Dispatch(manager, GameEvent::MiniGameStart);
        EXPECT_TRUE(manager->scoreLabel->gameObject()->activeSelf());
        for (int i = 0; i < c.points; ++i)
            manager->AddScore(1);
        EXPECT_EQ(manager->scoreLabel->text, std::to_string(c.points));
        // Counted just before the game over, so that the writing of the starting best above is
        // left out and only the round's own save is measured.
        const size_t saves = Trace("save").size();
        GameUtil::Dispatch(manager, GameEvent::MiniGameGameOver);
        panelObject->SetActive(true);
        // A tie is not a new best: 3 points against 3 save nothing, 5 against 3 save once and give
        // 5, and 1 against 3 leaves the 3.
        EXPECT_EQ(manager->BestScore(), c.best) << key;
        // Written to the disk in the round's end, once, and only when beaten.
        EXPECT_EQ(Trace("save").size() - saves, c.best > 3 ? 1u : 0u) << key;
        // With the cache dropped, the read below has to go to the disk. A best that was held only
        // in memory would otherwise pass.
        VeskSave::RemoveCache(MiniGameScoreFile::FILE_PATH);
        EXPECT_EQ(MiniGameScoreFile::Read(key), c.best) << key;
        StepFrames(2);
        EXPECT_TRUE(panel->shown());
        EXPECT_EQ(panel->scoreLabel->text, MiniGameScorePanel::ScoreText(c.points, c.best));
        EXPECT_EQ(Trace("menu").back(), std::string("menu ") + c.panel);
        EXPECT_EQ(Trace("minigame").back(),
                  fmt::format("minigame \"{}\" over {} best {}", key, c.points, c.best));
    }
    // The first two lines belong to the first row: the start, then the first of its three single
    // points.
    EXPECT_EQ(Trace("minigame")[0], "minigame \"Game0\" start");
    EXPECT_EQ(Trace("minigame")[1], "minigame \"Game0\" score 1");
}

TEST_F(MiniGameFrameTest, ThePanelTextPutsTheSmallerScoreFirst) {
    engine::Localization::SetLanguage("English");
    // The expected words come from the same lookup the panel text uses, so the test holds whatever
    // the English wording is.
    const std::string current = engine::Localization::TranslateOrTerm(MiniGameScorePanel::I2_CURRENT_SCORE);
    const std::string high = engine::Localization::TranslateOrTerm(MiniGameScorePanel::I2_HIGH_SCORE);
    // The current score is capped at the high one: 7 against 4 reads 4 and 4, while 2 against 9
    // stays as it is. After a game over the best is at least the score, so the cap changes nothing
    // there.
    EXPECT_EQ(MiniGameScorePanel::ScoreText(7, 4), current + " 4 \n" + high + " 4");
    EXPECT_EQ(MiniGameScorePanel::ScoreText(2, 9), current + " 2 \n" + high + " 9");
}

TEST_F(MiniGameFrameTest, RestartAndExitDoNothingWhileALoadIsUnderWay) {
    RegisterScene(LoadingManager::LOADING_SCREEN, [](engine::Scene&) {});
    RegisterScene("Game", [](engine::Scene&) {});
    LoadSceneNow("Game", engine::LoadSceneMode::Single);
    auto* panel = GameObject::Create("Panel")->AddComponent<MiniGameScorePanel>();
    // The path is static. It is emptied first so that finding it still empty shows that neither
    // button wrote to it.
    LoadingManager::LoadingScenePath.clear();
    GameLauncher::InLoadingState = true;
    panel->Restart();
    panel->ExitMiniGame();
    EXPECT_FALSE(LoadingManager::LoadingScreenRequested);
    EXPECT_TRUE(LoadingManager::LoadingScenePath.empty());
    GameLauncher::InLoadingState = false;
    panel->Restart();
    EXPECT_TRUE(LoadingManager::LoadingScreenRequested);
    // Restart asks for the scene that is already loaded, which is why the test loads Game before
    // it creates the panel.
    EXPECT_EQ(LoadingManager::LoadingScenePath, "Assets/Scenes/Tests/Game.scene");
    // A second button in the same frame would send the load elsewhere.
    panel->ExitMiniGame();
    EXPECT_EQ(LoadingManager::LoadingScenePath, "Assets/Scenes/Tests/Game.scene");
}

TEST_F(MiniGameFrameTest, ThePadsLeftStickPressesTheMovesOncePerPush) {
    ZuriInputManager* manager = input();
    struct Case {
        const char* axis;
        float value;
        bool (ZuriInputManager::*move)() const;
    };
    // On the pad's vertical axis -1 is up and 1 is down. The 0.4 row stays under the threshold and
    // must give no press.
    const Case cases[] = {
        {"lefty", -1, &ZuriInputManager::IsMoveUp},      {"lefty", 1, &ZuriInputManager::IsMoveDown},
        {"leftx", -1, &ZuriInputManager::IsMoveLeft},    {"leftx", 1, &ZuriInputManager::IsMoveRight},
        {"leftx", 0.4f, &ZuriInputManager::IsMoveRight},
    };
    for (const Case& c : cases) {
        // Counted from this frame, the stick is pushed at +1, centred at +10, pushed at +14 and
        // centred at +20. The first push is held for nine frames, so a move that fired on every
        // held frame would count far more than two.
        const int64_t at = engine::Time::frameCount() + 2;
        // Pushed, held, let go, pushed again.
        ASSERT_TRUE(Script(fmt::format(
            "{} pad add 1 Pad\n{} pad axis 1 {} {}\n{} pad axis 1 {} 0\n{} pad axis 1 {} {}\n"
            "{} pad axis 1 {} 0\n",
            at, at + 1, c.axis, c.value, at + 10, c.axis, at + 14, c.axis, c.value, at + 20, c.axis)));
        int presses = 0;
        // The last script step falls 22 frames from now, so 24 frames play it all and leave the
        // stick centred for the next row.
        for (int frame = 0; frame < 24; ++frame) {
            StepFrames(1);
            // Polled after every single frame, because a press shows only briefly and would be
            // missed by a check at the end.
            presses += (manager->*c.move)() ? 1 : 0;
        }
        // Past the press threshold (half way) only.
        EXPECT_EQ(presses, std::fabs(c.value) > 0.5f ? 2 : 0) << c.axis << " " << c.value;
    }
}

// Puts the touch layer and the mini-game handler together and sends the event that makes the
// handler act. The platform comes from the configuration, so the same build serves desktop and
// phone.
class MiniGameTouchTest : public engine::testing::EngineTest {
protected:
    // The layer comes first because the handler borrows its controller object. The debug flag is
    // set before the first frames, and the event is sent only once those have run.
    void Build(bool debug) {
        canvas_ = engine::testing::UiDriver::MakeCanvas();
        built_ = TouchControlsPart::Build(canvas_);
        handler_ = GameObject::Create("Touch")->AddComponent<MiniGameTouchHandler>();
        handler_->touchControllerGO = built_.handler->touchControllerGO;
        handler_->InDebugMode = debug;
        StepFrames(2);
        GameUtil::Dispatch(handler_, GameEvent::MiniGameCheckTouchControl);
        StepFrames(1);
    }
    GameObject* canvas_ = nullptr;
    TouchControlsPart::Built built_;
    MiniGameTouchHandler* handler_ = nullptr;
};

// Takes the base configuration and changes only the platform, so a different outcome from the
// desktop tests comes from that alone.
class PhoneMiniGameTouchTest : public MiniGameTouchTest {
protected:
    engine::EngineConfig MakeConfig() override {
        engine::EngineConfig config = MiniGameTouchTest::MakeConfig();
        config.platform = engine::Platform::Phone;
        return config;
    }
};

TEST_F(MiniGameTouchTest, ADesktopKeepsTheLayerHiddenUnlessInDebugMode) {
    Build(false);
    EXPECT_FALSE(built_.handler->layerShown());
    // The scheme is set even though the layer stays hidden: choosing the controls and showing them
    // are separate steps.
    EXPECT_EQ(built_.handler->currentControlScheme, TouchControllerScheme::Roller);
    // The layer's own rule still shows it at a finger.
    SetTouches({{0, {100, 100}}});
    StepFrames(1);
    // The finger is lifted again before the check, so the layer must remain visible after the
    // touch has ended.
    SetTouches({});
    StepFrames(1);
    EXPECT_TRUE(built_.handler->layerShown());
}

TEST_F(MiniGameTouchTest, DebugModeShowsTheLayerOnADesktop) {
    Build(true);
    EXPECT_TRUE(built_.handler->layerShown());
    EXPECT_EQ(built_.handler->currentControlScheme, TouchControllerScheme::Roller);
}

TEST_F(PhoneMiniGameTouchTest, TheOnScreenStickPressesTheMovesOncePerPush) {
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Touch;
    // This fixture brings no input manager of its own, so the test creates one after naming touch
    // as the active controller.
    auto* manager = GameObject::Create("Input")->AddComponent<ZuriInputManager>();
    Build(false);
    // Build leaves the Roller scheme in place, so the scheme is switched before the stick is used.
    // The event carries it as an int.
    GameUtil::Dispatch(handler_, GameEvent::SetTouchControlScheme, int(TouchControllerScheme::KittyOnly));
    StepFrames(1);
    engine::Vector2 corners[4];
    built_.handler->joystickGO->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
    // The centre is the midpoint of two opposite corners: (100, 100) and (300, 300) would give
    // (200, 200).
    const engine::Vector2 stick{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    struct Case {
        engine::Vector2 push;
        bool (ZuriInputManager::*move)() const;
    };
    // Screen pushes count y upwards, so +500 is up, the opposite sign to the pad's vertical axis.
    const Case cases[] = {{{0, 500}, &ZuriInputManager::IsMoveUp},
                          {{0, -500}, &ZuriInputManager::IsMoveDown},
                          {{-500, 0}, &ZuriInputManager::IsMoveLeft},
                          {{500, 0}, &ZuriInputManager::IsMoveRight}};
    for (const Case& c : cases) {
        int presses = 0;
        for (int push = 0; push < 2; ++push) {
            // The finger first lands on the centre for one frame and is polled there too, so a
            // press caused by the landing alone would spoil the count.
            SetTouches({{1, stick}});
            StepFrames(1);
            presses += (manager->*c.move)() ? 1 : 0;
            // Holding the push for four frames must still give one press, so the two pushes add up
            // to two.
            for (int frame = 0; frame < 4; ++frame) {
                SetTouches({{1, stick + c.push}});
                StepFrames(1);
                presses += (manager->*c.move)() ? 1 : 0;
            }
            // Lifting the finger for two frames ends the push, so the next round of the loop
            // counts as a new one.
            SetTouches({});
            StepFrames(2);
        }
        EXPECT_EQ(presses, 2) << c.push.x << " " << c.push.y;
    }
}

TEST_F(PhoneMiniGameTouchTest, APhoneShowsTheLayerByItsOwnRule) {
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Touch;
    Build(false);
    EXPECT_TRUE(built_.handler->layerShown());
    EXPECT_EQ(built_.handler->currentControlScheme, TouchControllerScheme::Roller);
}

// A game that ends on each press of its own rule, as a flow does.
class TestFlow : public MiniGameFlow {
public:
    // The rules are set in the constructor, so they are in place before the flow's first frame.
    TestFlow() {
        rules.useDirectionalJump = true;
        rules.panelDelay = 0.5f;
    }
    int overs = 0;
    int starts = 0;

protected:
    // The hooks only count their calls, which lets the test tell a repeated start or end from a
    // single one.
    void OnRoundStart() override { ++starts; }
    void OnRoundOver() override { ++overs; }
};

TEST_F(MiniGameFrameTest, AFlowTakesItsRoundFromWaitingToThePanel) {
    // Set to the opposite of the flow's rule, so finding it true later proves that the flow
    // applied its own.
    MiniGameCheckStart::UseDirectionalJump = false;
    auto* panelObject = GameObject::Create("Panel");
    panelObject->SetActive(false);
    auto* panel = panelObject->AddComponent<MiniGameScorePanel>();
    auto* flow = GameObject::Create("Flow")->AddComponent<TestFlow>();
    flow->scorePanel = panel;
    StepFrames(3);
    EXPECT_TRUE(MiniGameCheckStart::UseDirectionalJump);
    EXPECT_TRUE(flow->isReady());
    EXPECT_EQ(flow->roundState(), MiniGameFlow::RoundState::Waiting);
    flow->EndRound(); // not running: nothing
    EXPECT_EQ(EventCount("GameEvent.MiniGameGameOver"), 0);
    flow->StartRound();
    // A second start while the round is running is ignored: one event and one hook call in all.
    flow->StartRound();
    EXPECT_EQ(EventCount("GameEvent.MiniGameStart"), 1);
    EXPECT_EQ(flow->starts, 1);
    EXPECT_EQ(flow->roundState(), MiniGameFlow::RoundState::Running);
    // Switched on beforehand so that finding it off afterwards can only come from the end of the
    // round.
    InGameUIManager::ListenToInput = true;
    flow->EndRound();
    // A game over sent again after EndRound must not end the round twice, so the hook count stays
    // at 1.
    GameUtil::Dispatch(flow, GameEvent::MiniGameGameOver);
    EXPECT_EQ(flow->overs, 1);
    EXPECT_FALSE(InGameUIManager::ListenToInput);
    EXPECT_EQ(flow->roundState(), MiniGameFlow::RoundState::Over);
    // The panel delay is 0.5 seconds: at 0.45 the panel is still hidden, and the further 0.1
    // brings the time to 0.55, past the delay.
    StepSeconds(0.45);
    EXPECT_FALSE(panelObject->activeSelf());
    StepSeconds(0.1);
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(flow->roundState(), MiniGameFlow::RoundState::Panel);
}

TEST_F(MiniGameFrameTest, APauseRestartReloadsOnce) {
    RegisterScene(LoadingManager::LOADING_SCREEN, [](engine::Scene&) {});
    RegisterScene("Game", [](engine::Scene&) {});
    LoadSceneNow("Game", engine::LoadSceneMode::Single);
    auto* flow = GameObject::Create("Flow")->AddComponent<TestFlow>();
    StepFrames(3);
    GameLauncher::InLoadingState = true;
    // A reset sent while a load is under way is refused, just as the panel's buttons are.
    GameUtil::Dispatch(flow, GameEvent::ResetEntireLevel);
    EXPECT_FALSE(LoadingManager::LoadingScreenRequested);
    GameLauncher::InLoadingState = false;
    GameUtil::Dispatch(flow, GameEvent::ResetEntireLevel);
    EXPECT_TRUE(LoadingManager::LoadingScreenRequested);
    EXPECT_EQ(CountLogs("Open the loading screen"), 1);
    // The request flag is already true and could not reveal a second load, so the log count is
    // what shows that this reset did nothing.
    GameUtil::Dispatch(flow, GameEvent::ResetEntireLevel);
    EXPECT_EQ(CountLogs("Open the loading screen"), 1);
}

TEST_F(MiniGameFrameTest, TheTitleFadesOutAndGoesAtTheStart) {
    auto* title = GameObject::Create("Title");
    auto* group = title->AddComponent<engine::ui::CanvasGroup>();
    auto* label = title->AddComponent<MiniGameTitleLabel>();
    StepFrames(1);
    GameUtil::Dispatch(label, GameEvent::MiniGameStart);
    // Partway through the fade the alpha lies strictly between 0 and 1. By 0.55 seconds the whole
    // object is inactive, not merely transparent.
    StepSeconds(0.25);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    StepSeconds(0.3);
    EXPECT_FALSE(title->activeSelf());
}

TEST_F(MiniGameFrameTest, ABlinkJumpsAndComesBackInAFifthOfASecond) {
    MiniGameScoreManager* manager = Scores("Blink");
    manager->scoreBlinkScale = 1.5f;
    StepFrames(1);
    manager->ShowScore();
    manager->AddScore(2);
    engine::Transform* label = manager->scoreLabel->transform();
    // No frame has been stepped since the points were added, so the jump to full scale happens
    // within the call and only the way back takes time.
    EXPECT_FLOAT_EQ(label->localScale().x, 1.5f);
    // This stops halfway through the 0.2 seconds, so the next blink begins while the first is
    // still shrinking.
    StepSeconds(0.1);
    manager->BlinkScore(); // replaces the running one
    EXPECT_FLOAT_EQ(label->localScale().x, 1.5f);
    // Just over 0.2 seconds after the second blink the scale is exactly 1 again, so the replaced
    // blink leaves nothing behind.
    StepSeconds(0.21);
    EXPECT_FLOAT_EQ(label->localScale().x, 1.0f);
    // The two points less one leave 1, and clearing then puts "0" in the label at once, without a
    // frame in between.
    manager->MinusScore();
    EXPECT_EQ(manager->Score(), 1);
    manager->ClearScore();
    EXPECT_EQ(manager->scoreLabel->text, "0");
    // The label blinked twice and the score also fell and was cleared, yet the tick was posted
    // only once in the whole run.
    EXPECT_EQ(SoundPosts("Play_sfx_dialog_tick"), 1);
}

} // namespace
