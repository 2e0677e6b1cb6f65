/*
 * Runs the pause menu by sliding one side panel between its hidden, shown and settings anchors and
 * switching objects on and off around the motion. Update turns the pause and cancel actions into
 * ShowMenu and HideMenu, the public actions restart, leave, hint or skip, and game events come in
 * through the listener table. The parts share the two static flags, the active state of menuGO and
 * settingGO, and the tween ids of the panel, the help bar and the reset fill. Closing is spread
 * over time: input and sound return at once, while the menu object goes off when the slide ends.
 */
#include "game/ui/menus/InGameUIManager.h"

#include "devtools/DebugConsoleHelper.h"
#include "game/ui/settings/rows/ISettingEntry.h"
#include "game/ui/settings/rows/SEButton.h"
#include "game/ui/settings/widgets/MenuOrderUpdater.h"
#include "game/ui/settings/widgets/UiActions.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/level/LevelContainerFlow.h"
#include "game/gadgets/CameraBoundsManager.h"
#include "game/services/GameProgress.h"
#include "game/services/SlowMotion.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriSoundManager.h"
#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/StaticReset.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/EventSystem.h"

bool InGameUIManager::ListenToInput = true;
bool InGameUIManager::IsInSettings = false;

using engine::GameObject;
using engine::ui::EventSystem;

namespace {

// The flags are static and outlive the menu objects, so their start values are registered for the
// static reset.
const bool kReset = engine::StaticReset::Register([] {
    InGameUIManager::ListenToInput = true;
    InGameUIManager::IsInSettings = false;
});

// An unset or destroyed reference is passed over, so scenes may leave objects out.
void Show(const engine::Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get())
        go->SetActive(shown);
}

bool Active(const engine::Ref<GameObject>& object) {
    GameObject* go = object.Get();
    return go && go->activeSelf();
}

} // namespace

const engine::ListenerTable& InGameUIManager::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&InGameUIManager::OnDelayResetPlayerBegin>("OnDelayResetPlayerBegin",
                                                              {GameEvent::DelayResetPlayerBegin}),
        engine::On<&InGameUIManager::OnDelayResetPlayerCancel>("OnDelayResetPlayerCancel",
                                                               {GameEvent::DelayResetPlayerCancel}),
        engine::On<&InGameUIManager::OnRespawnPlayer>("OnRespawnPlayer", {GameEvent::RespawnPlayer}),
        engine::On<&InGameUIManager::OnMiniGameGameOver>("OnMiniGameGameOver", {GameEvent::MiniGameGameOver}),
        engine::On<&InGameUIManager::OnExitSettings>("OnExitSettings", {GameEvent::ExitSettings}),
        engine::On<&InGameUIManager::OnTouchSchemeShow>("OnTouchSchemeShow", {GameEvent::TouchSchemeShow}),
        engine::On<&InGameUIManager::OnTouchSchemeHide>("OnTouchSchemeHide", {GameEvent::TouchSchemeHide}),
    };
    return table;
}

// The menu object stays active during the slide-out, so this remains true for 0.2 s after
// HideMenu.
bool InGameUIManager::menuOpen() const {
    return Active(menuGO);
}

bool InGameUIManager::Guarded() {
    return GameLauncher::InLoadingState && !SlowMotion::InTimePause;
}

void InGameUIManager::Start() {
    (void)kReset;
    input_ = ZuriInputManager::GetInstance();
    // Placed without a tween, so the first opening slides in from the hidden anchor.
    if (auto* panel = sidePanelTF.Get())
        if (auto* hidden = sidePanelHideAnchor.Get())
            panel->anchoredPosition = hidden->anchoredPosition;
    if (auto* instructions = instructionNode.Get()) {
        instructions->alpha = 0;
        // Kept for the touch layout handlers, which switch whether this background catches the
        // pointer.
        instructionNodeBG = instructions->gameObject()->GetComponentInChildren<engine::ui::Image>(true);
    }
    if (!useCustomLevelTitle)
        if (auto* title = pauseTitle.Get())
            title->text = LevelContainerFlow::LevelKey;
    // A flag cleared by a screen of an earlier scene would otherwise keep this menu shut.
    ListenToInput = true;
}

void InGameUIManager::OnDestroy() {
    // If the menu is destroyed while open, the slide-out that clears this flag can no longer do
    // it.
    IsInSettings = false;
}

void InGameUIManager::Update() {
    if (!ListenToInput)
        return;
    if (UiActions::Down(VeInputManager::BUTTON_UI_START)) {
        // With the settings open a pause press does nothing here; that screen is left through the
        // ExitSettings event.
        if (Active(settingGO))
            return;
        if (!menuOpen())
            ShowMenu();
        else
            HideMenu();
        // Without this return, a frame with both actions down would open the menu and close it
        // again at once.
        return;
    }
    if (UiActions::Down(VeInputManager::BUTTON_UI_CANCEL) && !Active(settingGO) && menuOpen())
        HideMenu();
}

// Starts from the panel's present position, so a slide begun while another is halfway goes on
// without a jump. With no target the end equals the start: nothing moves, but there is still a
// tween to which callers can attach their completion step.
engine::Tween& InGameUIManager::SlidePanel(const engine::Ref<engine::ui::RectTransform>& to,
                                           engine::Easing ease) {
    engine::ui::RectTransform* panel = sidePanelTF.Get();
    engine::ui::RectTransform* target = to.Get();
    engine::Vector2 from = panel ? panel->anchoredPosition : engine::Vector2{};
    engine::Vector2 end = target ? target->anchoredPosition : from;
    engine::Ref<engine::ui::RectTransform> slid(panel);
    engine::Tween& tween = engine::TweenEngine::Get().Value(gameObject(), from, end, kMotionTime);
    // The panel is looked up again at every step, so one destroyed during the slide is skipped.
    tween.SetOnUpdateVector2([slid](engine::Vector2 at) {
        if (auto* rect = slid.Get())
            rect->anchoredPosition = at;
    });
    tween.SetIgnoreTimeScale(true);
    return TweenExt::setTweenId(tween, sidePanelTween).SetEase(ease);
}

// Returns a pointer because there may be no help bar; a caller that sets more on the tween must
// test it first.
engine::Tween* InGameUIManager::TweenInstructionAlpha(float to) {
    engine::ui::CanvasGroup* instructions = instructionNode.Get();
    if (!instructions)
        return nullptr;
    engine::Tween& tween = TweenExt::TweenAlpha(instructions, to, kMotionTime);
    tween.SetEase(engine::Easing::InSine).SetIgnoreTimeScale(true);
    TweenExt::setTweenId(tween, instructionAlphaTween);
    return &tween;
}

void InGameUIManager::SetMenuShown(const engine::Ref<SEButton>& entry, bool shown) {
    if (SEButton* button = entry.Get())
        button->gameObject()->SetActive(shown);
}

// Null when neither source has a room; CheckSkipMenu and ShowHints both test for that.
CameraBounds* InGameUIManager::CurrentRoom() const {
    if (CameraBounds* room = currentBounds.Get())
        return room;
    // The room the players are in is the level's room manager's.
    const auto* rooms = GameObject::FindObjectOfType<CameraBoundsManager>();
    return rooms ? rooms->CurrentBounds() : nullptr;
}

// Picks among the hint, wait and skip entries; the first two cases switch on one and hide the
// other two. A hint not yet shown comes before skipping: the room first offers the hint entry, and
// once showingHints is true it offers skip or wait, depending on CouldSkipLevel. forceSkipLevels
// counts when checkSkipLevels is off or there is no room.
void InGameUIManager::CheckSkipMenu() {
    CameraBounds* room = CurrentRoom();
    if (checkSkipLevels && room) {
        if (room->HasHint() && !room->showingHints) {
            SetMenuShown(showHintMenu, true);
            SetMenuShown(skipLevelWaitMenu, false);
            SetMenuShown(skipLevelMenu, false);
        } else {
            SetMenuShown(showHintMenu, false);
            bool could = room->CouldSkipLevel();
            SetMenuShown(skipLevelMenu, could);
            SetMenuShown(skipLevelWaitMenu, !could);
        }
    } else if (forceSkipLevels) {
        SetMenuShown(skipLevelMenu, true);
        SetMenuShown(showHintMenu, false);
        SetMenuShown(skipLevelWaitMenu, false);
    } else if (showHintMenu.Get()) {
        // Neither rule applies, so the three entries are hidden. In a menu without a hint entry
        // this branch is not reached and the other two keep their state.
        SetMenuShown(showHintMenu, false);
        SetMenuShown(skipLevelWaitMenu, false);
        SetMenuShown(skipLevelMenu, false);
    }
}

void InGameUIManager::ShowMenu() {
    DebugConsoleHelper::HideConsole();
    IsInSettings = true;
    SlidePanel(sidePanelShowAnchor, engine::Easing::InCubic);
    // The delay lets the panel arrive first: it slides from 0 to 0.2 s, and the help bar fades in
    // from 0.2 to 0.4 s.
    if (engine::Tween* fade = TweenInstructionAlpha(1))
        fade->SetDelay(kMotionTime);
    if (input_)
        input_->DeActive();
    // The order matters: the menu goes on, CheckSkipMenu decides which entries show, and then the
    // active rows are initialised. A row hidden by that check therefore gets no OnInit.
    Show(menuGO, true);
    // A new opening permits one skip again.
    skipping_ = false;
    CheckSkipMenu();
    if (engine::Transform* node = menuNode.Get())
        for (ISettingEntry* row : node->gameObject()->GetComponentsInChildren<ISettingEntry>())
            if (row->isActiveAndEnabled())
                row->OnInit(true, nullptr);
    Show(buttonPromptGO, false);
    if (MenuOrderUpdater* order = menuOrderUpdater.Get())
        order->Refresh();
    EventSystem::Get().SetSelectedGameObject(firstMenuGO.Get());
    ZuriSoundManager::TweenToLowPass();
    VeskSFXUtil::PlayUIOpen(this);
    engine::PlayTrace::Write("menu", "pause open");
    // The event carries whether this scene wants time stopped; the panel and help bar tweens
    // ignore the time scale and move either way.
    engine::Dispatch(this, GameEvent::ShowInGameMenu, shouldPauseTime);
    engine::Dispatch(this, GameEvent::SlowMotionToggle);
}

void InGameUIManager::HideMenu() {
    engine::Ref<InGameUIManager> self(this);
    // menuGO stays on and IsInSettings stays true until the slide ends, so the panel is seen
    // leaving. The steps after this call do not wait for it.
    SlidePanel(sidePanelHideAnchor, engine::Easing::OutCubic).SetOnComplete([self] {
        if (InGameUIManager* menu = self.Get()) {
            Show(menu->menuGO, false);
            IsInSettings = false;
        }
    });
    TweenInstructionAlpha(0);
    if (input_)
        input_->Active();
    Show(buttonPromptGO, true);
    EventSystem::Get().SetSelectedGameObject(nullptr);
    ZuriSoundManager::RecoverPass();
    VeskSFXUtil::PlayUIOpen(this);
    Show(logManagerGO, true);
    engine::PlayTrace::Write("menu", "pause close");
    engine::Dispatch(this, GameEvent::HideInGameMenu);
}

void InGameUIManager::RestartGame() {
    if (Guarded())
        return;
    // The reset is sent before the time pause is lifted, and the menu is not closed here, unlike
    // in ResetPlayer.
    engine::Dispatch(this, GameEvent::ResetEntireLevel);
    engine::Dispatch(this, GameEvent::RecoverTimePause);
}

void InGameUIManager::ResetPlayer() {
    if (Guarded())
        return;
    engine::Dispatch(this, GameEvent::ResetPlayer);
    // Lets the pause action be read again after the reset, even if another screen had cleared the
    // flag.
    ListenToInput = true;
    HideMenu();
}

void InGameUIManager::OpenSettings() {
    if (Guarded())
        return;
    // Switched off first so that a settings object left active is activated afresh.
    Show(settingGO, false);
    Show(settingGO, true);
    // Keeps the pointer off the panel while it moves; the slide's completion removes the blocker.
    Show(clickBlocker, true);
    // The help bar lies where the settings screen opens: it would show half under the rows.
    TweenInstructionAlpha(0);
    engine::Ref<InGameUIManager> self(this);
    SlidePanel(sidePanelSettingAnchor, engine::Easing::InCubic).SetOnComplete([self] {
        if (InGameUIManager* menu = self.Get())
            Show(menu->clickBlocker, false);
    });
}

void InGameUIManager::GotoMainMenu() {
    if (Guarded())
        return;
    // Set before the load is requested, so the flag already stands for whatever the load sets off.
    // BackToMap and BackToBase keep the same order of save flag, load, time recovery and exit
    // event; this one also stops the music.
    GameProgress::ShouldSave = true;
    GameLauncher::LoadMainMenu();
    ZuriSoundManager::StopBGM();
    engine::Dispatch(this, GameEvent::RecoverTimePause);
    engine::Dispatch(this, GameEvent::ExitLevelWithoutFinish);
}

void InGameUIManager::BackToMap() {
    if (Guarded())
        return;
    GameProgress::ShouldSave = true;
    GameProgress::LoadCurrentWorldMap();
    engine::Dispatch(this, GameEvent::RecoverTimePause);
    engine::Dispatch(this, GameEvent::ExitLevelWithoutFinish);
}

void InGameUIManager::BackToBase() {
    if (Guarded())
        return;
    GameProgress::ShouldSave = true;
    GameLauncher::LoadWorldBase();
    engine::Dispatch(this, GameEvent::RecoverTimePause);
    engine::Dispatch(this, GameEvent::ExitLevelWithoutFinish);
}

void InGameUIManager::ShowHints() {
    CameraBounds* room = CurrentRoom();
    if (!room)
        return;
    // Without a room the method has returned by now, so the menu stays open and no hint use is
    // counted.
    room->ShowHints();
    HideMenu();
    GameStats::UseHintTimes += 1;
}

void InGameUIManager::SkipLevel() {
    // A second submit while the first skip's scene change runs would start a second load and count
    // the skip twice.
    if (Guarded() || skipping_)
        return;
    // Set before the events go out, so a listener that calls back into this method is stopped as
    // well. ShowMenu clears it.
    skipping_ = true;
    engine::Dispatch(this, GameEvent::SkipLevel);
    engine::Dispatch(this, GameEvent::RecoverTimePause);
    // With this flag off no load is started here, and the SkipLevel event is what listeners have
    // to act on.
    if (playNextLevelOnSkip)
        GameProgress::PlayNextLevel(false, true);
    GameStats::UseSkipTimes += 1;
    HideMenu();
}

// Starts from the present fill, so a restart button let go at 0.6 drains from 0.6 and does not
// jump. The 1 s length is a default that both handlers below replace through SetTime.
engine::Tween& InGameUIManager::TweenResetButtonFill(float value) {
    engine::ui::RoundedImage* fill = resetButtonFill.Get();
    float from = fill ? fill->fillAmount : 0;
    engine::Ref<engine::ui::RoundedImage> target(fill);
    engine::Tween& tween = engine::TweenEngine::Get().Value(gameObject(), from, value, 1.0f);
    tween.SetOnUpdate([target](float amount) {
        if (auto* image = target.Get())
            image->fillAmount = amount;
    });
    return TweenExt::setTweenId(tween, resetButtonFillTween);
}

void InGameUIManager::OnDelayResetPlayerBegin(float seconds) {
    // The fill lasts as long as the delay it shows: with seconds at 1.5, the tween runs to 1 over
    // 1.5 s.
    TweenResetButtonFill(1).SetTime(seconds).SetEase(resetFillAnimationCurve);
}

void InGameUIManager::OnDelayResetPlayerCancel() {
    TweenResetButtonFill(0).SetTime(kMotionTime).SetEase(engine::Easing::OutCubic);
}

void InGameUIManager::OnRespawnPlayer() {
    // Cancelled first, since a running fill tween would write its next amount over the zero.
    resetButtonFillTween.Cancel();
    if (auto* fill = resetButtonFill.Get())
        fill->fillAmount = 0;
}

void InGameUIManager::OnMiniGameGameOver() {
    HideMenu();
}

void InGameUIManager::OnExitSettings() {
    HideSettingsSequence(GameUtil::GetToken(this, HIDE_PANEL_TASK)).Forget();
}

// The way back from the settings to the menu: at 0 s the pointer is blocked and the focus moves,
// at 0.1 s the panel slides and the help bar fades in, and at 0.3 s the settings object and the
// blocker go off together.
engine::Task<void> InGameUIManager::HideSettingsSequence(engine::CancellationToken token) {
    Show(clickBlocker, true);
    // The focus leaves the settings rows before their screen is switched off, and returns to the
    // entry that opened it.
    EventSystem::Get().SetSelectedGameObject(settingEntryButtonGO.Get());
    co_await GameUtil::TaskDelay(0.1f, true, engine::Timing::Update, token);
    SlidePanel(sidePanelShowAnchor, engine::Easing::InCubic);
    TweenInstructionAlpha(1);
    co_await GameUtil::TaskDelay(kMotionTime, true, engine::Timing::Update, token);
    Show(settingGO, false);
    Show(clickBlocker, false);
}

void InGameUIManager::OnTouchSchemeShow() {
    // Without an open menu there is nothing to move aside.
    if (!menuOpen())
        return;
    Show(inGameMenuGO, false);
    // A faded image can still catch the pointer, so fading the help bar alone would leave it in
    // front of the controls.
    if (auto* bg = instructionNodeBG.Get())
        bg->raycastTarget = false;
    SlidePanel(sidePanelHideAnchor, engine::Easing::InCubic);
    TweenInstructionAlpha(0);
    SetEditorView(true);
}

// The settings screen stays open under the touch layout editor; it and the menu's backdrop step out
// of sight and out of the pointer's way so that the controls can be seen and picked.
void InGameUIManager::SetEditorView(bool editing) {
    if (GameObject* settings = settingGO.Get()) {
        auto* group = settings->GetComponent<engine::ui::CanvasGroup>();
        // A group is added when hiding; on the way back a missing group means that nothing was
        // hidden through it.
        if (!group && editing)
            group = settings->AddComponent<engine::ui::CanvasGroup>();
        if (group) {
            // Hidden through alpha and not through SetActive: the settings object stays active, so
            // Update goes on ignoring pause and cancel.
            group->alpha = editing ? 0.0f : 1.0f;
            group->blocksRaycasts = !editing;
        }
    }
    // The image component alone is disabled; menuGO stays active and menuOpen() stays true.
    if (GameObject* menu = menuGO.Get())
        if (auto* backdrop = menu->GetComponent<engine::ui::Image>())
            backdrop->SetEnabled(!editing);
}

// Undoes OnTouchSchemeShow except for the help bar's alpha, which stays at 0 until
// HideSettingsSequence fades it in.
void InGameUIManager::OnTouchSchemeHide() {
    SetEditorView(false);
    SlidePanel(sidePanelSettingAnchor, engine::Easing::InCubic);
    // Back to the settings screen, which the help bar stays out from under.
    Show(inGameMenuGO, true);
    if (auto* bg = instructionNodeBG.Get())
        bg->raycastTarget = true;
}
