#pragma once
// The look of a moving platform or a sealed gate sized to its cells: a solid block with darker
// corners and its collider. Every part is optional.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class SpriteRenderer;
class Transform;
namespace phys2d {
class BoxCollider2D;
}
} // namespace engine

class ResizeablePlatformVisual : public engine::Behaviour {
public:
    static constexpr engine::Color kBodyColor{0.5f, 0.62f, 0.55f, 1};
    static constexpr engine::Color kCornerColor{0.28f, 0.36f, 0.31f, 1};
    static constexpr engine::Color kPreviewColor{0.5f, 0.62f, 0.55f, 0.35f};

    float defaultHeight = 2;
    engine::Ref<engine::phys2d::BoxCollider2D> mainCollider;
    engine::Ref<engine::Transform> cornerTL;
    engine::Ref<engine::Transform> cornerTR;
    engine::Ref<engine::Transform> cornerBL;
    engine::Ref<engine::Transform> cornerBR;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Transform> sideTop;
    engine::Ref<engine::Transform> sideBottom;
    engine::Ref<engine::Transform> sideLeft;
    engine::Ref<engine::Transform> sideRight;
    engine::Ref<engine::SpriteRenderer> mainRenderer;
    engine::Color normalMat = kBodyColor;
    engine::Color previewMat = kPreviewColor;

    void SetVisualSize(engine::Vector2 size);
    void SetPreview(bool state);

    // The block, its corners and a main collider on `layer` under `parent`.
    static ResizeablePlatformVisual* Build(engine::Transform& parent, int layer);
};
