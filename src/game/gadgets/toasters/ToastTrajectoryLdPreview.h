#pragma once
// A level-design preview of one flip-jump arc of the toast from the unit's place, drawn in the editor
// through the jump preview's line drawer. It reads the toast's jump force, body-controller gravity and
// gravity angle, so under flipped gravity the arc is drawn downwards.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

#include <vector>

class FlipJumpPreviewLineDrawer;

class ToastTrajectoryLdPreview : public engine::Behaviour {
public:
    struct Params {
        engine::Vector2 jumpForce{10, 4};
        float gravity = -30;
        float ascentMultiplier = 1;
        float fallMultiplier = 1;
        float gravityAngle = 0;
        float sampleTimePeriod = 2;
        int resolution = 10;
    };

    bool facingRight = true;
    float sampleTimePeriod = 2;
    int resolution = 10;
    engine::Ref<FlipJumpPreviewLineDrawer> _lineDrawer;
    bool isInit = false;
    engine::Vector2 startPos;
    Params params;

    void Awake() override;
    void Start() override;
    void Init();
    void UpdatePoints();

    // The arc's samples from `start`: the start speed turned by the gravity angle, the gravity's
    // sign flipped beyond ±90°.
    static std::vector<engine::Vector2> Arc(const Params& params, engine::Vector2 start, bool facingRight);
};
