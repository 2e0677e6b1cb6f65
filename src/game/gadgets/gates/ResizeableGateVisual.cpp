/*
 * Fits a gate bar's body, caps and colliders to a size in cells and builds these parts.
 * SetVisualSize has two layouts: a two-sided bar is centred on the origin, while a one-sided bar
 * extends upward from near it and hides the second cap. Build creates the objects and stores the
 * references that sizing and preview use later. References left empty are skipped, so a caller may
 * add the instant collider afterwards.
 */
#include "game/gadgets/gates/ResizeableGateVisual.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {
constexpr float kCapThickness = 0.5f;
} // namespace

void ResizeableGateVisual::SetVisualSize(engine::Vector2 size, bool isTwoSide) {
    const float width = size.x, height = size.y;
    engine::Transform* body = bodyTF.Get();
    engine::phys2d::BoxCollider2D* main = mainCollider.Get();
    // Shifts a header so that its cap, built for the default length, meets the real end. For
    // height 4 and default length 6 this is -1, which moves the cap's outer edge from 3 to 2, half
    // the height.
    const float headerY = (height - defaultLength) * 0.5f;
    if (isTwoSide) {
        if (body) {
            body->SetLocalScale({width, height, 1});
            body->SetLocalPosition({0, 0, 0});
        }
        if (main) {
            main->SetSize({width, height});
            main->SetOffset({0, 0});
        }
        if (engine::Transform* header = header2TF.Get()) {
            header->SetLocalPosition({0, -headerY, 0});
            // Scaled in width alone, so the cap keeps its thickness at any bar length.
            header->SetLocalScale({width, 1, 1});
            header->gameObject()->SetActive(true);
        }
        if (engine::GameObject* deco = coreDeco2.Get())
            deco->SetActive(true);
        // Copies the main collider, so this has to follow the main collider's own sizing.
        if (engine::phys2d::BoxCollider2D* instant = instantCollider.Get()) {
            if (main) {
                instant->SetSize(main->size());
                instant->SetOffset(main->offset());
            }
        }
    } else {
        if (body) {
            // The centre is half the scale less 0.5, which holds the lower edge at -0.5 for any
            // height. Height 5 gives a scale of 3.5 and a centre of 1.25.
            const float scaleY = height * 0.5f + 1;
            body->SetLocalScale({width, scaleY, 1});
            body->SetLocalPosition({0, scaleY * 0.5f - 0.5f, 0});
        }
        if (main) {
            // Whole cells: half the height rounded toward zero.
            const float colliderHeight = static_cast<float>(static_cast<int>(height) / 2);
            // Starts half a unit above the pivot: height 5 gives a collider 2 high, centred at
            // 1.5, from 0.5 to 2.5.
            main->SetSize({width, colliderHeight});
            main->SetOffset({0, colliderHeight * 0.5f + 0.5f});
        }
        if (engine::Transform* header = header2TF.Get())
            header->gameObject()->SetActive(false);
        if (engine::GameObject* deco = coreDeco2.Get())
            deco->SetActive(false);
    }
    // The first header is placed the same way in both layouts.
    if (engine::Transform* header = header1TF.Get()) {
        header->SetLocalPosition({0, headerY, 0});
        header->SetLocalScale({width, 1, 1});
    }
}

void ResizeableGateVisual::SetPreview(bool state) {
    // The two Mat fields hold colours, so the preview is a change of tint on the one renderer.
    if (engine::SpriteRenderer* renderer = mainRenderer.Get())
        renderer->color = state ? previewMat : normalMat;
}

ResizeableGateVisual* ResizeableGateVisual::Build(engine::Transform& parent, int layer) {
    engine::GameObject* root = engine::GameObject::Create("Gate Visual", &parent);
    auto* visual = root->AddComponent<ResizeableGateVisual>();
    engine::GameObject* body = engine::GameObject::Create("Body", root->transform());
    auto* renderer = body->AddComponent<engine::SpriteRenderer>();
    renderer->color = kBodyColor;
    visual->bodyTF = body->transform();
    visual->mainRenderer = renderer;
    // The caps sit at the model's ends, half the default length from the header's origin.
    for (int end = 0; end < 2; ++end) {
        engine::GameObject* header =
            engine::GameObject::Create(end == 0 ? "Header1" : "Header2", root->transform());
        engine::GameObject* cap = engine::GameObject::Create("Cap", header->transform());
        // The cap's centre lies half its thickness inside the end: with length 6 and thickness 0.5
        // that is 2.75, so its outer edge is at 3.
        const float capY = (visual->defaultLength - kCapThickness) * 0.5f;
        cap->transform()->SetLocalPosition({0, end == 0 ? capY : -capY, -0.01f});
        auto* look = cap->AddComponent<engine::SpriteRenderer>();
        look->size = {1, kCapThickness};
        look->color = kCapColor;
        (end == 0 ? visual->header1TF : visual->header2TF) = header->transform();
    }
    // A sibling of the body, not its child, because SetVisualSize scales the body and sets the
    // collider's size separately; under the body, the size would be applied twice.
    engine::GameObject* collider = engine::GameObject::Create("Collider", root->transform());
    collider->SetLayer(layer);
    visual->mainCollider = collider->AddComponent<engine::phys2d::BoxCollider2D>();
    return visual;
}
