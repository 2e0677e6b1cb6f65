#pragma once
// A level-design probe of a shaft: from the bottom corner opposite its first jump it chains the
// toast's flip jumps from side to side, drawing each arc while it stays inside the rectangle, so the
// editor shows whether and how far the toast can climb it. It reads the real toast's jump force and
// body-controller gravity, so it follows any tuning of the toast. An arc whose rise time or sample
// step is not a positive finite number (no jump height, no gravity) has no samples and draws nothing.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

#include <vector>

class FlipJumpPreviewLineDrawer;

class ToastTrajectoryProbe : public engine::Behaviour {
public:
    static constexpr int kMaxJumps = 30;

    // What one probe needs of the toast and its rectangle.
    struct Params {
        engine::Vector2 jumpForce{10, 4};
        float gravity = -30;
        float ascentMultiplier = 1;
        float fallMultiplier = 1;
        float sampleTimePeriod = 2;
        int resolution = 10;
        engine::Vector2 toastSize{1, 1};
        engine::Vector2 rectSize{4, 10};
    };
    struct Segment {
        engine::Vector2 start;
        engine::Vector2 end;
    };

    bool facingRight = true;
    float sampleTimePeriod = 2;
    int resolution = 10;
    engine::Vector2 toastSize{0.8f, 0.8f};
    engine::Vector2 rectSize{1, 1};
    bool isInit = false;
    engine::Vector2 jumpForce;
    float gravity = 0;
    float ascentMultiplier = 1;
    float fallMultiplier = 1;
    engine::Ref<FlipJumpPreviewLineDrawer> _lineDrawer;
    int drawIndex = 0;

    void Awake() override;
    void Start() override;
    // Reads the scene's toast once; without one the probe stays uninitialised.
    void Init();
    void OnResize();

    // The arcs from `start` (world), the first one towards `facingRight`: at most 30 jumps, each
    // ended by reaching the far side (the next starts there, the other way), falling below its
    // take-off or leaving the top.
    static std::vector<Segment> Trace(const Params& params, engine::Vector2 start, bool facingRight);
    // One jump from `from`: the rise at `upGravity` until the vertical speed is spent (resolution + 1
    // samples), then `sampleTimePeriod` of fall at `downGravity` with the horizontal speed kept; at
    // most 3 × resolution samples. None when the rise time or the step is not a positive finite
    // number or the fall has no finite, non-zero gravity.
    static std::vector<engine::Vector2> JumpSamples(engine::Vector2 from, engine::Vector2 velocity,
                                                    float upGravity, float downGravity,
                                                    float sampleTimePeriod, int resolution);
    // The probe's local place under the rectangle's centre.
    static engine::Vector2 StartOffset(const Params& params, bool facingRight);
};
