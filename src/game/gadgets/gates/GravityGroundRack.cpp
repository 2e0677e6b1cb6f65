/*
 * Shows the trigger's state by swapping a single material slot on the renderers under
 * switchMatRoot, with Reset applying the off state.
 */
#include "game/gadgets/gates/GravityGroundRack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

void GravityGroundRack::Reset() {
    TriggerTarget::Reset();
    SetActive(false);
}

void GravityGroundRack::SetActive(bool state) {
    engine::Transform* root = switchMatRoot.Get();
    if (!root || matSlot < 0)
        return;
    const std::vector<engine::Renderer*> renderers = root->GetComponentsInChildren<engine::Renderer>(true);
    if (renderers.empty())
        return;
    // With invertTrigger set the two looks trade places, so a Reset shows the active material.
    const bool on = state != invertTrigger;
    // A fresh list, so the materials the tiles share with the level are never changed in place.
    std::vector<std::shared_ptr<engine::Material>> materials = renderers.front()->sharedMaterials();
    // A slot past the end grows the list: slot 2 on a list of one makes three entries, with the
    // middle one null.
    if (static_cast<size_t>(matSlot) >= materials.size())
        materials.resize(static_cast<size_t>(matSlot) + 1);
    materials[static_cast<size_t>(matSlot)] = on ? activeMaterial : inactiveMaterial;
    for (engine::Renderer* renderer : renderers)
        renderer->SetSharedMaterials(materials);
}
