/*
 * Applies a toast's state to its renderers and remembers it, so that the state can be replayed on
 * the model that replaces this one. The setters store their value even when no renderer is there
 * to show it.
 */
#include "game/characters/presentation/ToastModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

void ToastModel::SetInControl(bool state) {
    // Stored before the look is chosen; a look that is not set leaves the renderer's present
    // material in place.
    inControl = state;
    if (engine::Renderer* renderer = mainRenderer.Get())
        if (const std::shared_ptr<engine::Material>& look = state ? inControlMat : outOfControlMat)
            renderer->SetSharedMaterial(look);
}

void ToastModel::SetExtrusionBlendShape(float value) {
    extrusionBlendShapeValue = value;
    if (engine::SkinnedMeshRenderer* mesh = skinnedMeshRenderer.Get())
        mesh->SetBlendShapeWeight(engine::SkinnedMeshRenderer::ExtrusionShape, value * 100);
}

void ToastModel::SetJumpBlendShape(float value) {
    jumpBlendShapeValue = value;
    if (engine::SkinnedMeshRenderer* mesh = skinnedMeshRenderer.Get())
        mesh->SetBlendShapeWeight(engine::SkinnedMeshRenderer::JumpShape, value * 100);
}

void ToastModel::OnLand() {
    if (onLandCallback)
        onLandCallback();
}

// Goes through the setters so that the new model's renderers change along with its fields. The
// looks themselves stay the new model's own.
void ToastModel::CopyDataToNewModel(ToastModel* model) const {
    if (!model)
        return;
    model->SetInControl(inControl);
    model->SetExtrusionBlendShape(extrusionBlendShapeValue);
    model->SetJumpBlendShape(jumpBlendShapeValue);
}

void ToastModel::AttachTo(engine::Transform* parent) {
    engine::Transform* own = transform();
    const engine::Vector3 position = own->localPosition();
    const engine::Quaternion rotation = own->localRotation();
    const engine::Vector3 scale = own->localScale();
    own->SetParent(parent, false);
    own->SetLocalPositionAndRotation(position, rotation);
    own->SetLocalScale(scale);
}

void ToastModel::AddOutlines() {
    for (const engine::Ref<engine::Outline>& ref : outlines) {
        if (engine::Outline* outline = ref.Get())
            outline->AddRenderersBelow();
    }
}

// Call it while the renderer still wears its in-control material, because whatever is on it now is
// recorded as that look.
void ToastModel::FindRenderers() {
    if (auto* renderer = gameObject()->GetComponent<engine::Renderer>()) {
        mainRenderer = renderer;
        inControlMat = renderer->sharedMaterial();
    }
    if (auto* mesh = gameObject()->GetComponent<engine::SkinnedMeshRenderer>())
        skinnedMeshRenderer = mesh;
}
