#pragma once
// The small double arrow drawn at the pointer while an edge of the selected unit can be grabbed and
// during the resize, turned to show the edge's direction.

#include "Vesk.LD.Runtime/model/GridRectEdge.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

namespace engine {
class Camera;
}

class LdResizeCursor : public engine::Behaviour {
public:
    static constexpr float tweenTime = 0.16f;
    // Half the arrow's length at full size, in world units.
    static constexpr float kHalfLength = 0.6f;

    engine::Color color{1, 1, 1, 1};
    bool visibleState = false;
    TweenID posTween;
    TweenID scaleTween;

    // The handle's turn about the view axis for an edge, in degrees (the art points up and down at 0).
    static float AngleOf(GridRectEdge edge);

    void SetVisible(bool visible);
    void SetCursor(GridRectEdge edge);
    void Select(engine::Vector3 point);
    void MoveUpdate();
    void MoveUpdateRaw();

    void Awake() override;
    void OnDestroy() override;
    void RenderCamera(engine::Camera& camera);

private:
    int callbackId_ = 0;
};
