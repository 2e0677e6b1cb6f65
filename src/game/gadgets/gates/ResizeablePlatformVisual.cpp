/*
 * Fits a block, its collider, four side pieces and four corners to a size in cells, and builds the
 * block, corners and collider. Build stores the references that SetVisualSize and SetPreview work
 * through later. Pieces are placed around the block's centre, so a change of size moves opposite
 * edges by equal amounts.
 */
#include "game/gadgets/gates/ResizeablePlatformVisual.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {
constexpr float kCornerSize = 0.35f;

// Skips a piece that is not set. SetVisualSize relies on this for the four sides, which Build
// leaves empty.
void Place(const engine::Ref<engine::Transform>& piece, engine::Vector3 at, engine::Vector3 scale) {
    if (engine::Transform* transform = piece.Get()) {
        transform->SetLocalPosition(at);
        transform->SetLocalScale(scale);
    }
}
} // namespace

void ResizeablePlatformVisual::SetVisualSize(engine::Vector2 size) {
    const float w = size.x, h = size.y, d = defaultHeight;
    if (engine::Transform* block = body.Get())
        block->SetLocalScale({w, h, 1});
    if (engine::phys2d::BoxCollider2D* collider = mainCollider.Get())
        collider->SetSize({w, h});
    // Sides are set in from the edges by the default height and stretched along their own edge
    // alone. With h = 6 and d = 2, the top side sits at y = 1 and the bottom side at -1.
    Place(sideTop, {0, h / 2 - d, 0}, {w, 1, 1});
    Place(sideBottom, {0, -(h / 2 - d), 0}, {w, 1, 1});
    Place(sideLeft, {-(w / 2 - d), 0, 0}, {1, h, 1});
    Place(sideRight, {w / 2 - d, 0, 0}, {1, h, 1});
    // Corners are moved but kept at scale one, so their squares stay the same size on a block of
    // any size.
    const engine::Vector3 one = engine::Vector3::one();
    Place(cornerTL, {-w / 2, h / 2, 0}, one);
    Place(cornerTR, {w / 2, h / 2, 0}, one);
    Place(cornerBL, {-w / 2, -h / 2, 0}, one);
    Place(cornerBR, {w / 2, -h / 2, 0}, one);
}

void ResizeablePlatformVisual::SetPreview(bool state) {
    // Swaps the tint of the block's renderer; the corner squares have renderers of their own and
    // keep their colour.
    if (engine::SpriteRenderer* renderer = mainRenderer.Get())
        renderer->color = state ? previewMat : normalMat;
}

ResizeablePlatformVisual* ResizeablePlatformVisual::Build(engine::Transform& parent, int layer) {
    engine::GameObject* root = engine::GameObject::Create("Platform Visual", &parent);
    auto* visual = root->AddComponent<ResizeablePlatformVisual>();
    engine::GameObject* block = engine::GameObject::Create("Body", root->transform());
    auto* renderer = block->AddComponent<engine::SpriteRenderer>();
    renderer->color = kBodyColor;
    visual->body = block->transform();
    visual->mainRenderer = renderer;
    // Each corner's square sits inside the block, so the corner pieces stay at the block's corners.
    const struct {
        const char* name;
        // A pointer to the member to fill, so that one loop can set four different references.
        engine::Ref<engine::Transform> ResizeablePlatformVisual::*field;
        float x, y;
    } corners[] = {{"TL", &ResizeablePlatformVisual::cornerTL, 1, -1},
                   {"TR", &ResizeablePlatformVisual::cornerTR, -1, -1},
                   {"BL", &ResizeablePlatformVisual::cornerBL, 1, 1},
                   {"BR", &ResizeablePlatformVisual::cornerBR, -1, 1}};
    for (const auto& corner : corners) {
        engine::GameObject* holder = engine::GameObject::Create(corner.name, root->transform());
        engine::GameObject* square = engine::GameObject::Create("Square", holder->transform());
        // The signs point from the corner toward the block's centre. For TL the square's centre is
        // at (0.175, -0.175), so it covers 0 to 0.35 in x and -0.35 to 0 in y, with its outer
        // corner exactly on the holder.
        square->transform()->SetLocalPosition(
            {corner.x * kCornerSize * 0.5f, corner.y * kCornerSize * 0.5f, -0.01f});
        auto* look = square->AddComponent<engine::SpriteRenderer>();
        look->size = {kCornerSize, kCornerSize};
        look->color = kCornerColor;
        visual->*corner.field = holder->transform();
    }
    // Kept beside the block and not under it, since SetVisualSize gives the collider its full size
    // and the block's scale would multiply it.
    engine::GameObject* collider = engine::GameObject::Create("Collider", root->transform());
    collider->SetLayer(layer);
    visual->mainCollider = collider->AddComponent<engine::phys2d::BoxCollider2D>();
    return visual;
}
