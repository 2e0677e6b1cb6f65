/*
 * Polls the modifier keys every frame and turns their press and release edges into a text and a
 * visible state. Start settles where the key state comes from and hides the label; Update then
 * works from edges alone. No separate flag is kept: the text component's enabled state is what
 * IsShown reports.
 */
#include "Vesk.LD.Runtime/editor/ui/LdToolModifierLabel.h"

#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/LdInputManager.h"

void LdToolModifierLabel::Start() {
    // An input set beforehand is kept; the session's comes next, and the scene search is the last
    // resort.
    if (!input && ldTool)
        input = ldTool->input;
    if (!input)
        input = engine::GameObject::FindObjectOfType<LdInputManager>(true);
    SetShown(false);
}

void LdToolModifierLabel::SetShown(bool state) {
    if (engine::ui::Text* label = mainLabel.Get())
        label->SetEnabled(state);
    if (engine::ui::Image* bg = bgImg.Get())
        bg->SetEnabled(state);
}

bool LdToolModifierLabel::IsShown() const {
    const engine::ui::Text* label = mainLabel.Get();
    return label && label->enabled();
}

void LdToolModifierLabel::Update() {
    const LdInputManager* keys = input.Get();
    if (!keys)
        return;
    // A release hides the label even while another modifier is still held: hold delete, tap clone,
    // and it stays hidden until the next press.
    if (keys->PickerModButtonUp() || keys->DeleteModButtonUp() || keys->MoveAlignButtonUp() ||
        keys->MoveModButtonUp() || keys->CloneButtonUp())
        SetShown(false);
    const char* text = keys->PickerModButtonDown()   ? MOD_SUB_SELECT
                       : keys->DeleteModButtonDown() ? MOD_DELETE
                       : keys->MoveAlignButtonDown() ? MOD_ALIGN
                       : keys->MoveModButtonDown()   ? MOD_PICK
                       : keys->CloneButtonDown()     ? MOD_CLONE
                                                     : nullptr;
    if (!text)
        return;
    if (engine::ui::Text* label = mainLabel.Get())
        label->text = text;
    SetShown(true);
}
