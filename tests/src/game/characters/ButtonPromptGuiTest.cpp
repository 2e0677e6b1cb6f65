// The prompt panel, area, single-glyph label and tester: a show waits for the camera's room move,
// fades in and reveals its text; a hide for another area leaves it; the single label follows the
// controller in use and hides for touch.

#include "game/characters/ButtonPromptGui.h"
#include "game/characters/ButtonPromptArea.h"
#include "game/characters/ButtonPromptSingle.h"
#include "game/characters/ButtonPromptTester.h"
#include "game/characters/ZuriInputManager.h"

#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextReveal.h"
#include "game/ui/keybinding/KeyBindingDataStore.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Holds one panel and two areas with different texts, so a test can tell from the label which area
// is on show. No real camera move runs; tests set the static flag and send the end notice
// themselves.
class ButtonPromptGuiTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::Create("Input")->AddComponent<ZuriInputManager>();
        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->transform()->SetPosition({0, 0, -10});
        eye->AddComponent<Camera>()->orthographic = true;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
        gui = ButtonPromptGui::Build(canvas);
        area = MakeArea("Area", "<action=\"Jump\"> to jump");
        other = MakeArea("Other", "plain");
        StepFrames(2);
        // The statics are set after the first frames, so whatever the new objects do on starting
        // up cannot leave another kind or layout in place.
        ZuriInputManager::ActiveControllerType = ButtonPromptType::Keyboard;
        KeyBindingDataStore::KeyBindingLayoutType = KeyBindingLayoutType::SingleKeyboardAndController;
    }
    void TearDown() override {
        // Statics outlive the scene. A flag left on would make the next test's prompts wait for a
        // move that never ends.
        CameraManager::isPosTweening = false;
        ZuriInputManager::ActiveControllerType = ButtonPromptType::Keyboard;
        EngineTest::TearDown();
    }
    static ButtonPromptArea* MakeArea(const char* name, const char* key) {
        auto* made = GameObject::Create(name)->AddComponent<ButtonPromptArea>();
        made->key = key;
        return made;
    }
    float alpha() const { return gui->canvasGroup->alpha; }

    ButtonPromptGui* gui = nullptr;
    ButtonPromptArea* area = nullptr;
    ButtonPromptArea* other = nullptr;
};

TEST_F(ButtonPromptGuiTest, AShowDuringTheCameraMoveAppearsWhenTheMoveEnds) {
    CameraManager::isPosTweening = true;
    area->Show();
    // Far longer than the fade, which is complete after 0.2 s further down, so an alpha of 0 means
    // the show is held back and not just slow.
    StepSeconds(0.5);
    EXPECT_TRUE(gui->checkPrompt);
    EXPECT_FLOAT_EQ(alpha(), 0) << "waits for the camera";
    CameraManager::isPosTweening = false;
    // The end notice is what releases the waiting show, and checkPrompt drops in the same call,
    // before any frame passes.
    GameUtil::Dispatch(gui, GameEvent::CameraPositionTweenEnd);
    EXPECT_FALSE(gui->checkPrompt);
    // The area's key has no line break; the formatter ends every line with one.
    EXPECT_EQ(gui->mainLabel->text, "<sprite name=\"KB Space\"> to jump\n");
    EXPECT_FLOAT_EQ(gui->textReveal->progress, 0) << "the reveal restarts at once";
    // Fade and reveal run at their own pace: at 0.2 s the panel is opaque while text is still
    // appearing, and by 0.5 s both are done.
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_LT(gui->textReveal->progress, 1);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(gui->textReveal->progress, 1);
    // The panel is sized from the new text and leaves a margin around it.
    EXPECT_GT(gui->mainTF->sizeDelta.x, gui->mainLabel->preferredWidth());

    // A hide for another area leaves it; its own hide fades it out and keeps the panel on.
    other->Hide();
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(alpha(), 1);
    area->Hide();
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(alpha(), 0);
    EXPECT_TRUE(gui->gameObject()->activeSelf());
}

TEST_F(ButtonPromptGuiTest, AHideDropsADeferredShowAndTheBlendEndShowsLikeTheTweenEnd) {
    CameraManager::isPosTweening = true;
    area->Show();
    area->Hide();
    EXPECT_FALSE(gui->checkPrompt);
    // The hide has dropped the waiting show, so the end of the blend finds nothing to release.
    gui->CheckCameraBrainBlendEnd();
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(alpha(), 0);
    other->Show();
    // isPosTweening is still true, as this test does not lower it: the blend end releases a
    // waiting show by itself.
    gui->CheckCameraBrainBlendEnd();
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_EQ(gui->mainLabel->text, "plain\n");
}

TEST_F(ButtonPromptGuiTest, TheAreaSwitchesItsTriggerOnAfterItsDelay) {
    auto* delayed = GameObject::Create("Delayed")->AddComponent<ButtonPromptArea>();
    GameObject* trigger = GameObject::Create("Trigger");
    trigger->SetActive(false);
    delayed->triggerGo = trigger;
    delayed->delayStartChecking = 0.5f;
    // The two steps bracket the delay of 0.5 s: off at 0.4 s, on at 0.6 s.
    StepSeconds(0.4);
    EXPECT_FALSE(trigger->activeSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(trigger->activeSelf());
}

TEST_F(ButtonPromptGuiTest, TheSingleLabelShowsTheActiveKindAloneAndHidesForTouch) {
    input::ScriptedInputBackend script;
    script.AddPad(Time::frameCount() + 1, 1, "Pad", 0);
    // In a full prompt text this layout joins the keyboard and pad glyphs with a slash; the single
    // label must show one of them.
    KeyBindingDataStore::KeyBindingLayoutType = KeyBindingLayoutType::DuoKeyboardAndController;
    GameObject* holder = GameObject::Create("Single");
    GameObject* back = GameObject::Create("Background");
    auto* label = holder->AddComponent<ui::Text>();
    auto* single = holder->AddComponent<ButtonPromptSingle>();
    single->action = "Jump";
    single->mainLabel = label;
    single->bgGO = back;
    // The fields were filled after the component was added to an active object. Switching the
    // object off and on starts the enable wait again with all of them set.
    holder->SetActive(false);
    holder->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(label->text, "") << "two frames after enabling";
    StepFrames(2);
    EXPECT_EQ(label->text, "<sprite name=\"KB Space\">") << "the duo layout does not apply";
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Controller;
    // The label follows the notice at once; only enabling has the two-frame wait.
    GameUtil::Dispatch(single, GameEvent::ActiveControllerChanged, ButtonPromptType::Controller);
    EXPECT_EQ(label->text, "<sprite name=\"Pad A\">");
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Touch;
    GameUtil::Dispatch(single, GameEvent::ActiveControllerChanged, ButtonPromptType::Touch);
    EXPECT_FALSE(label->enabled());
    EXPECT_FALSE(back->activeSelf());
    // An input-layer action without a binding leaves the label as it was.
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Keyboard;
    single->useInputAction = true;
    single->action = "No Such Action";
    single->UpdateLabel();
    EXPECT_FALSE(label->enabled());
    // The same call with a bound action turns the label back on, so it was the missing binding
    // that kept it as the touch step left it.
    single->action = "Jump";
    single->UpdateLabel();
    EXPECT_TRUE(label->enabled());
    EXPECT_EQ(label->text, "<sprite name=\"KB Space\">");
}

TEST_F(ButtonPromptGuiTest, TheTesterAppendsTheGlyphOfEachPress) {
    input::ScriptedInputBackend script;
    auto* tester = GameObject::Create("Tester")->AddComponent<ButtonPromptTester>();
    tester->mainLabel = tester->gameObject()->AddComponent<ui::Text>();
    // Scripted events carry absolute frame numbers, so they are counted from the current frame.
    const int64_t now = Time::frameCount();
    script.Key(now + 1, "Space", true);
    // The release of Space falls in the same frame as the press of Q; only the press may add a
    // glyph.
    script.Key(now + 2, "Space", false);
    script.Key(now + 2, "Q", true);
    StepFrames(2);
    EXPECT_EQ(tester->output, "<sprite name=\"KB Space\"><sprite name=\"KB Q\">");
    tester->ClearSB();
    EXPECT_EQ(tester->mainLabel->text, "");
    tester->Show();
    // The label was emptied just before, so this text comes from Show. Only the presence of the
    // Space glyph is checked, not the whole text.
    EXPECT_NE(tester->mainLabel->text.find("<sprite name=\"KB Space\">"), std::string::npos);
}

} // namespace
