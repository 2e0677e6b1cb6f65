#pragma once
// A cloud wall with a look of its own: two meshes, one shown while the wall is solid and one while it
// is open, cross-faded by their "_WallValue" instead of the level's shared cloud materials. A refused
// assembly flashes its on-look and then sets the wall for the refused state.

#include "engine/math/Vector3.h"
#include "game/gadgets/surfaces/CloudWall.h"
#include "tween/TweenID.h"

class ParadoxWall : public CloudWall {
public:
    static constexpr const char* WALL_SCALE = "_WallScale";
    static constexpr const char* WALL_VALUE = "_WallValue";
    static constexpr float SHOW_DURATION = 0.17f;
    static constexpr float kForbitCD = 0.16f;
    static constexpr float kForbitFrom = 0.4f;
    static constexpr float kForbitDuration = 0.25f;

    engine::Vector3 originalScale{1, 1, 1};
    engine::Ref<engine::Renderer> onMeshRenderer;
    engine::Ref<engine::Renderer> offMeshRenderer;
    float processForbitWallCDTimer = -1e9f;
    TweenID positiveMatTween;
    TweenID inverseMatTween;

    // The looks' "_WallScale" is passed on the first frame: a template gives the wall its renderers
    // after the component is made.
    void Start() override;

    // Only the solid part: the looks follow the next assemble-state event.
    void ResetState() override;
    void TweenMeshMat(bool newState) override;
    void SetMeshMat(bool newState) override;
    void OnPlayerAssembleForbit(bool isPickUpSecondToast);

protected:
    const engine::ListenerTable& Listeners() const override;
};
