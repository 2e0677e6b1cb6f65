#pragma once
// Draws the travelling cat body: a window [clip from, clip to] of the tube's spline that follows the
// body smoothly, never longer than `maxLength`, with a head and a tail marker at its ends, scrolling
// its pattern with the travel. While shrinking the window collapses into the end being left.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/render/SplineMeshRenderer.h"
#include "engine/spline/SplinePositioner.h"

class TubeKitty;
namespace engine {
class SplineMeshRenderer;
class SplinePositioner;
} // namespace engine

class TubeKittyRenderer : public engine::Behaviour {
public:
    static constexpr const char* WHIRLING = "_Whirling";
    static constexpr float kMinLength = 1e-5f;

    engine::Ref<engine::SplineMeshRenderer> bodyMesh;
    engine::Ref<engine::SplinePositioner> headPositioner;
    engine::Ref<engine::SplinePositioner> buttPositioner;
    engine::Ref<TubeKitty> followSplineUser;
    float moveSmoothTime = 0.23f;
    float shrinkSmoothTime = 0.06f;
    float uvOffsetSpeed = 2;
    float maxLength = 1;
    float unitLength = 0;
    float unitMaxLength = 0;
    float length = 0.5f;
    float smoothTime = 0.23f;
    engine::Vector2 textureOffset;
    bool shrinking = false;
    bool enterForward = true;
    float clipFromVel = 0;
    float clipToVel = 0;
    double lastLerp = 0;

    double clipFrom() const { return clipFrom_; }
    double clipTo() const { return clipTo_; }
    // Whether the window is drawn at all: a spline without length leaves it empty.
    bool HasWindow() const { return clipTo_ > clipFrom_; }

    void Update() override { Evaluate(); }

    void Enable();
    void Disable();
    void Shrink();
    void CancelShrink();
    void SetTextureOffset(float delta);
    void SetHeadAndButt(bool state);
    void Evaluate();

private:
    void Apply();

    double clipFrom_ = 0;
    double clipTo_ = 0;
    bool empty_ = true;
};
