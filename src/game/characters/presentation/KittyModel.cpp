/*
 * Moves a cat model to a new parent, picks its toast anchor and fills its outlines with renderers.
 */
#include "game/characters/presentation/KittyModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"

void KittyModel::AttachTo(engine::Transform* parent) {
    engine::Transform* own = transform();
    // Read before SetParent and written back after it, so the model keeps the same numbers
    // relative to the new parent whatever re-parenting does to them.
    const engine::Vector3 position = own->localPosition();
    const engine::Quaternion rotation = own->localRotation();
    const engine::Vector3 scale = own->localScale();
    own->SetParent(parent, false);
    own->SetLocalPositionAndRotation(position, rotation);
    own->SetLocalScale(scale);
}

engine::Transform* KittyModel::GetAnchorByIndex(int index) const {
    return index == 1 ? toastAnchor2.Get() : toastAnchor1.Get();
}

void KittyModel::AddOutlines() {
    for (const engine::Ref<engine::Outline>& ref : outlines) {
        if (engine::Outline* outline = ref.Get())
            outline->AddRenderersBelow();
    }
}
