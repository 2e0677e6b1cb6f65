/*
 * Runs the title screen: it decides from save data, settings and platform which entries show,
 * links them for directional navigation, selects the first and carries out their actions.
 * UpdateMenuButtons is the shared refresh, run at start, after the settings and after the save
 * slot panel. The settings and credits panels share panelState, lastMenuGo and one task id:
 * showing a panel cancels a pending hide and stores the selection, and hiding restores the
 * selection and switches the panel off after a delay. Actions that load a scene or quit do nothing
 * while a load is running.
 */
#include "game/ui/menus/MainMenu.h"

#include "devtools/LevelCheat.h"
#include "devtools/playtest/PlaytestRecorder.h"

#include "game/ui/menus/SaveSlotPanel.h"
#include "game/ui/settings/rows/ISettingEntry.h"
#include "game/ui/settings/widgets/MainMenuPanelAnimator.h"
#include "game/ui/settings/widgets/UiActions.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/ZuriInputManager.h"
#include "game/services/GameProgress.h"
#include "game/services/GameSettings.h"
#include "game/services/SegmentAPI.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/VeskSave.h"
#include "game/services/ZuriSoundManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/save/FileOperations.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <fmt/format.h>

using engine::GameObject;
using engine::Ref;
using engine::ui::EventSystem;
using engine::ui::Selectable;

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get())
        go->SetActive(shown);
}

Selectable* FirstSelectable(GameObject* entry) {
    return entry ? entry->GetComponentInChildren<Selectable>() : nullptr;
}

} // namespace

const engine::ListenerTable& MainMenu::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&MainMenu::OnExitSettings>("OnExitSettings", {GameEvent::ExitSettings}),
        engine::On<&MainMenu::OnLanguageChanged>("OnLanguageChanged", {GameEvent::LanguageChanged}),
    };
    return table;
}

void MainMenu::Awake() {
    // Without a loaded launcher the scene switches on its own camera and input objects; otherwise
    // they keep the state the scene gives them.
    if (GameLauncher::notLoaded()) {
        Show(tempCam, true);
        Show(inputGO, true);
    }
}

void MainMenu::Start() {
    input_ = ZuriInputManager::GetInstance();
    if (input_)
        input_->DeActive();
    UpdateTitleSprite();
    UpdateMenuButtons();
    panelState = PanelState::Title;
    ZuriSoundManager::PlayWorldBaseBGM();
    if (auto* intro = introCanvas.Get())
        intro->gameObject()->SetActive(false);
    // Must follow UpdateMenuButtons, as it takes the first entry still active after the checks.
    UpdateFirstSelection();
    PlaytestRecorder::EndRecordSessionStatic();
    engine::Dispatch(this, GameEvent::SpeedRunTimerEnd);
    if (SegmentAPI* analytics = SegmentAPI::Instance())
        analytics->Screen(SegmentAPI::Actions::GameOnboarding);
}

void MainMenu::UpdateTitleSprite() {
    engine::ui::Image* image = titleImage.Get();
    if (!image)
        return;
    // Before a settings instance exists the general title is used. Each sprite has its own offset,
    // so the two are switched together.
    bool chinese =
        GameSettings::HasInstance() && GameSettings::instance()->LanguageKey == "Chinese (Simplified)";
    image->sprite = chinese ? chineseTitleSp : generalTitleSp;
    image->transform()->SetLocalPosition(chinese ? chineseTitleOffset : generalTitleOffset);
}

void MainMenu::UpdateMenuButtons() {
    // The parent goes on first, because entries under an inactive parent do not count as active in
    // the hierarchy. The checks then show or hide entries, and navigation and the trace work on
    // what is left.
    if (engine::Transform* parent = menuParent.Get())
        parent->gameObject()->SetActive(true);
    CheckStartGameButton();
    CheckLevelDesignOn();
    CheckExitMenu();
    UpdateButtonShow();
    UpdateNavigation();
    TraceEntries();
}

void MainMenu::CheckStartGameButton() {
    // Continue and new game exclude each other by the selected slot's file: with slot 2 selected
    // and no file for it, new game shows and continue hides. The save slot entry goes by
    // HaveSaveFiles, so it can stand beside either one.
    int slot = GameSettings::instance()->SaveSlotIndex;
    bool current = engine::save::FileExists(GameProgress::GetDataPath(slot));
    Show(continueGameMenu, current);
    Show(startNewGameMenu, !current);
    Show(saveSlotMenu, GameProgress::HaveSaveFiles());
}

void MainMenu::CheckLevelDesignOn() {
    bool on = false;
    // Reading the flag may throw; an unreadable flag counts as off, so the title screen still
    // comes up.
    try {
        on = VeskSave::Load<bool>(LevelCheat::LEVEL_DESIGN_MENU, false);
    } catch (const std::exception& error) {
        engine::Log::Warning("Level design flag unreadable: {}", error.what());
    }
    Show(levelDesignMenu, on);
}

void MainMenu::CheckExitMenu() {
    // The engine's platform decides: the toolkit's platform test answers true on every platform.
    Show(exitMenu, engine::Application::platform() == engine::Platform::Desktop);
}

void MainMenu::UpdateButtonShow() {
    auto* node = mainMenuNode.Get();
    if (!node)
        return;
    // Inactive rows are passed over; the first argument is false here, where the pause menu passes
    // true.
    for (ISettingEntry* row : node->gameObject()->GetComponentsInChildren<ISettingEntry>())
        if (row->isActiveAndEnabled())
            row->OnInit(false, nullptr);
}

void MainMenu::UpdateNavigation() {
    // Active tab entries are linked in a vertical ring, so hidden ones leave no gap. With A, B and
    // C, up from A goes to C and down from C to A; a single entry points to itself.
    std::vector<Selectable*> list;
    for (const auto& entry : tabMenuGOs)
        if (GameObject* go = entry.Get(); go && go->activeInHierarchy())
            if (Selectable* selectable = FirstSelectable(go))
                list.push_back(selectable);
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // Copied, changed and written back, so the fields not set here keep their values.
        engine::ui::Navigation nav = list[i]->navigation;
        nav.selectOnUp = list[i == 0 ? n - 1 : i - 1];
        nav.selectOnDown = list[i + 1 == n ? 0 : i + 1];
        list[i]->navigation = nav;
    }
    Selectable* language = FirstSelectable(languageMenu.Get());
    Selectable* credits = FirstSelectable(creditMenu.Get());
    Selectable* exit = FirstSelectable(exitMenu.Get());
    // The links below use the first and last list entries, which an empty list does not have.
    if (n == 0)
        return;
    // Opens the ring at the bottom: down from the last entry goes to the language entry, and down
    // from there returns to the first.
    if (language) {
        engine::ui::Navigation nav = list.back()->navigation;
        nav.selectOnDown = language;
        list.back()->navigation = nav;
    }
    // The corner entries form a row of language, credits and exit from left to right. Up leads to
    // the last tab entry and down to the first. A missing corner is skipped, and its neighbour's
    // link towards it is null.
    for (Selectable* corner : {language, credits, exit}) {
        if (!corner)
            continue;
        engine::ui::Navigation nav = corner->navigation;
        nav.selectOnUp = list.back();
        nav.selectOnDown = list.front();
        if (corner == language)
            nav.selectOnRight = credits;
        if (corner == credits) {
            nav.selectOnLeft = language;
            nav.selectOnRight = exit;
        }
        if (corner == exit)
            nav.selectOnLeft = credits;
        corner->navigation = nav;
    }
}

void MainMenu::TraceEntries() {
    std::string shown;
    for (const auto& entry : tabMenuGOs)
        if (GameObject* go = entry.Get(); go && go->activeInHierarchy())
            shown += fmt::format(" \"{}\"", go->name);
    engine::PlayTrace::Write("menu", "title" + shown);
}

void MainMenu::UpdateFirstSelection() {
    for (const auto& entry : tabMenuGOs)
        if (GameObject* go = entry.Get(); go && go->activeInHierarchy()) {
            EventSystem::Get().SetSelectedGameObject(go);
            return;
        }
}

void MainMenu::ExitPreProcess() {
    Show(settingMenuGO, false);
}

void MainMenu::StartNewGame() {
    if (GameLauncher::InLoadingState)
        return;
    ExitPreProcess();
    GameProgress::LoadWorldOneLevelOne();
    PlaytestRecorder::StartRecordSessionStatic();
}

void MainMenu::ContinueGame() {
    if (GameLauncher::InLoadingState)
        return;
    // The record is read before a load starts, so a failure leaves the player at the title. A
    // thrown error and a missing record end the same way, in the save slot panel with its restore
    // dialog.
    try {
        GameProgress::GetSaveFile(GameSettings::instance()->SaveSlotIndex);
        GameProgressData* record = GameProgress::ProgressData();
        if (!record)
            throw std::runtime_error("the current slot has no progress record");
        // A record without this feature takes the new game path and starts at the first level.
        if (record->HasFeature("Pass Intro")) {
            ExitPreProcess();
            // The backup is made before the load, from a slot that has just been read
            // successfully.
            GameProgress::instance()->BackUpSave();
            GameLauncher::LoadWorldBase();
            PlaytestRecorder::StartRecordSessionStatic();
        } else {
            StartNewGame();
        }
    } catch (const std::exception& error) {
        engine::Log::Error("ContinueGame Error: {}", error.what());
        // The panel is activated before it is asked for its dialog.
        ShowSaveSlotPanel();
        if (SaveSlotPanel* panel = saveSlotPanel.Get())
            panel->ShowRestoreConfirmDialog();
    }
}

void MainMenu::ShowSaveSlotPanel() {
    if (GameLauncher::InLoadingState)
        return;
    if (SaveSlotPanel* panel = saveSlotPanel.Get())
        panel->gameObject()->SetActive(true);
}

void MainMenu::LoadLevelDesignTool() {
    if (GameLauncher::InLoadingState)
        return;
    if (GameLauncher* launcher = GameLauncher::instance.Get())
        launcher->LoadZuriMaker();
}

void MainMenu::ShowLanguageList() {
    if (GameLauncher::InLoadingState)
        return;
    Show(languageListGO, true);
}

void MainMenu::QuitGame() {
    if (GameLauncher::InLoadingState)
        return;
    engine::Log::Info("MainMenu QuitGame");
    engine::Application::Quit();
}

void MainMenu::ShowSettings() {
    panelState = PanelState::Setting;
    // A hide still waiting out its delay would switch the reopened panel off again.
    GameUtil::CancelToken(this, HIDE_PANEL_TASK);
    // Stored before the settings object goes on, since the screen may take the selection for
    // itself.
    lastMenuGo = EventSystem::Get().currentSelectedGameObject();
    // Off and on again, so a panel still active from an interrupted hide is activated afresh.
    Show(settingMenuGO, false);
    Show(settingMenuGO, true);
    Show(leftCam, true);
    // The blockers work as a pair: the covered title entries are closed to the pointer and the
    // panel is opened to it. The hide sequence swaps them back.
    Show(centerClickBlocker, true);
    Show(leftClickBlocker, false);
    if (auto* animator = panelAnimator.Get())
        animator->ShowLeft();
}

void MainMenu::OnExitSettings() {
    // The entries are refreshed before the sequence restores the selection, so the focus returns
    // to an up-to-date menu.
    UpdateMenuButtons();
    HideSettingsSequence(GameUtil::GetToken(this, HIDE_PANEL_TASK)).Forget();
}

// Focus and blockers change at once, the camera and the panel's motion follow three frames later,
// and the panel goes off after hidePanelDelay so that it can be seen leaving. The token lets a
// newly shown panel stop the remaining steps.
engine::Task<void> MainMenu::HideSettingsSequence(engine::CancellationToken token) {
    panelState = PanelState::Title;
    EventSystem::Get().SetSelectedGameObject(lastMenuGo.Get());
    Show(leftClickBlocker, true);
    Show(centerClickBlocker, false);
    co_await GameUtil::TaskDelayFrame(this, 3, token);
    Show(leftCam, false);
    if (auto* animator = panelAnimator.Get())
        animator->HideLeft();
    co_await GameUtil::TaskDelay(this, hidePanelDelay, token);
    Show(settingMenuGO, false);
}

void MainMenu::ShowCredits() {
    panelState = PanelState::Credits;
    GameUtil::CancelToken(this, HIDE_PANEL_TASK);
    Show(creditGO, true);
    Show(lowerCam, true);
    // A vertical position of 1 is the top, so the credits open at their beginning.
    if (auto* scroll = creditScrollRect.Get())
        scroll->SetVerticalNormalizedPosition(1);
    lastMenuGo = EventSystem::Get().currentSelectedGameObject();
    // The focus moves to the scroll view, so a submit does not reach the title entry behind the
    // credits.
    if (auto* scroll = creditScrollRect.Get())
        EventSystem::Get().SetSelectedGameObject(scroll->gameObject());
    Show(centerClickBlocker, true);
    Show(lowerClickBlocker, false);
    if (auto* animator = panelAnimator.Get())
        animator->ShowLower();
    VeskSFXUtil::PlayUIOpen(this);
}

void MainMenu::HideCredits() {
    HideCreditsSequence(GameUtil::GetToken(this, HIDE_PANEL_TASK)).Forget();
}

engine::Task<void> MainMenu::HideCreditsSequence(engine::CancellationToken token) {
    // Set before the first wait, so a second cancel press while the panel leaves is not read by
    // Update.
    panelState = PanelState::Title;
    EventSystem::Get().SetSelectedGameObject(lastMenuGo.Get());
    Show(lowerClickBlocker, true);
    Show(centerClickBlocker, false);
    VeskSFXUtil::PlayUIOpen(this);
    co_await GameUtil::TaskDelayFrame(this, 3, token);
    Show(lowerCam, false);
    if (auto* animator = panelAnimator.Get())
        animator->HideLower();
    co_await GameUtil::TaskDelay(this, hidePanelDelay, token);
    Show(creditGO, false);
}

void MainMenu::Update() {
    if (panelState != PanelState::Credits)
        return;
    if (UiActions::Down(VeInputManager::BUTTON_UI_CANCEL)) {
        HideCredits();
        // The frame that closes the credits does not scroll them as well.
        return;
    }
    engine::ui::ScrollRect* scroll = creditScrollRect.Get();
    if (!scroll)
        return;
    // The step scales with frame time, so the speed does not depend on the frame rate. With 0.02 s
    // and a scrollSpeed of 0.5 it is 0.01; from 0.995 upwards that gives 1.005, which is clamped
    // to 1.
    float step = engine::Time::deltaTime() * scrollSpeed;
    float position = scroll->verticalNormalizedPosition();
    // Up is tested first and wins when both directions are held.
    if (UiActions::Held(VeInputManager::BUTTON_UI_MOVE_UP))
        scroll->SetVerticalNormalizedPosition(std::clamp(position + step, 0.0f, 1.0f));
    else if (UiActions::Held(VeInputManager::BUTTON_UI_MOVE_DOWN))
        scroll->SetVerticalNormalizedPosition(std::clamp(position - step, 0.0f, 1.0f));
}

void MainMenu::SetLanguage(const char* key) {
    GameSettings* settings = GameSettings::instance();
    // Changed before saving, so that the new key is part of what is written.
    settings->SetLanguage(key);
    settings->SaveSettings();
}

void MainMenu::LangZHCN() {
    SetLanguage("Chinese (Simplified)");
}

void MainMenu::LangJapaness() {
    SetLanguage("Japanese");
}

void MainMenu::LangEnglish() {
    SetLanguage("English");
}

void MainMenu::OnLanguageChanged() {
    UpdateTitleSprite();
}

void MainMenu::OnSaveSlotPanelClosed() {
    // The slots' files may differ after the panel was open, and with them the choice between
    // continue and new game.
    UpdateMenuButtons();
    GameObject* selected = EventSystem::Get().currentSelectedGameObject();
    // A selection that is still visible is kept; one that was hidden by the refresh would leave
    // directional input without a starting point.
    if (!selected || !selected->activeInHierarchy())
        UpdateFirstSelection();
}
