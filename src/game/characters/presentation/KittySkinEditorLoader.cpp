/*
 * Copies the set-up of a finished cat model onto a new one. Load works on the two transforms in
 * place: it finds or adds the animator, tail rig, tail and model components on the target, links
 * them to each other, then finds bones by name to place the toast anchors and turn the root. The
 * outlines come last. Steps whose source component or bone is missing are passed over or fall
 * back, some with a log line, so one gap does not stop the rest.
 */
#include "game/characters/presentation/KittySkinEditorLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TailAnimator.h"
#include "game/characters/presentation/KittyModel.h"
#include "game/characters/presentation/TailAnimation.h"

namespace {

template <class T>
T* GetOrAdd(engine::GameObject& object) {
    // Reusing a present component lets Load run again on the same target without stacking
    // duplicates.
    if (T* found = object.GetComponent<T>())
        return found;
    return object.AddComponent<T>();
}

// A copy of a toast anchor (an empty place) under `parent`, with the anchor's name and local place.
engine::Transform* CopyAnchor(const engine::Transform& anchor, engine::Transform* parent) {
    engine::GameObject* copy = engine::GameObject::Create(anchor.gameObject()->name, parent);
    copy->transform()->SetLocalPositionAndRotation(anchor.localPosition(), anchor.localRotation());
    return copy->transform();
}

} // namespace

engine::Transform* KittySkinEditorLoader::FindChildRecursively(engine::Transform* parent,
                                                               std::string_view name) {
    if (!parent)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        // Only descendants are compared, so a parent that bears the name itself is not a match.
        if (child->gameObject()->name == name)
            return child;
        if (engine::Transform* below = FindChildRecursively(child, name))
            return below;
    }
    return nullptr;
}

void KittySkinEditorLoader::Load() {
    engine::Transform* source = sourceTF.Get();
    engine::Transform* target = targetTF.Get();
    if (!source || !target) {
        engine::Log::Warning("Cat skin loader: {}; nothing is loaded", source ? "no target" : "no source");
        return;
    }
    engine::GameObject& sourceObject = *source->gameObject();
    engine::GameObject& targetObject = *target->gameObject();

    targetObject.name = sourceObject.name;

    auto* animator = GetOrAdd<engine::Animator>(targetObject);
    if (const auto* sourceAnimator = sourceObject.GetComponent<engine::Animator>())
        animator->controller = sourceAnimator->controller;

    auto* tailRig = GetOrAdd<engine::TailAnimator>(targetObject);
    engine::Transform* tailStart = FindChildRecursively(target, "Tail1");
    engine::Log::Info("Cat skin loader: tail start bone {}",
                      tailStart ? tailStart->gameObject()->name : "none");
    // The start bone is set before RefreshBones is called, and is null when the target has no
    // Tail1.
    tailRig->startBone = tailStart;
    tailRig->RefreshBones();
    auto* tail = GetOrAdd<TailAnimation>(targetObject);
    tail->tailRig = tailRig;

    auto* model = GetOrAdd<KittyModel>(targetObject);
    model->animator = animator;
    model->tail = tail;
    // An anchor already set marks the target as done, so a second Load adds no further copies.
    if (!model->toastAnchor1) {
        const auto* sourceModel = sourceObject.GetComponent<KittyModel>();
        const engine::Transform* first = sourceModel ? sourceModel->toastAnchor1.Get() : nullptr;
        const engine::Transform* second = sourceModel ? sourceModel->toastAnchor2.Get() : nullptr;
        // Both anchors are needed; with just one, neither is copied.
        if (first && second) {
            // The body bones the anchors ride on; a model without them keeps its anchors on itself.
            engine::Transform* body3 = FindChildRecursively(target, "Body3");
            engine::Transform* body4 = FindChildRecursively(target, "Body4");
            if (!body3 || !body4)
                engine::Log::Warning(
                    "Cat skin loader: the target has no \"{}\"; its toast anchor is put on the model",
                    body3 ? "Body4" : "Body3");
            // Each anchor falls back by itself: with Body3 present and Body4 absent, the first
            // goes on Body3 and the second on the target.
            model->toastAnchor1 = CopyAnchor(*first, body3 ? body3 : target);
            model->toastAnchor2 = CopyAnchor(*second, body4 ? body4 : target);
        } else {
            engine::Log::Warning("Cat skin loader: the source model has no toast anchors to copy");
        }
    }

    // The target's own rotation is left alone; only the Root bone below it takes the source's
    // turn.
    target->SetLocalPosition(source->localPosition());
    target->SetLocalScale(source->localScale());

    engine::Transform* targetRoot = FindChildRecursively(target, "Root");
    if (!targetRoot)
        engine::Log::Error("Target root not found");
    else if (engine::Transform* sourceRoot = FindChildRecursively(source, "Root"))
        targetRoot->SetLocalRotation(sourceRoot->localRotation());

    std::vector<engine::Outline*> outlines = targetObject.GetComponentsInChildren<engine::Outline>(true);
    if (outlines.empty()) {
        if (auto* mesh = targetObject.GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) {
            // Two outlines go on the first skinned mesh, and the list is read again to include
            // them.
            mesh->gameObject()->AddComponent<engine::Outline>();
            mesh->gameObject()->AddComponent<engine::Outline>();
            outlines = targetObject.GetComponentsInChildren<engine::Outline>(true);
        }
    }
    const size_t sourceOutlines = sourceObject.GetComponentsInChildren<engine::Outline>(true).size();
    // The shorter list sets the count: a source with one outline and a target with two fills only
    // the target's first.
    for (size_t i = 0; i < sourceOutlines && i < outlines.size(); ++i)
        outlines[i]->AddRenderersBelow();
}
