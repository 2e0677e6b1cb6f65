#pragma once
// The settings screen, used on the title and in the pause menu: a scrolling list of rows above the
// volume and vibration sliders, the rows added in code, the accessibility, key-binding and touch
// layout sub-panels, its three questions, and the save with `ExitSettings` when it is left.
#include "game/ui/settings/rows/IGameGUIPanel.h"

#include "Vesk.LD.Runtime/editor/LdDialogStyle.h"
#include "engine/async/Task.h"
#include "engine/core/Template.h"
#include "engine/events/EventListener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

#include <memory>
#include <optional>
#include <vector>

class AllyPanel;
class KeyBindingPanel;
class MenuOrderUpdater;
class ResolutionPopList;
class SEButton;
class ZuriConfirmDialog;
class ZuriInputManager;

class MainGameTouchButtonsLoader;
class MainSettingPanel : public engine::EventListener, public IGameGUIPanel {
public:
    engine::Ref<engine::ui::Slider> bgmSlider;
    engine::Ref<engine::ui::Slider> sfxSlider;
    engine::Ref<engine::ui::Slider> vibrationSlider;
    engine::Ref<engine::GameObject> vibrationToggleGO;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::RectTransform> scrollViewportRect;
    engine::Ref<engine::ui::RectTransform> scrollContentRect;
    engine::Ref<ResolutionPopList> resolutionPopList;
    engine::Ref<MenuOrderUpdater> menuOrderUpdater;
    engine::Ref<engine::GameObject> firstMenuGO;
    engine::Ref<engine::GameObject> lastMenuGO;
    std::vector<engine::Ref<engine::GameObject>> hideOnMobile;
    std::vector<engine::Ref<engine::GameObject>> hideOnIngame;
    engine::Ref<MainGameTouchButtonsLoader> mainGameTouchButtonsLoader;
    engine::Ref<engine::GameObject> a11yButtonGO;
    engine::Ref<engine::GameObject> keyBindingButtonGO;
    engine::Ref<engine::GameObject> touchSchemeButton;
    std::shared_ptr<engine::Template> settingEntryPrefab;
    engine::Ref<ZuriConfirmDialog> confirmDialog;
    LdDialogStyle applyConfirmStyle;
    LdDialogStyle resetConfirmStyle;
    LdDialogStyle touchSchemeWarningStyle;
    bool isDarkMode = false;
    bool isGameMode = false;
    engine::Ref<AllyPanel> allyPanel;
    engine::Ref<KeyBindingPanel> keyBindingPanel;

    bool inApplyConfirm = false;
    bool inResetConfirm = false;
    bool inTouchSchemeWarning = false;
    bool inA11yPanel = false;
    bool inSetting = false;
    engine::Ref<engine::GameObject> lastMenuGo;
    engine::Ref<SEButton> keyBindingButton;
    bool firstInitMenu = true;
    float immuteSliderSFXTime = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Exit();
    // Leaves as the cancel key does with nothing over the screen; with a question or a page open the
    // press belongs to that.
    void Back();
    void ShowApplySettingsConfirm();
    void ShowResetSettingsConfirm();
    void ShowTouchSchemeWarning();
    void ShowA11yPanel();
    void HideA11yPanel();
    void ShowKeyBindingPanel();
    bool inKeyBindingPanel() const;
    void ShowTouchScheme();
    void OnBgmSlider();
    void OnSfxSlider();
    void OnVibrationSlider();
    void SetBGM(float value);
    void SetSFX(float value);
    void UpdatePanelData();
    void SelectFirstItem();
    void UpdateScrollRect();
    void UpdateVibrationVisible();
    void UpdateKeyBindingButton();
    void UpdateTouchSchemeButton();
    void OnApplySettings();

    void OnScrollTo(float newPosY, float entryHeight) override;
    void OnScrollToStart() override;
    void OnScrollToEnd() override;

    void OnZuriConfirmDialogYes();
    void OnZuriConfirmDialogNo();
    void OnZuriConfirmDialogCancel();
    void OnLanguageChanged();
    void OnOnGameResolutionChanged();
    void OnTouchSchemeHide();

    // Whether a question of the screen is open (the touch-scheme warning counts as one).
    bool questionOpen() const { return inApplyConfirm || inResetConfirm || inTouchSchemeWarning; }
    bool inTouchSchemePanel() const;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> Opening();
    void TickSound();
    void OpenQuestion(const LdDialogStyle& style);
    template <class F>
    void ForEachRow(F&& call);
    // Ends the opening routine when the object goes inactive before it finished.
    engine::CancellationTokenSource opening_;
};

// `OnScrollTo` of both settings panels: the new normalised position for a row at `newPosY` (its
// centre, 0 at the content's top, negative downwards) of `entryHeight`, in content C over viewport
// V at position p; none when the content is no taller than the viewport.
std::optional<float> SettingsScrollTarget(float contentHeight, float viewportHeight, float position,
                                          float newPosY, float entryHeight);
// Moves `scroll` to that target, if any; nothing while a part is missing.
void ScrollSettingsTo(engine::ui::ScrollRect* scroll, engine::ui::RectTransform* content,
                      engine::ui::RectTransform* viewport, float newPosY, float entryHeight);
