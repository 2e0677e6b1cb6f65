/*
 * Builds the cat and toast models in code from coloured parts and registers them as templates, one
 * set for each skin. The Build functions create a child object under the given parent, add
 * renderers and materials, and wire them into a KittyModel or ToastModel that the caller gets
 * back. Register wraps them in builders that take the parent and layer from the template's root,
 * so a skin differs from its siblings only in the colour taken from the tables.
 */
#include "game/characters/presentation/SkinModels.h"

#include "game/characters/presentation/KittyModel.h"
#include "game/characters/presentation/TailAnimation.h"
#include "game/characters/presentation/ToastModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TailAnimator.h"

#include <fmt/format.h>

#include <array>
#include <memory>

namespace {

// The layer is set on each object explicitly, so every part built through here carries the layer
// the caller asked for.
engine::GameObject* Child(const char* name, engine::Transform* parent, int layer) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->SetLayer(layer);
    return object;
}

// Each call makes a new material, so recolouring one model leaves others built from the same skin
// unchanged.
std::shared_ptr<engine::Material> Look(const std::string& name, engine::Color color) {
    auto material = std::make_shared<engine::Material>("Universal Render Pipeline/Unlit", name);
    material->SetColor(color);
    return material;
}

// A part of the cat drawn as a quad of its material's colour; the outline follows quads.
void Part(const char* name, engine::Transform* parent, int layer,
          const std::shared_ptr<engine::Material>& look, engine::Vector3 position, engine::Vector2 size) {
    engine::GameObject* object = Child(name, parent, layer);
    object->transform()->SetLocalPosition(position);
    object->transform()->SetLocalScale({size.x, size.y, 1});
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(look);
    renderer->sortingOrder = SkinModels::kCharacterSortingOrder;
}

// The key serves as both the template's name and the last part of its path, so changing it changes
// what a lookup must ask for.
struct SkinLook {
    const char* key;
    engine::Color color;
};

// One colour per shipped skin; the cat's is its fur, the toast's its crust.
constexpr std::array<SkinLook, 4> kKittySkins{{
    {"Duvev Skin 0", SkinModels::kDefaultFur},
    {"Duvev Skin 1", {0.28f, 0.28f, 0.32f, 1}},
    {"Duvev Skin 2", {0.93f, 0.93f, 0.96f, 1}},
    {"Duvev Skin 3", {0.55f, 0.62f, 0.8f, 1}},
}};
// Each entry yields two templates in Register, the toast itself and the pair for the cat's back,
// both using this crust.
constexpr std::array<SkinLook, 4> kToastSkins{{
    {"Toast Skin 0", SkinModels::kDefaultCrust},
    {"Toast Skin 1", {0.62f, 0.38f, 0.18f, 1}},
    {"Toast Skin 2", {0.95f, 0.62f, 0.72f, 1}},
    {"Toast Skin 3", {0.62f, 0.85f, 0.5f, 1}},
}};

} // namespace

namespace SkinModels {

KittyModel* BuildKitty(engine::Transform* parent, int layer, engine::Color fur) {
    engine::GameObject* model = Child("Kitty Model", parent, layer);
    auto* look = model->AddComponent<KittyModel>();
    look->animator = model->AddComponent<engine::Animator>();
    // Body, head, ears and tail share this one material, so a colour change on it reaches the
    // whole cat.
    auto furLook = Look("Kitty Fur", fur);
    // The parts overlap so that no gap shows: the body spans -0.4 to 0.1 in height and the head
    // -0.03 to 0.39, while the ears start at 0.37. With one colour and one sorting order, the
    // overlaps do not show. The head sits at positive x, so the cat faces that way and the tail
    // goes on the other side.
    Part("Body", model->transform(), layer, furLook, {0, -0.15f, 0}, {0.9f, 0.5f});
    Part("Head", model->transform(), layer, furLook, {0.36f, 0.18f, 0}, {0.5f, 0.42f});
    Part("Ear Back", model->transform(), layer, furLook, {0.2f, 0.45f, 0}, {0.12f, 0.16f});
    Part("Ear Front", model->transform(), layer, furLook, {0.5f, 0.45f, 0}, {0.12f, 0.16f});
    engine::GameObject* tailObject = Child("Tail", model->transform(), layer);
    // The body's rear edge is at x = -0.45, so the tail starts just inside it and looks attached.
    tailObject->transform()->SetLocalPosition({-0.42f, -0.05f, 0});
    auto* rig = tailObject->AddComponent<engine::TailAnimator>();
    rig->SetSharedMaterial(furLook);
    rig->sortingOrder = kCharacterSortingOrder;
    rig->length = 0.6f;
    rig->thickness = 4;
    rig->curling = -1.2f;
    rig->waving = 1;
    // Up and back from the rump.
    rig->rotationOffset = engine::Quaternion::Euler(0, 0, -90);
    auto* tail = tailObject->AddComponent<TailAnimation>();
    // The animation component works on the rig given here, and the model in turn keeps the tail,
    // so both links are needed for a caller to reach the rig through the model.
    tail->tailRig = rig;
    look->tail = tail;
    // The anchors are empty objects that mark two places for a toast on the back. As children of
    // the model they move and scale with it; the second is 0.2 further forward and 0.05 higher.
    engine::GameObject* anchor1 = Child("Toast Anchor 1", model->transform(), layer);
    anchor1->transform()->SetLocalPosition({-0.1f, 0.3f, 0});
    engine::GameObject* anchor2 = Child("Toast Anchor 2", model->transform(), layer);
    anchor2->transform()->SetLocalPosition({0.1f, 0.35f, 0});
    look->toastAnchor1 = anchor1->transform();
    look->toastAnchor2 = anchor2->transform();
    auto* outline = model->AddComponent<engine::Outline>();
    outline->behindGeometry = true;
    // The outline is put in the model's list before AddOutlines is called, and that call comes
    // last, when all parts exist.
    look->outlines.emplace_back(outline);
    look->AddOutlines();
    return look;
}

// Builds the toast as a character of its own, with one material for each control state and an
// outline. Both materials are made up front and stored on the model, so a change of state can swap
// them without creating anything.
ToastModel* BuildToast(engine::Transform* parent, int layer, const std::string& name, engine::Color crust,
                       engine::Color outOfControl) {
    engine::GameObject* model = Child(name.c_str(), parent, layer);
    model->transform()->SetLocalScale({0.7f, 0.7f, 1});
    auto* mesh = model->AddComponent<engine::SkinnedMeshRenderer>();
    mesh->sortingOrder = kCharacterSortingOrder;
    auto* look = model->AddComponent<ToastModel>();
    look->inControlMat = Look("Toast In Control", crust);
    look->outOfControlMat = Look("Toast Out Of Control", outOfControl);
    // The mesh starts with the in-control look; the other material is only stored here.
    mesh->SetSharedMaterial(look->inControlMat);
    look->mainRenderer = mesh;
    look->skinnedMeshRenderer = mesh;
    auto* outline = model->AddComponent<engine::Outline>();
    outline->frontColor = engine::Color(0.2f, 0.12f, 0.05f, 1);
    outline->behindGeometry = true;
    look->outlines.emplace_back(outline);
    look->AddOutlines();
    return look;
}

// Builds the smaller toast carried by the cat, at scale 0.55 against 0.7 for the free one. It has
// no outline and no out-of-control material, so code handling a ToastModel must not count on
// either being set.
ToastModel* BuildBackToast(engine::Transform* parent, int layer, const std::string& name,
                           engine::Color crust) {
    engine::GameObject* toast = Child(name.c_str(), parent, layer);
    toast->transform()->SetLocalScale({0.55f, 0.55f, 1});
    auto* mesh = toast->AddComponent<engine::SkinnedMeshRenderer>();
    mesh->sortingOrder = kCharacterSortingOrder;
    auto material = Look(name, crust);
    mesh->SetSharedMaterial(material);
    auto* look = toast->AddComponent<ToastModel>();
    look->mainRenderer = mesh;
    look->skinnedMeshRenderer = mesh;
    look->inControlMat = material;
    // It starts hidden, so whoever builds it must activate it when a toast is really on the back.
    // Deactivating last lets the components be added while the object is still active.
    toast->SetActive(false);
    return look;
}

// Registers twelve templates: one for each of the four cat skins and two for each of the four
// toast skins. "Toast Skin 2", for example, also gives "Toast Skin 2 Back".
void Register() {
    for (const SkinLook& skin : kKittySkins) {
        // The colour is copied into the lambda, so the stored builder does not depend on the loop
        // variable.
        const engine::Color fur = skin.color;
        engine::Template::Register(
            fmt::format("{}/{}", kFolder, skin.key), skin.key,
            [fur](engine::GameObject& root) { BuildKitty(root.transform(), root.layer(), fur); });
    }
    for (const SkinLook& skin : kToastSkins) {
        const engine::Color crust = skin.color;
        // The out-of-control colour is the same for every toast skin; only the crust varies.
        engine::Template::Register(
            fmt::format("{}/{}", kFolder, skin.key), skin.key, [crust](engine::GameObject& root) {
                BuildToast(root.transform(), root.layer(), "Toast Model", crust, kDefaultClone);
            });
        // The cat's back carries the toast and its clone, which the presentation tells by "Dead".
        engine::Template::Register(fmt::format("{}/{} Back", kFolder, skin.key),
                                   fmt::format("{} Back", skin.key), [crust](engine::GameObject& root) {
                                       BuildBackToast(root.transform(), root.layer(), "Toast Model", crust);
                                       BuildBackToast(root.transform(), root.layer(), "Toast Model Dead",
                                                      kDefaultClone);
                                   });
    }
}

} // namespace SkinModels
