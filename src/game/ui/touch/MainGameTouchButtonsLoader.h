#pragma once
// The layout of the on-screen touch controls: applied from "Save V2/TouchSchemeH Raw.es3" when the
// scene starts and, opened from the settings screen, edited on the screen: a tap selects a control,
// a second press drags it, the plus and minus buttons beside it resize it, and the panel saves,
// restores the defaults, switches between the cat's and the toast's controls, or leaves.
//
// A layout file that cannot be read gives every control its default with one warning naming the file;
// the file stays as it is until the player saves or restores.
#include "Vesk.LD.Runtime/editor/LdDialogStyle.h"
#include "game/ui/touch/TouchLayout.h"

#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"
#include "engine/save/SaveFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TouchButtonControlNode;
class ZuriConfirmDialog;
class ZuriInputManager;

class MainGameTouchButtonsLoader : public engine::EventListener {
public:
    static constexpr const char* SaveFilePath = TouchLayout::FILE_PATH;

    // The controls in the file's order (slow motion optional), then those never stored.
    engine::Ref<engine::GameObject> touchJoystick, jumpButton, disassembleButton, ejectButton,
        toastJumpLButton, toastJumpRButton, swapButton, interactButton, slowMotionButton, meowButton,
        menuButton;
    engine::Ref<engine::GameObject> controlPanel;
    engine::Ref<engine::ui::Text> buttonNameNotificationLabel;
    engine::Ref<engine::ui::Image> zuriSchemeImage;
    engine::Ref<engine::ui::Image> toastSchemeImage;
    engine::Ref<ZuriConfirmDialog> confirmDialog;
    LdDialogStyle resetPresetStyle;
    LdDialogStyle exitUnsavedPresetStyle;

    std::shared_ptr<engine::save::SaveFile> cache;
    std::vector<engine::Ref<engine::GameObject>> buttonList;
    std::map<const engine::GameObject*, bool> buttonVisible;
    bool inEditMode = false;
    bool inDragMode = false;
    bool haveUnsavedPreset = false;
    engine::Ref<TouchButtonControlNode> lastControlNode;
    engine::Vector3 dragOffset;
    engine::Ref<ZuriInputManager> zuriInput;

    // Control object name -> term shown in the name label.
    static const std::map<std::string, std::string>& buttonNameTranslations();

    bool InEditMode() const { return inEditMode; }
    void EnterEditMode();
    void Save();
    void TryRestore();
    void ConfirmRestore();
    void TryExit();
    void ConfirmExit();
    void SwitchSchemeZURI();
    void SwitchSchemeToast();
    void LoadData();

    void Start() override;
    void Update() override;

protected:
    const engine::ListenerTable& Listeners() const override;
    // The editor's object is switched off by the settings screen while the layout stays applied; it
    // must still hear the size buttons whenever it is open.
    bool ListenFromAwake() const override { return true; }

private:
    void OnTouchButtonSizeAdd();
    void OnTouchButtonSizeMinus();
    void OnConfirmYes(std::string key);
    void OnConfirmNo();
    void OnConfirmCancel();

    void ExitEditMode();
    void SwitchScheme();
    void SetButtonInteractable(bool on);
    void Resize(float delta);
    bool DialogOpen() const;
    void CloseDialog();
    void ClearSelection();
    // The stored controls, by the file table's order; the slow-motion control is null when not set.
    std::array<engine::GameObject*, TouchLayout::kControls.size()> FileControls() const;

    int layerSiblingIndex_ = -1;
};
