/*
 * Shows a crate's sub type through one material slot and a plus mark; callers set subType first,
 * then call the update.
 */
#include "game/gadgets/BinaryCrate.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

void BinaryCrate::UpdateBySubType() {
    std::shared_ptr<engine::Material> shown;
    if (subType == POSITIVE)
        shown = positiveMat;
    else if (subType == NEGETIVE)
        shown = negativeMat;
    else
        return;
    if (engine::GameObject* mark = plusMark.Get())
        mark->SetActive(subType == POSITIVE);
    engine::Renderer* renderer = mainRenderer.Get();
    if (!renderer || matIndex < 0)
        return;
    // A list too short for the slot is grown first: slot 2 with one material gives three entries,
    // the middle one null.
    auto materials = renderer->sharedMaterials();
    if (materials.size() <= static_cast<std::size_t>(matIndex))
        materials.resize(static_cast<std::size_t>(matIndex) + 1);
    materials[static_cast<std::size_t>(matIndex)] = shown;
    renderer->SetSharedMaterials(std::move(materials));
}
