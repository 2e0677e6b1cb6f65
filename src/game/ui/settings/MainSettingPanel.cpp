/*
 * Runs the settings screen from opening to leaving. OnEnable starts Opening, which completes the
 * list on the first run, loads the stored values into sliders and rows, and only then sets
 * inSetting, the gate for Update and Back. Slider changes go straight to GameSettings, the volumes
 * to the sound manager too. A question raises one of three flags, and its answer returns as a
 * dialog event that the flag routes. Exit saves, sends ExitSettings and closes the gate.
 */
#include "game/ui/settings/MainSettingPanel.h"

#include "game/ui/touch/MainGameTouchButtonsLoader.h"

#include "game/ui/keybinding/KeyBindingPanel.h"
#include "game/ui/settings/AllyPanel.h"
#include "game/ui/settings/MainSettingFromCode.h"
#include "game/ui/settings/ResolutionPopList.h"
#include "game/ui/settings/ZuriConfirmDialog.h"
#include "game/ui/settings/rows/ISettingEntry.h"
#include "game/ui/settings/rows/SEButton.h"
#include "game/ui/settings/rows/SEResolution.h"
#include "game/ui/settings/widgets/MenuOrderUpdater.h"
#include "game/ui/settings/widgets/UiActions.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/ZuriInputManager.h"
#include "game/services/GameSettings.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriSoundManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputMapping.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

using engine::GameObject;
using engine::ui::EventSystem;

namespace {

// The menus decide by the engine's platform: the toolkit's platform test answers true everywhere.
bool OnPhone() {
    return engine::Application::isPhone();
}

void Show(const engine::Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get())
        go->SetActive(shown);
}

} // namespace

// Works in content coordinates, where w is the viewport's bottom edge and w + v its top. With
// content 1000, viewport 600 and position 1, w is -600; a row centred at -700 and 56 high spans
// -672 to -728, so w drops to -728 and the result is 272 / 400 = 0.68.
std::optional<float> SettingsScrollTarget(float contentHeight, float viewportHeight, float position,
                                          float newPosY, float entryHeight) {
    const float c = contentHeight;
    const float v = viewportHeight;
    // Nothing to scroll, and c - v, the divisor below, would be zero or negative.
    if (c <= v)
        return std::nullopt;
    const float p = std::clamp(position, 0.0f, 1.0f);
    float w = (c - v) * p - c;
    const float t = newPosY + entryHeight / 2;
    const float b = newPosY - entryHeight / 2;
    // A row that sticks out above lines its top up with the viewport's top, one that sticks out
    // below its bottom with the bottom, and a row in full view leaves w alone. The upper test
    // comes first, so a row that crosses both edges shows its top.
    if (t > w + v || b > w + v)
        w += t - (w + v);
    else if (t < w || b < w)
        w = b;
    // A row at either end can ask for more than the list has; the clamp stops at the first or last
    // position.
    return std::clamp((c + w) / (c - v), 0.0f, 1.0f);
}

void ScrollSettingsTo(engine::ui::ScrollRect* scroll, engine::ui::RectTransform* content,
                      engine::ui::RectTransform* viewport, float newPosY, float entryHeight) {
    if (!scroll || !content || !viewport)
        return;
    if (auto target = SettingsScrollTarget(GameUtil::GetHeight(content), GameUtil::GetHeight(viewport),
                                           scroll->verticalNormalizedPosition(), newPosY, entryHeight))
        scroll->SetVerticalNormalizedPosition(*target);
}

const engine::ListenerTable& MainSettingPanel::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&MainSettingPanel::OnZuriConfirmDialogYes>("OnZuriConfirmDialogYes",
                                                              {GameEvent::ZuriConfirmDialogYes}),
        engine::On<&MainSettingPanel::OnZuriConfirmDialogNo>("OnZuriConfirmDialogNo",
                                                             {GameEvent::ZuriConfirmDialogNo}),
        engine::On<&MainSettingPanel::OnZuriConfirmDialogCancel>("OnZuriConfirmDialogCancel",
                                                                 {GameEvent::ZuriConfirmDialogCancel}),
        engine::On<&MainSettingPanel::OnLanguageChanged>("OnLanguageChanged", {GameEvent::LanguageChanged}),
        engine::On<&MainSettingPanel::OnOnGameResolutionChanged>("OnOnGameResolutionChanged",
                                                                 {GameEvent::OnGameResolutionChanged}),
        engine::On<&MainSettingPanel::OnTouchSchemeHide>("OnTouchSchemeHide", {GameEvent::TouchSchemeHide}),
    };
    return table;
}

// Reaches rows below this panel's own object that are active and enabled, so hidden rows get no
// OnInit, Apply or new label. The accessibility page hangs from the canvas and is not reached.
template <class F>
void MainSettingPanel::ForEachRow(F&& call) {
    for (ISettingEntry* row : gameObject()->GetComponentsInChildren<ISettingEntry>())
        if (row->isActiveAndEnabled())
            call(*row);
}

void MainSettingPanel::OnDisable() {
    opening_.Cancel();
}

void MainSettingPanel::OnEnable() {
    // The run before, if any, is stopped first so that two openings do not overlap; its cancelled
    // source cannot serve the new run, hence the fresh one.
    opening_.Cancel();
    opening_ = engine::CancellationTokenSource();
    Opening().Forget();
}

engine::Task<void> MainSettingPanel::Opening() {
    auto token = opening_.Token();
    co_await GameUtil::WaitForEndOfFrame(this, token);
    co_await GameUtil::WaitForEndOfFrame(this, token);
    // Done once per panel object: a second pass would add the code-made rows again.
    if (firstInitMenu) {
        firstInitMenu = false;
        for (const auto& object : hideOnMobile)
            Show(object, !OnPhone());
        for (const auto& object : hideOnIngame)
            Show(object, !isGameMode);
        MainSettingFromCode::CreateSettings(*this);
        // The rows just added went to the end of the list, so the end marker is moved behind them
        // again.
        if (GameObject* last = lastMenuGO.Get())
            last->transform()->SetAsLastSibling();
        UpdateTouchSchemeButton();
        if (GameObject* row = keyBindingButtonGO.Get())
            keyBindingButton = row->GetComponent<SEButton>();
    }
    UpdateVibrationVisible();
    UpdatePanelData();
    UpdateScrollRect();
    SelectFirstItem();
    UpdateKeyBindingButton();
    if (MenuOrderUpdater* order = menuOrderUpdater.Get())
        order->Refresh();
    // Update and Back ignore input until inSetting is set, a frame after the first item was
    // selected.
    co_await GameUtil::WaitForNextFrame(this, token);
    inSetting = true;
}

void MainSettingPanel::UpdatePanelData() {
    // Restarts the mute time, so a slider change within 0.14 s of a refresh makes no sound.
    immuteSliderSFXTime = engine::Time::time();
    GameSettings& settings = *GameSettings::instance();
    // SetValueWithoutNotify keeps the change handlers out: they would write the same values back
    // and tick.
    if (auto* slider = bgmSlider.Get())
        slider->SetValueWithoutNotify(settings.BgmVolume);
    if (auto* slider = sfxSlider.Get())
        slider->SetValueWithoutNotify(settings.SfxVolume);
    if (auto* slider = vibrationSlider.Get())
        slider->SetValueWithoutNotify(settings.VibrationLevel);
    ForEachRow([this](ISettingEntry& row) { row.OnInit(isDarkMode, this); });
}

void MainSettingPanel::SelectFirstItem() {
    EventSystem::Get().SetSelectedGameObject(firstMenuGO.Get());
}

// Scrolling is on only while the content is taller than the viewport, the same limit at which
// SettingsScrollTarget begins to give a target.
void MainSettingPanel::UpdateScrollRect() {
    auto* scroll = scrollRect.Get();
    auto* content = scrollContentRect.Get();
    auto* viewport = scrollViewportRect.Get();
    if (scroll && content && viewport)
        scroll->SetEnabled(GameUtil::GetHeight(content) > GameUtil::GetHeight(viewport));
}

// Shows either the toggle row or the slider. A phone without a vibrating pad gets the toggle; a
// phone with one, or another platform, gets the slider. Null entries in the joystick list are
// passed over.
void MainSettingPanel::UpdateVibrationVisible() {
    bool vibratingPad = false;
    if (auto* mapping = engine::input::InputMapping::TryGet())
        for (engine::input::Controller* joystick : mapping->joysticks())
            vibratingPad = vibratingPad || (joystick && joystick->supportsVibration);
    const bool toggle = OnPhone() && !vibratingPad;
    Show(vibrationToggleGO, toggle);
    if (auto* slider = vibrationSlider.Get())
        slider->gameObject()->SetActive(!toggle);
}

void MainSettingPanel::UpdateKeyBindingButton() {
    if (!OnPhone())
        return;
    auto* mapping = engine::input::InputMapping::TryGet();
    bool noPad = !mapping || mapping->joysticks().empty();
    if (SEButton* button = keyBindingButton.Get())
        button->DisableSwappaleGui(noPad);
}

void MainSettingPanel::UpdateTouchSchemeButton() {
    const bool shown = OnPhone() ? mainGameTouchButtonsLoader.Get() != nullptr
                                 : GameSettings::instance()->ForceShowTouchController;
    Show(touchSchemeButton, shown);
}

bool MainSettingPanel::inTouchSchemePanel() const {
    const MainGameTouchButtonsLoader* loader = mainGameTouchButtonsLoader.Get();
    return loader && loader->InEditMode();
}

// Handles at most one key a frame, in the order cancel, reset, accessibility, key binding; the
// first match ends the pass, so of two keys pressed together one acts. Nothing is read while the
// resolution list is open, the input mapping is not ready, or inSetting is false.
void MainSettingPanel::Update() {
    if (auto* list = resolutionPopList.Get(); list && list->isActiveAndEnabled())
        return;
    auto* mapping = engine::input::InputMapping::TryGet();
    if (!mapping || !mapping->isReady() || !inSetting)
        return;
    // The key-binding page handles its own keys, its cancel included.
    if (inKeyBindingPanel())
        return;
    const bool overlay = questionOpen() || inA11yPanel || inTouchSchemePanel();
    // Cancel goes to the topmost thing: a question, then the accessibility page, then the screen.
    // During touch-layout editing the press is dropped here.
    if (UiActions::Down(VeInputManager::BUTTON_UI_CANCEL)) {
        if (questionOpen()) {
            if (auto* dialog = confirmDialog.Get())
                dialog->OnCancel();
        } else if (inA11yPanel) {
            HideA11yPanel();
        } else if (!inTouchSchemePanel()) {
            Exit();
        }
        return;
    }
    if (UiActions::Down(VeInputManager::BUTTON_SE_RESET)) {
        if (!overlay)
            ShowResetSettingsConfirm();
        return;
    }
    if (UiActions::Down(VeInputManager::BUTTON_SE_A11Y)) {
        // The shortcut works only while its row is visible, so it cannot open what the list hides.
        GameObject* a11y = a11yButtonGO.Get();
        if (!overlay && a11y && a11y->activeInHierarchy())
            ShowA11yPanel();
        return;
    }
    if (UiActions::Down(VeInputManager::BUTTON_SE_KEYBINDING)) {
        GameObject* keys = keyBindingButtonGO.Get();
        if (!overlay && keys && keys->activeInHierarchy())
            ShowKeyBindingPanel();
    }
}

// Saving comes before the event, so listeners find the settings stored. Clearing inSetting makes
// Update and Back ignore further presses.
void MainSettingPanel::Exit() {
    GameSettings::instance()->SaveSettings();
    engine::Dispatch(this, GameEvent::ExitSettings);
    VeskSFXUtil::PlayUIOpen(this);
    inSetting = false;
}

// Repeats the guards of Update, since a pointer click arrives outside it; a condition added there
// belongs here too.
void MainSettingPanel::Back() {
    if (!inSetting || questionOpen() || inA11yPanel || inTouchSchemePanel() || inKeyBindingPanel())
        return;
    if (auto* list = resolutionPopList.Get(); list && list->isActiveAndEnabled())
        return;
    Exit();
}

void MainSettingPanel::OpenQuestion(const LdDialogStyle& style) {
    if (auto* dialog = confirmDialog.Get())
        dialog->Enter(style);
}

// Raising the flag makes questionOpen true and tells the answer handlers which question is meant,
// as they get no argument that says so.
void MainSettingPanel::ShowApplySettingsConfirm() {
    inApplyConfirm = true;
    OpenQuestion(applyConfirmStyle);
}

void MainSettingPanel::ShowResetSettingsConfirm() {
    inResetConfirm = true;
    OpenQuestion(resetConfirmStyle);
}

void MainSettingPanel::ShowTouchSchemeWarning() {
    inTouchSchemeWarning = true;
    OpenQuestion(touchSchemeWarningStyle);
}

void MainSettingPanel::ShowA11yPanel() {
    inA11yPanel = true;
    if (AllyPanel* panel = allyPanel.Get())
        panel->gameObject()->SetActive(true);
}

void MainSettingPanel::HideA11yPanel() {
    inA11yPanel = false;
    if (AllyPanel* panel = allyPanel.Get())
        panel->Exit();
    UpdateTouchSchemeButton();
}

void MainSettingPanel::ShowKeyBindingPanel() {
    if (KeyBindingPanel* panel = keyBindingPanel.Get())
        panel->gameObject()->SetActive(true);
}

bool MainSettingPanel::inKeyBindingPanel() const {
    const KeyBindingPanel* panel = keyBindingPanel.Get();
    return panel && panel->gameObject()->activeSelf();
}

void MainSettingPanel::ShowTouchScheme() {
    if (!mainGameTouchButtonsLoader.Get())
        return;
    // Keeps the selection for OnTouchSchemeHide. lastMenuGo is not lastMenuGO, the end marker of
    // the list.
    lastMenuGo = EventSystem::Get().currentSelectedGameObject();
    mainGameTouchButtonsLoader.Get()->gameObject()->SetActive(true);
    mainGameTouchButtonsLoader.Get()->EnterEditMode();
    engine::Dispatch(this, GameEvent::TouchSchemeShow);
}

void MainSettingPanel::OnTouchSchemeHide() {
    if (!mainGameTouchButtonsLoader.Get())
        return;
    mainGameTouchButtonsLoader.Get()->gameObject()->SetActive(false);
    EventSystem::Get().SetSelectedGameObject(lastMenuGo.Get());
}

// Limits the tick to about seven a second while a slider is dragged: after a tick at 1.00 s, a
// change at 1.10 s is silent and one at 1.15 s sounds.
void MainSettingPanel::TickSound() {
    const float now = engine::Time::time();
    if (now - immuteSliderSFXTime > 0.14f) {
        VeskSFXUtil::PlayUISelect(this);
        immuteSliderSFXTime = now;
    }
}

void MainSettingPanel::SetBGM(float value) {
    GameSettings::instance()->BgmVolume = value;
    ZuriSoundManager::SetBGMVolume(value);
}

void MainSettingPanel::SetSFX(float value) {
    GameSettings::instance()->SfxVolume = value;
    ZuriSoundManager::SetSFXVolume(value);
}

void MainSettingPanel::OnBgmSlider() {
    auto* slider = bgmSlider.Get();
    if (!slider)
        return;
    ZuriSoundManager::SetBGMVolume(slider->value());
    ZuriSoundManager::RecoverPass();
    SetBGM(slider->value());
    TickSound();
}

void MainSettingPanel::OnSfxSlider() {
    auto* slider = sfxSlider.Get();
    if (!slider)
        return;
    ZuriSoundManager::SetSFXVolume(slider->value());
    SetSFX(slider->value());
    TickSound();
}

void MainSettingPanel::OnVibrationSlider() {
    if (auto* slider = vibrationSlider.Get()) {
        GameSettings::instance()->SetVibrationLevel(slider->value());
        TickSound();
    }
}

// The save comes last, after the volumes and the rows' Apply; earlier it would miss what Apply
// changes.
void MainSettingPanel::OnApplySettings() {
    if (auto* slider = bgmSlider.Get())
        SetBGM(slider->value());
    if (auto* slider = sfxSlider.Get())
        SetSFX(slider->value());
    ForEachRow([](ISettingEntry& row) { row.Apply(); });
    GameSettings::instance()->SaveSettings();
}

// The raised flag decides the branch. The dialog is also handed to KeyBindingPanel, so an answer
// that comes with no flag set does nothing here.
void MainSettingPanel::OnZuriConfirmDialogYes() {
    ZuriConfirmDialog* dialog = confirmDialog.Get();
    if (inApplyConfirm) {
        inApplyConfirm = false;
        if (dialog)
            dialog->Exit();
        OnApplySettings();
        engine::Dispatch(this, GameEvent::ExitSettings);
    } else if (inResetConfirm) {
        inResetConfirm = false;
        if (dialog)
            dialog->Exit();
        GameSettings& settings = *GameSettings::instance();
        settings.ResetResolutionSettings();
        settings.ResetSettings();
        // The sliders and rows still show the old values until they are read in again.
        UpdatePanelData();
        SelectFirstItem();
    } else if (inTouchSchemeWarning) {
        inTouchSchemeWarning = false;
        if (dialog)
            dialog->Exit();
    }
}

void MainSettingPanel::OnZuriConfirmDialogNo() {
    ZuriConfirmDialog* dialog = confirmDialog.Get();
    if (inApplyConfirm) {
        inApplyConfirm = false;
        if (dialog)
            dialog->Exit();
        // The volumes are put back from GameSettings, not read from the sliders, and no save is
        // made here.
        GameSettings& settings = *GameSettings::instance();
        ZuriSoundManager::SetBGMVolume(settings.BgmVolume);
        ZuriSoundManager::SetSFXVolume(settings.SfxVolume);
        settings.SetVibrationLevel(settings.VibrationLevel);
        engine::Dispatch(this, GameEvent::ExitSettings);
    } else if (inResetConfirm) {
        inResetConfirm = false;
        if (dialog)
            dialog->Exit();
        SelectFirstItem();
    } else if (inTouchSchemeWarning) {
        inTouchSchemeWarning = false;
        if (dialog)
            dialog->Exit();
    }
}

void MainSettingPanel::OnZuriConfirmDialogCancel() {
    inApplyConfirm = inResetConfirm = inTouchSchemeWarning = false;
    if (auto* dialog = confirmDialog.Get())
        dialog->Exit();
    SelectFirstItem();
}

void MainSettingPanel::OnLanguageChanged() {
    ForEachRow([](ISettingEntry& row) { row.UpdateLabel(); });
}

void MainSettingPanel::OnOnGameResolutionChanged() {
    for (SEResolution* row : gameObject()->GetComponentsInChildren<SEResolution>())
        if (row->isActiveAndEnabled()) {
            row->UpdateIndexAndLabel(true);
            return;
        }
}

void MainSettingPanel::OnScrollTo(float newPosY, float entryHeight) {
    ScrollSettingsTo(scrollRect.Get(), scrollContentRect.Get(), scrollViewportRect.Get(), newPosY,
                     entryHeight);
}

void MainSettingPanel::OnScrollToStart() {
    if (auto* scroll = scrollRect.Get())
        scroll->SetVerticalNormalizedPosition(1);
}

void MainSettingPanel::OnScrollToEnd() {
    if (auto* scroll = scrollRect.Get())
        scroll->SetVerticalNormalizedPosition(0);
}
