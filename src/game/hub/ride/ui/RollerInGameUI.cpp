/*
 * Runs the pause menu from buttons polled each frame: Update turns presses into ShowMenu or
 * HideMenu, and both flip one flag first, then send an event, start the panel and background
 * tweens and switch the characters' input. The slide's completion callback reads that flag later
 * to decide whether the menu may be deactivated. The methods behind the menu's buttons share one
 * guard against a running load, and each sends RecoverTimePause, Continue doing so through
 * HideMenu.
 */
#include "game/hub/ride/ui/RollerInGameUI.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/ZuriInputManager.h"
#include "game/services/GameProgress.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriSoundManager.h"
#include "game/ui/settings/rows/ISettingEntry.h"
#include "tween/TweenExt.h"

void RollerInGameUI::Awake() {
    input = ZuriInputManager::GetInstance();
}

void RollerInGameUI::Start() {
    // Looked up again in case no manager could be found yet when Awake ran.
    if (!input)
        input = ZuriInputManager::GetInstance();
    // Puts the panel at its closed position, so that the first opening slides in from there.
    if (engine::ui::RectTransform* panel = sidePanelTF.Get())
        if (engine::ui::RectTransform* start = sidePanelStart.Get())
            panel->anchoredPosition = start->anchoredPosition;
}

void RollerInGameUI::Update() {
    const ZuriInputManager* buttons = input.Get();
    if (!buttons)
        return;
    // Cancel is tested only when pause is not pressed. If both came in one frame with the menu
    // closed, two separate tests would open it and close it again at once.
    if (buttons->IsPauseButtonDown()) {
        if (shown_)
            HideMenu();
        else
            ShowMenu();
    } else if (shown_ && buttons->IsUICancelDown()) {
        HideMenu();
    }
}

// Starts from where the panel is now, not from a fixed end point, so a menu reversed in mid-slide
// turns round without a jump. The tween is returned so that the caller can add its easing and
// completion.
engine::Tween& RollerInGameUI::Slide(const engine::Ref<engine::ui::RectTransform>& to) {
    engine::ui::RectTransform* panel = sidePanelTF.Get();
    const engine::ui::RectTransform* target = to.Get();
    const engine::Vector2 from = panel ? panel->anchoredPosition : engine::Vector2{};
    // Without a target the end equals the start: the panel stays put, yet the caller still gets a
    // tween to configure.
    const engine::Vector2 end = target ? target->anchoredPosition : from;
    // The callback keeps a reference and resolves it at each step, so a panel that is gone in
    // mid-slide is skipped.
    engine::Ref<engine::ui::RectTransform> slid(panel);
    engine::Tween& tween = engine::TweenEngine::Get().Value(gameObject(), from, end, kPanelTime);
    tween.SetOnUpdateVector2([slid](engine::Vector2 at) {
        if (engine::ui::RectTransform* rect = slid.Get())
            rect->anchoredPosition = at;
    });
    // The panel moves while time stands; the background follows game time.
    tween.SetIgnoreTimeScale(true);
    return TweenExt::setTweenId(tween, sidePanelTween);
}

// Opening passes the panel's 0.2 s as the delay, so the fade to 1 follows the slide; closing
// passes 0, so the fade to 0 is not held back.
void RollerInGameUI::FadeBackground(float to, float delay) {
    if (engine::ui::CanvasGroup* group = bgGroup.Get())
        TweenExt::setTweenId(TweenExt::TweenAlpha(group, to, kFadeTime).SetDelay(delay), bgAlphaTween);
}

void RollerInGameUI::ShowMenu() {
    // Set before anything else, so that a close still sliding out finds it true at its end and
    // leaves the menu active.
    shown_ = true;
    GameUtil::Dispatch(this, GameEvent::ShowInGameMenu, true);
    // The debug console would be hidden here; no console exists in the ride yet.
    Slide(sidePanelEnd).SetEase(engine::Easing::InCubic);
    FadeBackground(1, kPanelTime);
    if (ZuriInputManager* characters = input.Get())
        characters->DeActive();
    if (engine::GameObject* menu = menuGO.Get())
        menu->SetActive(true);
    VeskSFXUtil::PlayUIOpen(this);
    engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
    // If the first entry is already selected, both the row set-up and the selection are skipped.
    // Otherwise the active, enabled rows are initialised before the selection moves.
    if (events.currentSelectedGameObject() != firstMenuGO.Get()) {
        if (engine::Transform* node = menuNode.Get())
            for (ISettingEntry* row : node->gameObject()->GetComponentsInChildren<ISettingEntry>())
                if (row->isActiveAndEnabled())
                    row->OnInit(true, nullptr);
        events.SetSelectedGameObject(firstMenuGO.Get());
    }
    engine::PlayTrace::Write("menu", "ride open");
}

void RollerInGameUI::HideMenu() {
    shown_ = false;
    GameUtil::Dispatch(this, GameEvent::RecoverTimePause);
    // The slide ends later than this call, so the callback looks the component up again instead of
    // capturing a bare pointer.
    engine::Ref<RollerInGameUI> self(this);
    Slide(sidePanelStart).SetEase(engine::Easing::OutCubic).SetOnComplete([self] {
        RollerInGameUI* ui = self.Get();
        // A menu opened again while the panel went out stays.
        if (ui && !ui->shown_)
            if (engine::GameObject* menu = ui->menuGO.Get())
                menu->SetActive(false);
    });
    FadeBackground(0, 0);
    if (ZuriInputManager* characters = input.Get())
        characters->Active();
    VeskSFXUtil::PlayUIOpen(this);
    engine::PlayTrace::Write("menu", "ride close");
}

void RollerInGameUI::Continue() {
    if (GameLauncher::InLoadingState)
        return;
    HideMenu();
}

// Does not go through HideMenu: the menu stays open and the characters' input stays off while the
// load is requested.
void RollerInGameUI::RestartGame() {
    if (GameLauncher::InLoadingState)
        return;
    GameUtil::Dispatch(this, GameEvent::RecoverTimePause);
    if (ZuriInputManager* characters = input.Get())
        characters->DeActive();
    // The scene to load is the one this object belongs to, named by its path; without a scene an
    // empty path is passed.
    const engine::Scene* scene = gameObject()->scene();
    LoadingManager::LoadScene(scene ? scene->path() : std::string(), false);
}

void RollerInGameUI::BackToMap() {
    if (GameLauncher::InLoadingState)
        return;
    GameProgress::LoadCurrentWorldMap();
    GameUtil::Dispatch(this, GameEvent::RecoverTimePause);
}

void RollerInGameUI::GotoMainMenu() {
    if (GameLauncher::InLoadingState)
        return;
    GameUtil::Dispatch(this, GameEvent::RecoverTimePause);
    GameLauncher::LoadMainMenu();
    ZuriSoundManager::StopBGM();
}

void RollerInGameUI::SkipLevel() {
    if (GameLauncher::InLoadingState)
        return;
    GameUtil::Dispatch(this, GameEvent::SkipLevel);
    GameUtil::Dispatch(this, GameEvent::RecoverTimePause);
    // Counted after the guard, so a press ignored during a load does not add to the total.
    GameStats::UseSkipTimes += 1;
}
