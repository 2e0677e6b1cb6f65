/*
 * The controls themselves hold the working layout: LoadData writes positions and scales onto them,
 * drags and resizes change them in place, and Save reads them back into the file. Leaving without
 * saving is therefore just another LoadData, which overwrites the edits. EnterEditMode and
 * ExitEditMode frame an edit by recording and putting back the controls' visibility and their
 * layer's place among its siblings. Start has to run before the first EnterEditMode, because it
 * fills the button list that both walk. Questions to the player are answered later, through the
 * dialog's events.
 */
#include "game/ui/touch/MainGameTouchButtonsLoader.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/ZuriInputManager.h"
#include "game/services/VeskSave.h"
#include "game/ui/settings/ZuriConfirmDialog.h"
#include "game/ui/settings/widgets/UiActions.h"
#include "game/ui/touch/TouchButtonControlNode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/text/Localization.h"
#include "engine/ui/OnScreenControl.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

using engine::GameObject;
using engine::ui::RectTransform;

namespace {

void Show(GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// Replaces the whole colour, so a tint set on the image elsewhere is lost.
void SetAlpha(const engine::Ref<engine::ui::Image>& image, float alpha) {
    if (engine::ui::Image* i = image.Get())
        i->color = engine::Color(1, 1, 1, alpha);
}

} // namespace

// The keys are matched letter for letter with the control objects' names, so they must follow the
// spelling used there. A control without an entry can still be selected, but the label then keeps
// the text it had.
const std::map<std::string, std::string>& MainGameTouchButtonsLoader::buttonNameTranslations() {
    static const std::map<std::string, std::string> table{
        {"Touch Joystick", "game settings/mobile custom touch joystick"},
        {"Interact", "game settings/mobile custom interact"},
        {"Swap", "game settings/kb zizeri use skill"},
        {"Toast Jump Left", "game settings/kb toast jump left"},
        {"Toast Jump Right", "game settings/kb toast jump right"},
        {"Dissassemble", "game settings/kb toast split"},
        {"Jump", "game settings/kb zuri jump"},
        {"Slow Motion", "game settings/kb slow motion toggle"},
    };
    return table;
}

const engine::ListenerTable& MainGameTouchButtonsLoader::Listeners() const {
    using L = MainGameTouchButtonsLoader;
    static const engine::ListenerTable table{
        engine::On<&L::OnTouchButtonSizeAdd>("OnTouchButtonSizeAdd", {GameEvent::TouchButtonSizeAdd}),
        engine::On<&L::OnTouchButtonSizeMinus>("OnTouchButtonSizeMinus", {GameEvent::TouchButtonSizeMinus}),
        engine::On<&L::OnConfirmYes>("OnZuriConfirmDialogYes", {GameEvent::ZuriConfirmDialogYes}),
        engine::On<&L::OnConfirmNo>("OnZuriConfirmDialogNo", {GameEvent::ZuriConfirmDialogNo}),
        engine::On<&L::OnConfirmCancel>("OnZuriConfirmDialogCancel", {GameEvent::ZuriConfirmDialogCancel}),
    };
    return table;
}

// The index is what ties a control to its entry in TouchLayout::Places, in LoadData as in Save. A
// changed order here would give controls each other's places, and an unset control must stay in
// the array as null to keep the later indexes right.
std::array<GameObject*, TouchLayout::kControls.size()> MainGameTouchButtonsLoader::FileControls() const {
    return {touchJoystick.Get(), jumpButton.Get(),       disassembleButton.Get(),
            ejectButton.Get(),   toastJumpLButton.Get(), toastJumpRButton.Get(),
            swapButton.Get(),    interactButton.Get(),   slowMotionButton.Get()};
}

void MainGameTouchButtonsLoader::Start() {
    LoadData();
    // The list is built from the stored controls, so edit mode does not hide the meow and menu
    // buttons.
    buttonList.clear();
    for (GameObject* control : FileControls())
        if (control)
            buttonList.push_back(control);
    zuriInput = ZuriInputManager::GetInstance();
}

void MainGameTouchButtonsLoader::LoadData() {
    TouchLayout::Places places = TouchLayout::Defaults();
    // Cleared first, so that a failed read leaves it null; Save takes null as the sign that the
    // file has to be replaced.
    cache = nullptr;
    try {
        cache = VeskSave::GetCache(SaveFilePath, false);
    } catch (const std::exception& error) {
        engine::Log::Warning("Touch layout \"{}\" cannot be read ({}); every control takes its default",
                             SaveFilePath, error.what());
    }
    if (cache) {
        std::vector<std::string> warnings;
        places = TouchLayout::Read(*cache, &warnings);
        for (const std::string& warning : warnings)
            engine::Log::Warning("Touch layout: {}", warning);
    }
    const auto controls = FileControls();
    for (size_t i = 0; i < controls.size(); ++i) {
        GameObject* control = controls[i];
        if (!control)
            continue;
        // The position needs a RectTransform, while the scale is set on any control. With no
        // cache, places still holds the defaults from above.
        if (auto* rect = control->GetComponent<RectTransform>())
            rect->anchoredPosition = places[i].position;
        control->transform()->SetLocalScale(places[i].scale);
    }
}

void MainGameTouchButtonsLoader::EnterEditMode() {
    // A second entry would record the editor's own visibility as the one to put back on leaving.
    if (inEditMode)
        return;
    inEditMode = true;
    buttonVisible.clear();
    for (const auto& ref : buttonList)
        if (GameObject* control = ref.Get()) {
            buttonVisible[control] = control->activeSelf();
            control->SetActive(false);
        }
    if (engine::ui::Text* label = buttonNameNotificationLabel.Get())
        label->text.clear();
    // Opens on the toast's controls: its two jumps are shown while jump and disassemble stay
    // hidden, matching the scheme pictures set below. SwitchScheme exchanges these two pairs;
    // neither scheme shows the eject button.
    for (GameObject* control : {touchJoystick.Get(), toastJumpLButton.Get(), toastJumpRButton.Get(),
                                swapButton.Get(), interactButton.Get(), slowMotionButton.Get()})
        Show(control, true);
    Show(controlPanel.Get(), true);
    // The controls come up above the menus that opened the editor, the editor's panel above them.
    if (GameObject* joystick = touchJoystick.Get())
        if (engine::Transform* layer = joystick->transform()->parent()) {
            // Read before the move, because ExitEditMode returns the layer to this index.
            layerSiblingIndex_ = layer->GetSiblingIndex();
            layer->SetAsLastSibling();
        }
    transform()->SetAsLastSibling();
    SetAlpha(zuriSchemeImage, 0);
    SetAlpha(toastSchemeImage, 1);
    // From here a press selects or drags a control, so the controls' own input is turned off until
    // ExitEditMode turns it on again.
    SetButtonInteractable(false);
}

void MainGameTouchButtonsLoader::SetButtonInteractable(bool on) {
    for (const auto& ref : buttonList)
        if (GameObject* control = ref.Get())
            for (auto* onScreen : control->GetComponentsInChildren<engine::ui::OnScreenControl>(true))
                onScreen->interactable = on;
}

// The visibility of the left toast jump stands for the current scheme; there is no separate flag.
// If it is shown, t is true: the toast jumps go off, jump and disassemble come on, and the cat's
// picture gets alpha 1 while the toast's gets 0.
void MainGameTouchButtonsLoader::SwitchScheme() {
    if (!inEditMode)
        return;
    if (engine::ui::Text* label = buttonNameNotificationLabel.Get())
        label->text.clear();
    GameObject* left = toastJumpLButton.Get();
    const bool t = left && left->activeSelf();
    Show(toastJumpLButton.Get(), !t);
    Show(toastJumpRButton.Get(), !t);
    Show(disassembleButton.Get(), t);
    Show(jumpButton.Get(), t);
    SetAlpha(zuriSchemeImage, t ? 1.0f : 0.0f);
    SetAlpha(toastSchemeImage, t ? 0.0f : 1.0f);
}

// Flips only when the toast's controls are up, so choosing the scheme already shown changes
// nothing. SwitchSchemeToast is its counterpart.
void MainGameTouchButtonsLoader::SwitchSchemeZURI() {
    GameObject* left = toastJumpLButton.Get();
    if (left && left->activeSelf())
        SwitchScheme();
}

void MainGameTouchButtonsLoader::SwitchSchemeToast() {
    GameObject* left = toastJumpLButton.Get();
    if (!left || !left->activeSelf())
        SwitchScheme();
}

bool MainGameTouchButtonsLoader::DialogOpen() const {
    ZuriConfirmDialog* dialog = confirmDialog.Get();
    return dialog && dialog->gameObject()->activeSelf();
}

void MainGameTouchButtonsLoader::CloseDialog() {
    if (ZuriConfirmDialog* dialog = confirmDialog.Get())
        dialog->Exit();
}

// The size buttons are hidden before the reference is dropped, since afterwards nothing here would
// know which control still shows them.
void MainGameTouchButtonsLoader::ClearSelection() {
    if (TouchButtonControlNode* node = lastControlNode.Get())
        node->ShowSizeControl(false);
    lastControlNode = nullptr;
}

// A new press is tried in a fixed order: an open dialog swallows it, empty space clears the
// selection, a Selectable keeps it for itself, and only then may a control be selected or grabbed.
// The press branch always returns, so dragging starts on the next frame.
void MainGameTouchButtonsLoader::Update() {
    if (!inEditMode)
        return;
    // Cancel answers an open dialog only; it does not leave the editor.
    if (UiActions::Down("UI Cancel") && DialogOpen())
        if (ZuriConfirmDialog* dialog = confirmDialog.Get())
            dialog->OnCancel();
    const engine::PrimaryPointer pointer = engine::Input::primaryPointer();
    const engine::Vector3 pointerPosition{pointer.position.x, pointer.position.y, 0};
    if (pointer.down) {
        if (DialogOpen())
            return;
        std::vector<engine::ui::RaycastResult> hits;
        engine::ui::UiSystem::RaycastAll(pointer.position, hits);
        if (hits.empty()) {
            if (lastControlNode.Get()) {
                ClearSelection();
                if (engine::ui::Text* label = buttonNameNotificationLabel.Get())
                    label->text.clear();
            }
            return;
        }
        // All hits are searched before any control is considered, so a press on a size or panel
        // button does not also select or grab the control under it.
        for (const auto& hit : hits)
            if (hit.Find<engine::ui::Selectable>())
                return;
        // The first hit that leads to a control node decides; those after it are ignored.
        for (const auto& hit : hits) {
            TouchButtonControlNode* node = hit.Find<TouchButtonControlNode>();
            if (!node)
                continue;
            const auto& names = buttonNameTranslations();
            auto term = names.find(node->gameObject()->name);
            if (term != names.end())
                if (engine::ui::Text* label = buttonNameNotificationLabel.Get())
                    label->text = engine::Localization::TranslateOrTerm(term->second);
            // The first press on a control selects it and a later one grabs it. The offset keeps
            // the grabbed point under the finger: a control at (300, 200) pressed at (320, 210)
            // gives (-20, -10), and moving the pointer to (400, 250) puts the control at (380,
            // 240).
            if (node == lastControlNode.Get()) {
                inDragMode = true;
                // UI rects place themselves from their anchored position; the touch layer's canvas
                // has no scaler, so its units are screen pixels.
                if (auto* rect = node->GetComponent<RectTransform>())
                    dragOffset = engine::Vector3(rect->anchoredPosition.x, rect->anchoredPosition.y, 0) -
                                 pointerPosition;
            } else {
                ClearSelection();
                lastControlNode = node;
                node->ShowSizeControl(true);
                // Moves the control to the last place but one: with 10 children it gets index 8,
                // and one sibling still comes after it.
                if (engine::Transform* parent = node->transform()->parent())
                    node->transform()->SetSiblingIndex(int(parent->childCount()) - 2);
            }
            return;
        }
        return;
    }
    if (inDragMode && !DialogOpen()) {
        if (pointer.up) {
            inDragMode = false;
        } else if (pointer.held) {
            if (TouchButtonControlNode* node = lastControlNode.Get())
                if (auto* rect = node->GetComponent<RectTransform>()) {
                    const engine::Vector3 at = pointerPosition + dragOffset;
                    rect->anchoredPosition = {at.x, at.y};
                }
            // Each held frame of a drag counts as a change, even if the pointer has not moved.
            haveUnsavedPreset = true;
        }
    }
}

// The step is added, not multiplied: with 0.1, a scale of 1 becomes 1.1 and a scale of 2 becomes
// 2.1. With nothing selected the call is ignored and the layout is not marked as changed.
void MainGameTouchButtonsLoader::Resize(float delta) {
    TouchButtonControlNode* node = lastControlNode.Get();
    if (!node)
        return;
    engine::Vector3 scale = node->transform()->localScale();
    node->transform()->SetLocalScale({scale.x + delta, scale.y + delta, scale.z + delta});
    haveUnsavedPreset = true;
}

void MainGameTouchButtonsLoader::OnTouchButtonSizeAdd() {
    Resize(0.1f);
}

void MainGameTouchButtonsLoader::OnTouchButtonSizeMinus() {
    Resize(-0.1f);
}

void MainGameTouchButtonsLoader::Save() {
    if (!cache) {
        // The file could not be read: saving replaces it.
        VeskSave::DeleteFile(SaveFilePath);
        try {
            cache = VeskSave::GetCache(SaveFilePath, false);
        } catch (const std::exception& error) {
            engine::Log::Error("Touch layout \"{}\" cannot be written: {}", SaveFilePath, error.what());
        }
    }
    if (cache) {
        // Starting from the defaults gives controls that are not set in this scene a usable entry,
        // as the loop skips them.
        TouchLayout::Places places = TouchLayout::Defaults();
        const auto controls = FileControls();
        for (size_t i = 0; i < controls.size(); ++i) {
            GameObject* control = controls[i];
            if (!control)
                continue;
            if (auto* rect = control->GetComponent<RectTransform>())
                places[i].position = rect->anchoredPosition;
            places[i].scale = control->transform()->localScale();
        }
        TouchLayout::Write(*cache, places, slowMotionButton.Get() != nullptr);
        VeskSave::SaveCache(*cache);
    }
    // Reached without a cache too: the edits then stay on the controls for now, though they are
    // not in the file. ExitEditMode also clears the unsaved mark.
    ExitEditMode();
    GameUtil::Dispatch(this, GameEvent::TouchSchemeHide);
}

// With a dialog this only asks, and the work waits for OnConfirmYes; without one the defaults are
// restored at once.
void MainGameTouchButtonsLoader::TryRestore() {
    if (ZuriConfirmDialog* dialog = confirmDialog.Get())
        dialog->Enter(resetPresetStyle);
    else
        ConfirmRestore();
}

// The file is deleted first so that LoadData does not bring the old layout back. This takes effect
// without Save, hence nothing is left unsaved, and the editor stays open.
void MainGameTouchButtonsLoader::ConfirmRestore() {
    VeskSave::DeleteFile(SaveFilePath);
    LoadData();
    haveUnsavedPreset = false;
}

// The question is asked only when there are edits to lose and a dialog to ask with.
void MainGameTouchButtonsLoader::TryExit() {
    if (haveUnsavedPreset && confirmDialog.Get())
        confirmDialog.Get()->Enter(exitUnsavedPresetStyle);
    else
        ConfirmExit();
}

void MainGameTouchButtonsLoader::ConfirmExit() {
    // Drops any edits by putting the stored or default layout back on the controls; Save skips
    // this step to keep them.
    LoadData();
    ExitEditMode();
    GameUtil::Dispatch(this, GameEvent::TouchSchemeHide);
}

void MainGameTouchButtonsLoader::ExitEditMode() {
    // Outside the editor the loop below would switch off any control that has no entry in
    // buttonVisible.
    if (!inEditMode)
        return;
    inEditMode = inDragMode = haveUnsavedPreset = false;
    ClearSelection();
    for (const auto& ref : buttonList)
        if (GameObject* control = ref.Get()) {
            auto it = buttonVisible.find(control);
            // A control with no recorded state is left switched off.
            control->SetActive(it != buttonVisible.end() && it->second);
        }
    SetButtonInteractable(true);
    Show(controlPanel.Get(), false);
    // An index of -1 means that no layer was moved, so there is nothing to put back.
    if (GameObject* joystick = touchJoystick.Get())
        if (engine::Transform* layer = joystick->transform()->parent(); layer && layerSiblingIndex_ >= 0)
            layer->SetSiblingIndex(layerSiblingIndex_);
    layerSiblingIndex_ = -1;
}

// The key tells which question was answered; one that matches neither style only closes the
// dialog. It is held by value, so closing the dialog first cannot disturb it.
void MainGameTouchButtonsLoader::OnConfirmYes(std::string key) {
    if (!inEditMode)
        return;
    CloseDialog();
    if (key == resetPresetStyle.key)
        ConfirmRestore();
    else if (key == exitUnsavedPresetStyle.key)
        ConfirmExit();
}

// Declining, like cancelling, keeps the editor open with the edits and their unsaved mark as they
// were.
void MainGameTouchButtonsLoader::OnConfirmNo() {
    if (inEditMode)
        CloseDialog();
}

void MainGameTouchButtonsLoader::OnConfirmCancel() {
    if (inEditMode)
        CloseDialog();
}
