/*
 * Fills the two control looks from the source template's renderer and passes child searches on to
 * the cat's loader.
 */
#include "game/characters/presentation/ToastSkinEditorLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/characters/presentation/KittySkinEditorLoader.h"

void ToastSkinEditorLoader::FindMats() {
    engine::GameObject* prefab = sourcePrefab.Get();
    engine::Renderer* renderer = prefab ? prefab->GetComponent<engine::Renderer>() : nullptr;
    // A missing template and a missing renderer both end up as a null renderer, so one test covers
    // both and the message tells them apart.
    if (!renderer) {
        engine::Log::Warning("Toast skin loader: {}; the looks are left as they are",
                             prefab ? "the template has no renderer" : "no template");
        return;
    }
    inControlMat = renderer->sharedMaterial();
    outControlMat = renderer->sharedMaterial();
}

engine::Transform* ToastSkinEditorLoader::FindChildRecursively(engine::Transform* parent,
                                                               std::string_view name) {
    return KittySkinEditorLoader::FindChildRecursively(parent, name);
}
