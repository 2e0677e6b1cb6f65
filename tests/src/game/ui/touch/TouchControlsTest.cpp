/*
 * Builds the on-screen touch controls under a test canvas, feeds them game events, fingers and
 * mouse clicks, and reads back which controls are active, whether their layer shows and what the
 * virtual controller reports. The controls must be built first, since the lookup and send helpers
 * use the stored canvas and handler. The desktop and phone fixtures differ in platform; the phone
 * one is also the base of the layout editor tests, which select, drag, resize, save and restore
 * controls through the loader and inspect the layout file.
 */
#include "game/ui/touch/MainGameTouchButtonsLoader.h"
#include "game/ui/touch/TouchButtonControlNode.h"
#include "game/ui/touch/TouchControllerHandler.h"
#include "game/ui/touch/TouchControlsPart.h"
#include "game/ui/touch/TouchLayout.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/dialog/DialogEntrySet.h"
#include "game/services/GameSettings.h"
#include "game/services/VeskSave.h"
#include "game/ui/settings/ZuriConfirmDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputMapping.h"
#include "engine/text/Localization.h"
#include "engine/ui/OnScreenControl.h"
#include "engine/ui/RectTransform.h"

#include "support/EngineTest.h"
#include "support/UiDriver.h"

#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

class TouchControlsTest : public engine::testing::EngineTest {
protected:
    // The two frames let the new components start before a test looks at them.
    void Build() {
        canvas_ = engine::testing::UiDriver::MakeCanvas();
        built_ = TouchControlsPart::Build(canvas_);
        StepFrames(2);
    }
    // The true argument includes inactive objects, without which a hidden control could not be
    // told from a missing one. The first match wins; an unknown name gives null.
    GameObject* Find(const char* name) const {
        for (ui::RectTransform* rect : canvas_->GetComponentsInChildren<ui::RectTransform>(true))
            if (rect->gameObject()->name == name)
                return rect->gameObject();
        return nullptr;
    }
    // Reads the control's own switch, not that of its parents, so a scheme can be checked while
    // the whole layer is hidden. A missing control counts as not shown.
    bool Shown(const char* name) const {
        GameObject* object = Find(name);
        return object && object->activeSelf();
    }
    bool LayerShown() const { return built_.handler->layerShown(); }
    // The screen centre of a control.
    Vector2 Centre(const char* name) const {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre whatever the pivot.
        // The name must exist, as the result of Find is used unchecked.
        Vector2 corners[4];
        Find(name)->GetComponent<ui::RectTransform>()->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // SetTouches replaces the whole set of fingers, and an empty set lifts them. A frame after
    // each call lets the press and the release be seen separately.
    void Tap(Vector2 at, int finger = 0) {
        SetTouches({{finger, at}});
        StepFrames(1);
        SetTouches({});
        StepFrames(1);
    }
    void Send(GameEvent event) { GameUtil::Dispatch(built_.handler, event); }
    template <class... A>
    void Send(GameEvent event, A... args) {
        GameUtil::Dispatch(built_.handler, event, args...);
    }

    GameObject* canvas_ = nullptr;
    TouchControlsPart::Built built_;
};

class PhoneTouchControlsTest : public TouchControlsTest {
protected:
    EngineConfig MakeConfig() override {
        EngineConfig config = TouchControlsTest::MakeConfig();
        config.platform = Platform::Phone;
        return config;
    }
};

TEST_F(TouchControlsTest, EachSchemeShowsItsButtonsAndTheSwapDroidTurnsDisassembleIntoSwap) {
    Build();
    struct Case {
        TouchControllerScheme scheme;
        std::vector<const char*> shown;
        bool detach;
    };
    // All eight are checked under each scheme, so a control that should be hidden is caught as
    // well as one that should show. The detach button is not among them: it is switched through
    // its canvas group and has its own column in the table.
    const std::vector<const char*> all{
        "Touch Joystick", "Jump", "Toast Jump Left", "Toast Jump Right", "Eject",
        "Swap",           "Meow", "Full Screen Jump"};
    const Case cases[] = {
        {TouchControllerScheme::HideAll, {}, false},
        {TouchControllerScheme::KittyOnly, {"Touch Joystick", "Meow"}, false},
        {TouchControllerScheme::ToastOnly, {"Toast Jump Left", "Toast Jump Right"}, false},
        {TouchControllerScheme::Assemble, {"Touch Joystick", "Jump", "Meow"}, true},
        {TouchControllerScheme::Disassemble,
         {"Touch Joystick", "Toast Jump Left", "Toast Jump Right", "Meow"},
         false},
        {TouchControllerScheme::DisassembleAndEject, {"Touch Joystick", "Eject", "Meow"}, false},
        {TouchControllerScheme::DisassembleAndSwap,
         {"Touch Joystick", "Toast Jump Left", "Toast Jump Right", "Swap", "Meow"},
         false},
        {TouchControllerScheme::FullScreenJump, {"Full Screen Jump"}, false},
        {TouchControllerScheme::Roller, {"Jump"}, true},
    };
    // The schemes are applied one after another to the same handler, so whatever one leaves on
    // must be turned off by the next. Roller comes last and is where the checks after the loop
    // start from.
    for (const Case& c : cases) {
        Send(GameEvent::SetTouchControlScheme, int(c.scheme));
        for (const char* name : all) {
            // Compares text through std::string; comparing two const char pointers with == would
            // compare addresses.
            const bool expected = std::find_if(c.shown.begin(), c.shown.end(), [&](const char* s) {
                                      return std::string(s) == name;
                                  }) != c.shown.end();
            EXPECT_EQ(Shown(name), expected) << "scheme " << int(c.scheme) << ", " << name;
        }
        EXPECT_EQ(built_.handler->detatchButtonCanvasGroup->interactable, c.detach) << int(c.scheme);
    }
    // Values past the table are ignored.
    Send(GameEvent::SetTouchControlScheme, 9);
    EXPECT_EQ(built_.handler->currentControlScheme, TouchControllerScheme::Roller);

    // A false payload leaves the scheme alone. After a true one Swap is still hidden, and entering
    // the swap area is what brings it up.
    Send(GameEvent::PlayerDisassemble, false);
    EXPECT_EQ(built_.handler->currentControlScheme, TouchControllerScheme::Roller);
    Send(GameEvent::PlayerDisassemble, true);
    EXPECT_FALSE(Shown("Swap"));
    Send(GameEvent::SwapAreaEnter);
    EXPECT_EQ(built_.handler->currentControlScheme, TouchControllerScheme::DisassembleAndSwap);
    EXPECT_TRUE(Shown("Swap"));
    EXPECT_TRUE(Shown("Toast Jump Left"));
}

TEST_F(TouchControlsTest, HideAllThenAssembleLeavesInteractAndSlowMotionHidden) {
    Build();
    Send(GameEvent::ShowInteractPrompt);
    EXPECT_TRUE(Shown("Interact"));
    // Hiding everything also takes down the prompt's button, and the next scheme does not bring it
    // back; a new prompt does.
    Send(GameEvent::SetTouchControlScheme, int(TouchControllerScheme::HideAll));
    Send(GameEvent::SetTouchControlScheme, int(TouchControllerScheme::Assemble));
    EXPECT_FALSE(Shown("Interact"));
    EXPECT_FALSE(Shown("Slow Motion"));
    Send(GameEvent::ShowInteractPrompt);
    EXPECT_TRUE(Shown("Interact"));
}

TEST_F(TouchControlsTest, OnTheDesktopAFingerShowsTheLayerAndAMouseClickDoesNot) {
    Build();
    EXPECT_FALSE(LayerShown());
    // The click lands on the same spot as the tap below, so the kind of input makes the
    // difference.
    SetMouse({640, 360});
    SetMouseButton(0, true);
    StepFrames(1);
    SetMouseButton(0, false);
    StepFrames(2);
    EXPECT_FALSE(LayerShown());
    Tap({640, 360});
    EXPECT_TRUE(LayerShown());
}

TEST_F(TouchControlsTest, ForceShowShowsTheLayerAndKeepsItThroughControllerChanges) {
    // Set before Build, so the handler finds the setting when it starts.
    GameSettings::instance()->ForceShowTouchController = true;
    Build();
    EXPECT_TRUE(LayerShown());
    EXPECT_TRUE(built_.handler->ForceShow);
    // On a phone without the setting, this same event hides the layer.
    Send(GameEvent::ActiveControllerChanged, int(ButtonPromptType::Controller));
    EXPECT_TRUE(LayerShown());
}

TEST_F(PhoneTouchControlsTest, ADialogHoldsTheLayerAndHintsLeaveIt) {
    // Chosen before Build so that the layer is up from the start; the ASSERT below stops the test
    // if it is not, as the later checks would then prove nothing.
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Touch;
    Build();
    ASSERT_TRUE(LayerShown());
    // The event carries a pointer, so the entry sets are locals that live to the end of the test.
    DialogEntrySet hint;
    hint.type = DialogType::Hint;
    Send(GameEvent::ShowDialog, &hint);
    EXPECT_TRUE(LayerShown());
    DialogEntrySet dialog;
    dialog.type = DialogType::Dialog;
    Send(GameEvent::ShowDialog, &dialog);
    EXPECT_FALSE(LayerShown());
    // Held: neither a pad change back to touch nor a tap brings it back.
    Send(GameEvent::ActiveControllerChanged, int(ButtonPromptType::Touch));
    Tap({640, 360});
    EXPECT_FALSE(LayerShown());
    // The end of the dialog lifts the hold and shows the layer without waiting for another touch.
    Send(GameEvent::HideDialogEnd);
    EXPECT_TRUE(LayerShown());
    // A pad hides it; the next touch brings it back.
    Send(GameEvent::ActiveControllerChanged, int(ButtonPromptType::Controller));
    EXPECT_FALSE(LayerShown());
    Tap({640, 360});
    EXPECT_TRUE(LayerShown());
}

TEST_F(PhoneTouchControlsTest, APortraitHandlerOnALandscapeScreenNeverShows) {
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Touch;
    // Build is not used because it steps frames at once; here the orientation flag has to change
    // before the first frame.
    canvas_ = engine::testing::UiDriver::MakeCanvas();
    built_ = TouchControlsPart::Build(canvas_);
    built_.handler->ForLandscapeMode = false;
    StepFrames(2);
    EXPECT_FALSE(LayerShown());
    // A tap brings a pad-hidden layer back in the dialog test; here neither it nor a change to
    // touch may do so.
    Tap({640, 360});
    Send(GameEvent::ActiveControllerChanged, int(ButtonPromptType::Touch));
    EXPECT_FALSE(LayerShown());
}

TEST_F(PhoneTouchControlsTest, AFingerOnAControlHoldsItsElementAndTheStickFollowsTheFinger) {
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Touch;
    Build();
    Send(GameEvent::SetTouchControlScheme, int(TouchControllerScheme::Assemble));
    StepFrames(1);
    // The on-screen controls report through this virtual controller, so it is read directly
    // instead of the state of the UI.
    input::Controller& custom = input::InputMapping::Get().custom();
    const Vector2 jump = Centre("Jump");
    // Each gesture in this test uses a new finger id, so it starts as a fresh press and not as a
    // continued one.
    SetTouches({{3, jump}});
    StepFrames(2);
    EXPECT_TRUE(custom.GetButton(TouchControlsPart::kJump));
    SetTouches({});
    StepFrames(1);
    EXPECT_FALSE(custom.GetButton(TouchControlsPart::kJump));

    // A finger landing beside the stick's centre deflects it; sliding past the range clamps it.
    const Vector2 stick = Centre("Touch Joystick");
    // Half deflection at 55 px implies a range of 110, measured from the stick's centre and not
    // from where the finger landed.
    SetTouches({{4, {stick.x + 55, stick.y}}});
    StepFrames(2);
    EXPECT_NEAR(custom.GetAxisRaw(0), 0.5f, 0.01f);
    EXPECT_NEAR(custom.GetAxisRaw(1), 0.0f, 0.01f);
    // The same finger slides on without lifting; 500 px is far past the range, so the axis stops
    // at 1.
    SetTouches({{4, {stick.x, stick.y + 500}}});
    StepFrames(1);
    EXPECT_NEAR(custom.GetAxisRaw(1), 1.0f, 0.01f);
    SetTouches({});
    StepFrames(1);
    // The comparison is exact: lifting the finger has to reset the stick, not leave a small
    // remainder.
    EXPECT_EQ(custom.GetAxisRaw(0), 0);
    EXPECT_EQ(custom.GetAxisRaw(1), 0);

    // A finger that lands outside a control and slides onto it presses nothing; the detach button,
    // see-through outside its schemes, takes no finger.
    SetTouches({{5, {jump.x - 300, jump.y}}});
    StepFrames(1);
    SetTouches({{5, jump}});
    StepFrames(1);
    EXPECT_FALSE(custom.GetButton(TouchControlsPart::kJump));
    SetTouches({});
    StepFrames(1);
    // This scheme leaves the detach group non-interactable, so a finger on the button's centre
    // must not press it, though the object is still there to find.
    Send(GameEvent::SetTouchControlScheme, int(TouchControllerScheme::Disassemble));
    SetTouches({{6, Centre("Dissassemble")}});
    StepFrames(2);
    EXPECT_FALSE(custom.GetButton(TouchControlsPart::kDisassemble));
    SetTouches({});
    StepFrames(1);
}

class TouchLayoutEditorTest : public PhoneTouchControlsTest {
protected:
    void Open() {
        ZuriInputManager::ActiveControllerType = ButtonPromptType::Touch;
        Build();
        loader()->EnterEditMode();
        StepFrames(1);
    }
    MainGameTouchButtonsLoader* loader() const { return built_.loader; }
    ui::RectTransform* Rect(const char* name) const { return Find(name)->GetComponent<ui::RectTransform>(); }
    // The finger stays down until Release, so a test can move it in between to drag.
    void Press(Vector2 at) {
        SetTouches({{0, at}});
        StepFrames(1);
    }
    void Release() {
        SetTouches({});
        StepFrames(1);
    }
    bool DialogOpen() const { return loader()->confirmDialog->gameObject()->activeSelf(); }
    // Calls the dialog's handlers directly, so no button has to be hit, then gives the answer a
    // frame to take effect.
    void Answer(bool yes) {
        ZuriConfirmDialog* dialog = loader()->confirmDialog.Get();
        if (yes)
            dialog->OnYes();
        else
            dialog->OnNo();
        StepFrames(1);
    }
    // Built from the layout's own path constant, so the file checks follow if that path changes.
    std::filesystem::path LayoutFile() const { return dataDir() / TouchLayout::FILE_PATH; }
};

TEST_F(TouchLayoutEditorTest, AFreshInstallAppliesTheDefaultsAndTheEditorShowsTheToastSet) {
    Open();
    EXPECT_EQ(Rect("Touch Joystick")->anchoredPosition, Vector2(275.14f, 260));
    EXPECT_EQ(Rect("Jump")->anchoredPosition, Vector2(-187, 198.3f));
    EXPECT_TRUE(loader()->InEditMode());
    EXPECT_TRUE(Shown("Toast Jump Left"));
    EXPECT_FALSE(Shown("Jump"));
    EXPECT_FALSE(Shown("Eject"));
    EXPECT_TRUE(Shown("Control Panel"));
    // The controls feed no input while edited.
    for (auto* control : Find("Touch Joystick")->GetComponentsInChildren<ui::OnScreenControl>(true))
        EXPECT_FALSE(control->interactable);
    // The editor shows one set of controls at a time: switching brings up Jump and the detach
    // button and takes the toast jumps down.
    loader()->SwitchSchemeZURI();
    EXPECT_TRUE(Shown("Jump"));
    EXPECT_TRUE(Shown("Dissassemble"));
    EXPECT_FALSE(Shown("Toast Jump Left"));
    // Leaving with no change asks nothing and puts back what was shown before.
    loader()->TryExit();
    EXPECT_FALSE(DialogOpen());
    EXPECT_FALSE(loader()->InEditMode());
    EXPECT_FALSE(Shown("Control Panel"));
}

TEST_F(TouchLayoutEditorTest, SelectDragAndLeaveAsksAndYesPutsTheStoredPlacesBack) {
    Open();
    const Vector2 at = Centre("Touch Joystick");
    // A press on a control that is not yet selected just selects it and leaves its place alone.
    Press(at);
    Release();
    EXPECT_EQ(loader()->lastControlNode.Get(),
              Find("Touch Joystick")->GetComponent<TouchButtonControlNode>());
    // The expected text goes through the same lookup as a translated label, so the check does not
    // depend on the language in use.
    EXPECT_EQ(loader()->buttonNameNotificationLabel->text,
              Localization::TranslateOrTerm("game settings/mobile custom touch joystick"));
    EXPECT_TRUE(loader()->lastControlNode->sizeControl->gameObject()->activeSelf());
    // The second press drags.
    Press(at);
    SetTouches({{0, {at.x + 100, at.y + 40}}});
    StepFrames(1);
    Release();
    // 275.14 + 100: on this canvas one screen pixel moves the control by one anchored unit.
    EXPECT_NEAR(Rect("Touch Joystick")->anchoredPosition.x, 375.14f, 0.01f);
    EXPECT_TRUE(loader()->haveUnsavedPreset);
    loader()->TryExit();
    StepFrames(1);
    ASSERT_TRUE(DialogOpen());
    // Presses are ignored while the question is open.
    Press({640, 360});
    Release();
    // Yes means leaving without saving: the move is dropped and x goes from 375.14 back to 275.14.
    Answer(true);
    EXPECT_FALSE(loader()->InEditMode());
    EXPECT_EQ(Rect("Touch Joystick")->anchoredPosition, Vector2(275.14f, 260));
}

TEST_F(TouchLayoutEditorTest, SaveWritesEveryKeyAndRestoreDeletesTheFileAndAppliesTheDefaults) {
    Open();
    const Vector2 at = Centre("Swap");
    Press(at);
    Release();
    // The size event names no control; it acts on the selected one, so Swap has to be selected
    // first.
    for (int i = 0; i < 10; ++i)
        GameUtil::Dispatch(loader(), GameEvent::TouchButtonSizeMinus);
    // Ten steps of 0.1 end a hair below zero: the control vanishes until restored.
    EXPECT_LT(Find("Swap")->transform()->localScale().x, 0);
    // Tapping empty screen clears the selection and the label.
    Press({640, 300});
    Release();
    EXPECT_EQ(loader()->lastControlNode.Get(), nullptr);
    EXPECT_EQ(loader()->buttonNameNotificationLabel->text, "");
    loader()->Save();
    StepFrames(1);
    EXPECT_FALSE(loader()->InEditMode());
    ASSERT_TRUE(std::filesystem::exists(LayoutFile()));
    {
        // The block closes the stream before the restore below deletes the file, as some platforms
        // refuse to delete an open one.
        std::ifstream in(LayoutFile(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const TouchLayout::Places places = TouchLayout::Parse(bytes);
        // Slot 6 holds Swap; its slightly negative scale must survive the trip through the file
        // without being clamped to zero.
        EXPECT_LT(places[6].scale.x, 0);
    }
    // Save left edit mode, so it is entered again here. Restoring, unlike saving, stays in the
    // editor.
    loader()->EnterEditMode();
    loader()->TryRestore();
    StepFrames(1);
    ASSERT_TRUE(DialogOpen());
    Answer(true);
    EXPECT_TRUE(loader()->InEditMode());
    EXPECT_FALSE(std::filesystem::exists(LayoutFile()));
    EXPECT_EQ(Find("Swap")->transform()->localScale(), Vector3(1, 1, 1));
    // After a restore, leaving asks nothing.
    loader()->TryExit();
    EXPECT_FALSE(DialogOpen());
}

TEST_F(TouchLayoutEditorTest, ADamagedLayoutFileGivesTheDefaultsWithOneWarningAndIsKept) {
    // An output stream does not create missing folders, so the parent is made first. The file has
    // to be in place before Open, during which the layout is read.
    std::filesystem::create_directories(LayoutFile().parent_path());
    {
        // The text stops inside the array. Leaving the block closes the stream, so the cut content
        // is written out before it is read.
        std::ofstream out(LayoutFile(), std::ios::binary);
        out << "{\"jumpButton position\": {\"__type\": \"Vector2\", \"value\": [1, 2";
    }
    Open();
    EXPECT_EQ(Rect("Jump")->anchoredPosition, Vector2(-187, 198.3f));
    // Loading must not delete a file it could not read; it stays until a save replaces it.
    EXPECT_TRUE(std::filesystem::exists(LayoutFile()));
    EXPECT_EQ(CountLogs("Touch layout", LogLevel::Warning), 1);
    // Saving replaces it with a whole layout.
    loader()->Save();
    // Read straight after Save with no frame in between, so the write has to be complete when Save
    // returns.
    std::ifstream in(LayoutFile(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    bool damaged = false;
    TouchLayout::Parse(bytes, &damaged);
    EXPECT_FALSE(damaged);
}

} // namespace
