/*
 * Shows or hides the frame picture and moves it to a fraction of its root's height.
 */
#include "game/flow/level/VirtualHandheldSkin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void VirtualHandheldSkin::SetEnable(bool state) {
    if (engine::Transform* skin = skinTransform.Get())
        skin->gameObject()->SetActive(state);
}

void VirtualHandheldSkin::SetHeightByUnitPos(float unitPos) {
    engine::Transform* skin = skinTransform.Get();
    const engine::ui::RectTransform* root = rootTransform.Get();
    if (!skin || !root)
        return;
    // A root 800 high and a `unitPos` of 0.5 give 400; x and z become 0.
    skin->SetLocalPosition({0, root->rect().height * unitPos, 0});
}
