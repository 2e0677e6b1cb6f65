#pragma once
// The look of a gate bar sized to its cells: a solid body with darker end caps and the gate's
// colliders. Two-sided gates span their whole rectangle; one-sided gates (rotation bars) grow from
// their pivot end. The preview look is the editor's ghost of the destination.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
namespace phys2d {
class BoxCollider2D;
}
} // namespace engine

class ResizeableGateVisual : public engine::Behaviour {
public:
    static constexpr engine::Color kBodyColor{0.55f, 0.6f, 0.7f, 1};
    static constexpr engine::Color kCapColor{0.3f, 0.33f, 0.4f, 1};
    static constexpr engine::Color kRailColor{0.4f, 0.42f, 0.48f, 1};
    static constexpr engine::Color kPreviewColor{0.55f, 0.6f, 0.7f, 0.35f};

    engine::Ref<engine::Transform> bodyTF;
    engine::Ref<engine::Transform> header1TF;
    engine::Ref<engine::Transform> header2TF;
    engine::Ref<engine::phys2d::BoxCollider2D> mainCollider;
    engine::Ref<engine::phys2d::BoxCollider2D> instantCollider;
    engine::Ref<engine::SpriteRenderer> mainRenderer;
    engine::Ref<engine::GameObject> coreDeco1;
    engine::Ref<engine::GameObject> coreDeco2;
    engine::Color normalMat = kBodyColor;
    engine::Color previewMat = kPreviewColor;
    float defaultLength = 6;

    void SetVisualSize(engine::Vector2 size, bool isTwoSide);
    void SetPreview(bool state);

    // The body, its caps and a main collider on `layer` under `parent`.
    static ResizeableGateVisual* Build(engine::Transform& parent, int layer);
};
