/*
 * Settles two things separately: whether the touch layer as a whole is shown, and which of its
 * buttons are on. The layer follows the active input device, new touches, the window's orientation
 * and the holds placed by dialogs and the building screen, all through ShowLayer. The buttons
 * mostly follow a control scheme chosen by play events, through SetTouchControlScheme. Schemes are
 * applied even while the layer is hidden, so it comes back with the buttons that fit the current
 * play.
 */
#include "game/ui/touch/TouchControllerHandler.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/dialog/DialogEntrySet.h"
#include "game/services/GameSettings.h"
#include "game/services/SlowMotion.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

using engine::GameObject;

namespace {

void Show(const engine::Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get())
        go->SetActive(shown);
}

} // namespace

const engine::ListenerTable& TouchControllerHandler::Listeners() const {
    using T = TouchControllerHandler;
    // One handler may serve several events: four of them reset the slow-motion picture, and the
    // ends of a dialog and of the building screen both release the same hold.
    static const engine::ListenerTable table{
        engine::On<&T::OnActiveControllerChanged>("OnActiveControllerChanged",
                                                  {GameEvent::ActiveControllerChanged}, 0),
        engine::On<&T::OnSetTouchControlScheme>("OnSetTouchControlScheme", {GameEvent::SetTouchControlScheme},
                                                100),
        engine::On<&T::OnSwapAreaEnter>("OnSwapAreaEnter", {GameEvent::SwapAreaEnter}, 100),
        engine::On<&T::OnPlayerDisassemble>("OnPlayerDisassemble", {GameEvent::PlayerDisassemble}, 100),
        engine::On<&T::OnPlayerAssemble>("OnPlayerAssemble", {GameEvent::PlayerAssemble}, 100),
        engine::On<&T::OnSetPlayerResetAvailable>("OnSetPlayerResetAvailable",
                                                  {GameEvent::SetPlayerResetAvailable}, 100),
        engine::On<&T::OnToastEnterSlot>("OnToastEnterSlot", {GameEvent::ToastEnterSlot}, 100),
        engine::On<&T::OnToastExitSlot>("OnToastExitSlot", {GameEvent::ToastExitSlot}, 100),
        engine::On<&T::OnShowInteractPrompt>("OnShowInteractPrompt", {GameEvent::ShowInteractPrompt}, 100),
        engine::On<&T::OnHideInteractPrompt>("OnHideInteractPrompt", {GameEvent::HideInteractPrompt}, 100),
        engine::On<&T::OnShowOnScreenMenuButton>("OnShowOnScreenMenuButton",
                                                 {GameEvent::ShowOnScreenMenuButton}, 100),
        engine::On<&T::OnHideOnScreenMenuButton>("OnHideOnScreenMenuButton",
                                                 {GameEvent::HideOnScreenMenuButton}, 100),
        engine::On<&T::OnSlowMotionOff>("OnSlowMotionOff", {GameEvent::KillPlayer, GameEvent::ResetPlayer,
                                                            LDEvent::ExitPlayLevel, MDEvent::ExitPlayLevel}),
        engine::On<&T::OnSlowMotionToggle>("OnSlowMotionToggle", {GameEvent::SlowMotionToggle}, 0),
        engine::On<&T::OnShowDialog>("OnShowDialog", {GameEvent::ShowDialog}, 0),
        engine::On<&T::OnShowBuildingUI>("OnShowBuildingUI", {GameEvent::ShowBuildingUI}, 0),
        engine::On<&T::OnReleaseTouch>("OnReleaseTouch",
                                       {GameEvent::HideDialogEnd, GameEvent::HideBuildingUI}),
        engine::On<&T::OnExitSettings>("OnExitSettings", {GameEvent::ExitSettings}, 0),
    };
    return table;
}

void TouchControllerHandler::Awake() {
    Show(interactButtonGO, false);
    if (engine::ui::Image* button = slowMotionButton.Get()) {
        button->sprite = slowMotionOffSprite;
        button->gameObject()->SetActive(false);
    }
    if (GameObject* detach = detatchButtonGO.Get()) {
        detatchButtonCanvasGroup = detach->GetComponent<engine::ui::CanvasGroup>();
        // Added when missing, because SetDetachButtonInteractable shows and hides this button
        // through the group and does nothing without one.
        if (!detatchButtonCanvasGroup.Get())
            detatchButtonCanvasGroup = detach->AddComponent<engine::ui::CanvasGroup>();
    }
}

void TouchControllerHandler::Start() {
    CheckLayer();
    // The slow-motion button waits a frame, so that the accessibility switch of the scene's start-up
    // is in place.
    slowMotionCheckPending_ = true;
}

void TouchControllerHandler::Update() {
    if (slowMotionCheckPending_) {
        slowMotionCheckPending_ = false;
        CheckSlowMotionButton();
    }
    // Polling only ever brings the layer up. Hiding it is left to device changes and HoldTouch.
    if (ForceShow || layerShown())
        return;
    if (PointerWentDown() && CheckLandscapeMode() && !holdTouchVisibility)
        ShowLayer(true);
}

// Outside phones only a touch that begins this frame counts, so a finger already resting on the
// screen when the layer was hidden does not bring it back.
bool TouchControllerHandler::PointerWentDown() {
    if (engine::Application::isPhone())
        return engine::Input::primaryPointer().down;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began)
            return true;
    return false;
}

bool TouchControllerHandler::layerShown() const {
    GameObject* layer = touchControllerGO.Get();
    return layer && layer->activeSelf();
}

void TouchControllerHandler::ShowLayer(bool shown) {
    Show(touchControllerGO, shown);
    if (!shown)
        return;
    // The slow-motion button joins its place in the layer the first time the layer shows.
    if (engine::Transform* parent = slowMotionButtonParent.Get()) {
        // The button is put first among its siblings, which leaves the others in the layer after
        // it.
        if (engine::ui::Image* button = slowMotionButton.Get()) {
            button->transform()->SetParent(parent, false);
            button->transform()->SetAsFirstSibling();
        }
        slowMotionButtonParent = nullptr;
    }
}

// True when the window has the orientation this handler serves. 1920 by 1080 suits one with
// ForLandscapeMode set; a square window counts as not landscape. Callers leave the layer as it is
// when this is false.
bool TouchControllerHandler::CheckLandscapeMode() const {
    const engine::EngineConfig& config = engine::Engine::Current().config();
    return ForLandscapeMode == (config.windowWidth > config.windowHeight);
}

// Can show the layer but does not hide it. The forced case skips the tests of the device and of a
// hold, yet still respects the orientation.
void TouchControllerHandler::CheckLayer() {
    if (GameSettings::instance()->ForceShowTouchController) {
        ForceShow = true;
        if (CheckLandscapeMode())
            ShowLayer(true);
        return;
    }
    if (layerShown() || ZuriInputManager::ActiveControllerType != ButtonPromptType::Touch)
        return;
    if (!CheckLandscapeMode() || holdTouchVisibility)
        return;
    ShowLayer(true);
}

// Both flags are needed. They are read again on leaving the settings, where they may have changed.
void TouchControllerHandler::CheckSlowMotionButton() {
    if (engine::ui::Image* button = slowMotionButton.Get())
        button->gameObject()->SetActive(GameSettings::instance()->SlowMotionToggle &&
                                        SlowMotion::AllowInputA11ySlowMotion);
}

// The button's object stays active: at alpha 0 it cannot be seen, and with raycasts off presses
// pass through to whatever lies behind it.
void TouchControllerHandler::SetDetachButtonInteractable(bool on) {
    if (engine::ui::CanvasGroup* group = detatchButtonCanvasGroup.Get()) {
        group->alpha = on ? 1.0f : 0.0f;
        group->interactable = on;
        group->blocksRaycasts = on;
    }
}

void TouchControllerHandler::SetTouchControlScheme(int scheme) {
    // Once hasZizeri is set, a plain Disassemble request gains the swap button. Doing this here
    // spares the callers the check: OnPlayerDisassemble and OnToastExitSlot can both ask for
    // Disassemble. Other schemes pass unchanged.
    if (scheme == int(TouchControllerScheme::Disassemble) && hasZizeri)
        scheme = int(TouchControllerScheme::DisassembleAndSwap);
    // The value indexes the table below, so one outside it is dropped and the previous scheme
    // stays in force. A new scheme needs both a row there and a place within this bound.
    if (scheme < 0 || scheme > int(TouchControllerScheme::Roller))
        return;
    currentControlScheme = TouchControllerScheme(scheme);
    // joystick, cat jump, toast jumps, detach, eject, swap, meow, full-screen jump; interact and slow
    // motion off in HideAll only.
    static constexpr bool kTable[9][8] = {
        {false, false, false, false, false, false, false, false}, // HideAll
        {true, false, false, false, false, false, true, false},   // KittyOnly
        {false, false, true, false, false, false, false, false},  // ToastOnly
        {true, true, false, true, false, false, true, false},     // Assemble
        {true, false, true, false, false, false, true, false},    // Disassemble
        {true, false, false, false, true, false, true, false},    // DisassembleAndEject
        {true, false, true, false, false, true, true, false},     // DisassembleAndSwap
        {false, false, false, false, false, false, false, true},  // FullScreenJump
        {false, true, false, true, false, false, false, false},   // Roller
    };
    // The third column drives both toast jumps. The Assemble row, for example, turns on the
    // joystick, cat jump, detach and meow, and turns off the toast jumps, eject, swap and
    // full-screen jump.
    const bool* row = kTable[scheme];
    Show(joystickGO, row[0]);
    Show(zuriJumpButtonGO, row[1]);
    Show(toastJumpLButtonGO, row[2]);
    Show(toastJumpRButtonGO, row[2]);
    SetDetachButtonInteractable(row[3]);
    Show(ejectButtonGO, row[4]);
    Show(swapButtonGO, row[5]);
    Show(meowButtonGO, row[6]);
    Show(fullScreenJumpButtonGO, row[7]);
    // Another scheme does not bring these two back: the interact button returns with
    // OnShowInteractPrompt, the slow-motion button with CheckSlowMotionButton.
    if (currentControlScheme == TouchControllerScheme::HideAll) {
        Show(interactButtonGO, false);
        if (engine::ui::Image* button = slowMotionButton.Get())
            button->gameObject()->SetActive(false);
    }
}

// A hold is taken only when the layer is up, so ReleaseTouch cannot reveal one that was hidden for
// another reason. It is a flag and not a count: two holds in a row end with the first release.
void TouchControllerHandler::HoldTouch() {
    if (!layerShown())
        return;
    holdTouchVisibility = true;
    ShowLayer(false);
}

// The input device is not asked again, since the hold itself shows that the layer was up before.
// If the orientation does not fit, the hold stays in place.
void TouchControllerHandler::ReleaseTouch() {
    if (!CheckLandscapeMode() || !holdTouchVisibility)
        return;
    holdTouchVisibility = false;
    ShowLayer(true);
}

void TouchControllerHandler::OnSetTouchControlScheme(int scheme) {
    SetTouchControlScheme(scheme);
}

// Any kind other than Touch hides the layer. During a hold the change is ignored, so picking up a
// touch does not uncover the buttons over a dialog.
void TouchControllerHandler::OnActiveControllerChanged(int kind) {
    if (ForceShow || !CheckLandscapeMode() || holdTouchVisibility)
        return;
    ShowLayer(kind == int(ButtonPromptType::Touch));
}

void TouchControllerHandler::OnSwapAreaEnter() {
    hasZizeri = true;
    // Applying the current scheme again makes the swap button appear at once if Disassemble is the
    // one in force; otherwise the same row is simply set again.
    SetTouchControlScheme(int(currentControlScheme));
}

// Only the main toast's split changes the buttons; for others the scheme stays.
void TouchControllerHandler::OnPlayerDisassemble(bool mainToast) {
    if (mainToast)
        SetTouchControlScheme(int(TouchControllerScheme::Disassemble));
}

void TouchControllerHandler::OnPlayerAssemble() {
    SetTouchControlScheme(int(TouchControllerScheme::Assemble));
}

// The button stays visible; only its response to presses changes.
void TouchControllerHandler::OnSetPlayerResetAvailable(bool available) {
    if (engine::ui::Selectable* button = restartButton.Get())
        button->interactable = available;
}

// A toast that the player does not control may enter a slot without changing the buttons.
void TouchControllerHandler::OnToastEnterSlot(engine::Object* /*slot*/, PlayerToast* toast) {
    if (toast && toast->inControl)
        SetTouchControlScheme(int(TouchControllerScheme::DisassembleAndEject));
}

void TouchControllerHandler::OnToastExitSlot(engine::Object* /*slot*/, PlayerToast* toast) {
    // Asks for plain Disassemble, which SetTouchControlScheme turns into the version with swap
    // when hasZizeri is set.
    if (toast && toast->inControl)
        SetTouchControlScheme(int(TouchControllerScheme::Disassemble));
}

void TouchControllerHandler::OnShowInteractPrompt() {
    Show(interactButtonGO, true);
}

void TouchControllerHandler::OnHideInteractPrompt() {
    Show(interactButtonGO, false);
}

void TouchControllerHandler::OnShowOnScreenMenuButton() {
    Show(menuButtonGO, true);
}

void TouchControllerHandler::OnHideOnScreenMenuButton() {
    Show(menuButtonGO, false);
}

// Changes the picture alone; slow motion itself is not touched here.
void TouchControllerHandler::OnSlowMotionOff() {
    if (engine::ui::Image* button = slowMotionButton.Get())
        button->sprite = slowMotionOffSprite;
}

// The picture is read from SlowMotion's state instead of being flipped, so repeated events cannot
// put it out of step. That state has to be up to date before this handler runs.
void TouchControllerHandler::OnSlowMotionToggle() {
    if (engine::ui::Image* button = slowMotionButton.Get())
        button->sprite = SlowMotion::InA11ySlowMotion ? slowMotionOnSprite : slowMotionOffSprite;
}

// Entry sets of other types leave the touch layer up.
void TouchControllerHandler::OnShowDialog(DialogEntrySet* set) {
    if (set && set->type == DialogType::Dialog)
        HoldTouch();
}

void TouchControllerHandler::OnShowBuildingUI() {
    HoldTouch();
}

void TouchControllerHandler::OnReleaseTouch() {
    ReleaseTouch();
}

// The settings may have changed whether the layer is forced or the slow-motion button allowed, so
// both are looked at again, this time without waiting a frame.
void TouchControllerHandler::OnExitSettings() {
    CheckLayer();
    CheckSlowMotionButton();
}
