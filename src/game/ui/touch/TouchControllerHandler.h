#pragma once
// The on-screen control layer of a playable scene: shows or hides the whole layer by controller
// kind, the force-show setting, the screen's orientation and open dialogs, and picks the set of
// buttons that fits what the player can do now (a touch scheme, sent by the cat's unit and by the
// screens that take over the controls).
//
// On the desktop the layer appears at the first finger on the screen (an SDL finger event), never at
// a mouse click, or with the force-show setting; on a phone at the first press of the pointer.
#include "engine/events/EventListener.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include <memory>

struct DialogEntrySet;
class PlayerToast;

enum class TouchControllerScheme : int {
    HideAll = 0,
    KittyOnly = 1,
    ToastOnly = 2,
    Assemble = 3,
    Disassemble = 4,
    DisassembleAndEject = 5,
    DisassembleAndSwap = 6,
    FullScreenJump = 7,
    Roller = 8,
};

class TouchControllerHandler : public engine::EventListener {
public:
    engine::Ref<engine::GameObject> touchControllerGO;
    engine::Ref<engine::GameObject> joystickGO;
    engine::Ref<engine::GameObject> meowButtonGO;
    engine::Ref<engine::GameObject> zuriJumpButtonGO;
    engine::Ref<engine::GameObject> toastJumpLButtonGO;
    engine::Ref<engine::GameObject> toastJumpRButtonGO;
    engine::Ref<engine::GameObject> detatchButtonGO;
    engine::Ref<engine::GameObject> ejectButtonGO;
    engine::Ref<engine::GameObject> swapButtonGO;
    engine::Ref<engine::GameObject> interactButtonGO;
    engine::Ref<engine::GameObject> menuButtonGO;
    engine::Ref<engine::GameObject> fullScreenJumpButtonGO;
    engine::Ref<engine::ui::Selectable> restartButton;
    engine::Ref<engine::ui::Image> slowMotionButton;
    std::shared_ptr<engine::Sprite> slowMotionOnSprite;
    std::shared_ptr<engine::Sprite> slowMotionOffSprite;
    engine::Ref<engine::Transform> slowMotionButtonParent;
    bool ForLandscapeMode = true;

    bool ForceShow = false;
    bool hasZizeri = false;
    bool holdTouchVisibility = false;
    TouchControllerScheme currentControlScheme = TouchControllerScheme::HideAll;
    engine::Ref<engine::ui::CanvasGroup> detatchButtonCanvasGroup;

    void SetTouchControlScheme(int scheme);
    void SetDetachButtonInteractable(bool on);
    bool CheckLandscapeMode() const;
    // Answers true: the layer serves every build that shows it (a desktop shows it only at a finger).
    static bool IsMobilePlatform() { return true; }
    void HoldTouch();
    void ReleaseTouch();
    bool layerShown() const;

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void OnSetTouchControlScheme(int scheme);
    void OnActiveControllerChanged(int kind);
    void OnSwapAreaEnter();
    void OnPlayerDisassemble(bool mainToast);
    void OnPlayerAssemble();
    void OnSetPlayerResetAvailable(bool available);
    void OnToastEnterSlot(engine::Object* slot, PlayerToast* toast);
    void OnToastExitSlot(engine::Object* slot, PlayerToast* toast);
    void OnShowInteractPrompt();
    void OnHideInteractPrompt();
    void OnShowOnScreenMenuButton();
    void OnHideOnScreenMenuButton();
    void OnSlowMotionOff();
    void OnSlowMotionToggle();
    void OnShowDialog(DialogEntrySet* set);
    void OnShowBuildingUI();
    void OnReleaseTouch();
    void OnExitSettings();

    void CheckLayer();
    void CheckSlowMotionButton();
    void ShowLayer(bool shown);
    // A press that may bring the layer back this frame: any press on a phone, a finger on the desktop.
    static bool PointerWentDown();

    bool startChecked_ = false;
    bool slowMotionCheckPending_ = false;
};
