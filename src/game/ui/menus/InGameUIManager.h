#pragma once
// The pause menu of a playable scene: a side panel opened and closed by the pause action, with
// resume, restart, reset, settings, map, hub, title, hints and skip; the fill of the on-screen restart
// button while restart is held; moved aside while the touch layout editor is open. Its motion runs in
// unscaled time, since opening it may stop game time.
//
// Its two shared flags are read across the game: whether the pause action is read at all (screens
// that take over clear it), and whether the menu is open, which keeps the player input off after a
// respawn.
#include "tween/TweenID.h"

#include "engine/async/Task.h"
#include "engine/events/EventListener.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"

class CameraBounds;
class MenuOrderUpdater;
class SEButton;
class ZuriInputManager;

class InGameUIManager : public engine::EventListener {
public:
    // True at program start.
    static bool ListenToInput;
    // True from the moment the menu opens until its slide-out ends; false at program start.
    static bool IsInSettings;
    static constexpr int HIDE_PANEL_TASK = 1;
    static constexpr float kMotionTime = 0.2f;

    engine::Ref<engine::GameObject> menuGO;
    engine::Ref<engine::GameObject> inGameMenuGO;
    engine::Ref<engine::GameObject> firstMenuGO;
    engine::Ref<engine::GameObject> buttonPromptGO;
    engine::Ref<engine::GameObject> settingEntryButtonGO;
    engine::Ref<engine::GameObject> settingGO;
    engine::Ref<engine::GameObject> clickBlocker;
    engine::Ref<engine::GameObject> logManagerGO;
    bool checkSkipLevels = false;
    bool forceSkipLevels = false;
    bool playNextLevelOnSkip = true;
    bool useCustomLevelTitle = false;
    engine::Ref<SEButton> showHintMenu;
    engine::Ref<SEButton> skipLevelWaitMenu;
    engine::Ref<SEButton> skipLevelMenu;
    // The room the players are in (the camera-bounds manager's current bounds).
    engine::Ref<CameraBounds> currentBounds;
    engine::Ref<engine::ui::Text> pauseTitle;
    engine::Ref<engine::ui::CanvasGroup> instructionNode;
    engine::Ref<MenuOrderUpdater> menuOrderUpdater;
    engine::Ref<engine::Transform> menuNode;
    engine::Ref<engine::ui::RectTransform> sidePanelTF;
    engine::Ref<engine::ui::RectTransform> sidePanelHideAnchor;
    engine::Ref<engine::ui::RectTransform> sidePanelShowAnchor;
    engine::Ref<engine::ui::RectTransform> sidePanelSettingAnchor;
    bool shouldPauseTime = true;
    engine::Ref<engine::ui::RoundedImage> resetButtonFill;
    engine::AnimationCurve resetFillAnimationCurve;

    engine::Ref<engine::ui::Image> instructionNodeBG;
    TweenID sidePanelTween;
    TweenID instructionAlphaTween;
    TweenID resetButtonFillTween;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowMenu();
    void HideMenu();
    void RestartGame();
    void ResetPlayer();
    void OpenSettings();
    void GotoMainMenu();
    void BackToMap();
    void BackToBase();
    void ShowHints();
    void SkipLevel();
    engine::Tween& TweenResetButtonFill(float value);
    void CheckSkipMenu();
    // The room the players are in: the one set here, else the level room manager's.
    CameraBounds* CurrentRoom() const;

    void OnDelayResetPlayerBegin(float seconds);
    void OnDelayResetPlayerCancel();
    void OnRespawnPlayer();
    void OnMiniGameGameOver();
    void OnExitSettings();
    void OnTouchSchemeShow();
    void SetEditorView(bool editing);
    void OnTouchSchemeHide();

    bool menuOpen() const;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    // Guarded entries do nothing while a scene change runs, unless game time is paused.
    static bool Guarded();
    engine::Tween& SlidePanel(const engine::Ref<engine::ui::RectTransform>& to, engine::Easing ease);
    engine::Tween* TweenInstructionAlpha(float to);
    engine::Task<void> HideSettingsSequence(engine::CancellationToken token);
    void SetMenuShown(const engine::Ref<SEButton>& entry, bool shown);

    ZuriInputManager* input_ = nullptr;
    bool skipping_ = false;
};
