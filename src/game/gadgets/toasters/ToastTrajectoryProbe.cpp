/*
 * Samples jump arcs and chains them into a zigzag climb inside a rectangle. Start runs Init, which
 * copies the toast's tuning into the fields, and then OnResize, which places the probe in its
 * start corner, traces from there and passes the segments to the line drawer. OnResize must be
 * called again after rectSize changes. Trace and JumpSamples work on their arguments alone, so
 * other code can use JumpSamples for a single arc.
 */
#include "game/gadgets/toasters/ToastTrajectoryProbe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platformer/BodyController.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/abilities/FlipJumpPreviewLineDrawer.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"

#include <cmath>

namespace {

using engine::Vector2;

bool PositiveFinite(float value) {
    return std::isfinite(value) && value > 0;
}

// The probe's jump: up to the apex at the toast's rising gravity, then the fall.
std::vector<Vector2> Samples(const ToastTrajectoryProbe::Params& p, Vector2 from, bool right) {
    // The height jumpForce.y becomes a take-off speed. With gravity of 0 the rise time is not a
    // number, and with a positive gravity and height the root is not, so JumpSamples returns
    // nothing in both cases.
    const float upVy = std::sqrt(-2 * p.gravity * p.jumpForce.y);
    const float vx = p.jumpForce.x * (right ? 1.0f : -1.0f);
    return ToastTrajectoryProbe::JumpSamples(from, {vx, upVy}, -p.gravity / p.ascentMultiplier,
                                             p.fallMultiplier * -p.gravity, p.sampleTimePeriod, p.resolution);
}

} // namespace

std::vector<Vector2> ToastTrajectoryProbe::JumpSamples(Vector2 from, Vector2 velocity, float upGravity,
                                                       float downGravity, float sampleTimePeriod,
                                                       int resolution) {
    std::vector<Vector2> samples;
    const float tUp = velocity.y / upGravity;
    // A resolution of 0 or less is refused here, before it is used as a divisor and as a buffer
    // size.
    if (resolution <= 0 || !PositiveFinite(tUp) || !std::isfinite(velocity.x) ||
        !std::isfinite(downGravity) || downGravity == 0)
        return samples;
    // The rise sets the time step for the fall too: a speed of 15.5 against a gravity of 30 rises
    // for 0.516 s, so a resolution of 10 gives steps of about 0.052 s.
    const float step = tUp / static_cast<float>(resolution);
    if (!PositiveFinite(step))
        return samples;
    // Widening each factor before the multiplication keeps a large resolution from overflowing
    // int.
    const size_t capacity = static_cast<size_t>(3) * static_cast<size_t>(resolution);
    samples.reserve(capacity);
    for (int i = 0; i <= resolution && samples.size() < capacity; ++i) {
        const float t = tUp * static_cast<float>(i) / static_cast<float>(resolution);
        samples.push_back(from + Vector2(velocity.x * t, velocity.y * t - upGravity * t * t / 2));
    }
    const Vector2 apex = from + Vector2(velocity.x * tUp, velocity.y * tUp - upGravity * tUp * tUp / 2);
    // The fall's sample count stays a float until it is known to fit an int: never a cast of
    // infinity. Past the buffer's size only its first samples are taken anyway.
    const float count = std::ceil(sampleTimePeriod / step);
    // A fall time of 0 or less ends here with the rise samples alone, which also keeps n at 1 or
    // more for the division below.
    if (!PositiveFinite(count))
        return samples;
    const int n = count > 1e9f ? 1000000000 : static_cast<int>(count);
    // k = 0 repeats the apex. With a step of 0.052 s and a fall time of 2 s, n is 39, but after 11
    // rise samples a buffer of 30 has room for 19, so the fall stops at k = 18, about 0.92 s after
    // the apex.
    for (int k = 0; k <= n && samples.size() < capacity; ++k) {
        const float t = sampleTimePeriod * static_cast<float>(k) / static_cast<float>(n);
        samples.push_back(apex + Vector2(velocity.x * t, -downGravity * t * t / 2));
    }
    return samples;
}

std::vector<ToastTrajectoryProbe::Segment> ToastTrajectoryProbe::Trace(const Params& params, Vector2 start,
                                                                       bool facingRight) {
    std::vector<Segment> segments;
    Vector2 loop = start;
    bool right = facingRight;
    // With the default Params the first arc stops after sample 6, about 3.1 across and 3.36 up,
    // because sample 7 is past the sideways limit of 3.5. The second arc adds another 3.36, and
    // the third would reach 10.08, above the height of 10, so the chain ends there with 20
    // segments.
    for (int jump = 0; jump < kMaxJumps; ++jump) {
        const std::vector<Vector2> samples = Samples(params, loop, right);
        const Vector2 takeOff = loop;
        Vector2 previous = takeOff;
        bool chain = true;
        for (const Vector2& s : samples) {
            // The sample past the limit is dropped and chain stays true, so the next jump takes
            // off from the last sample kept. The same happens when the samples run out first.
            if (std::fabs(s.x - takeOff.x) > params.rectSize.x - params.toastSize.x / 2)
                break;
            // The drop is measured from this jump's take-off, but the climb from the start of the
            // whole trace.
            if (s.y < takeOff.y || s.y - start.y > params.rectSize.y) {
                chain = false;
                break;
            }
            segments.push_back({previous, s});
            loop = s;
            previous = s;
        }
        if (!chain)
            break;
        right = !right;
    }
    return segments;
}

Vector2 ToastTrajectoryProbe::StartOffset(const Params& params, bool facingRight) {
    // For a 4 by 10 rectangle and a 1 by 1 toast this gives (-1.5, -4.5) when facing right and
    // (1.5, -4.5) when facing left.
    const float x = facingRight ? params.toastSize.x / 2 - params.rectSize.x / 2
                                : params.rectSize.x / 2 - params.toastSize.x / 2;
    return {x, params.toastSize.y / 2 - params.rectSize.y / 2};
}

void ToastTrajectoryProbe::Awake() {
    _lineDrawer = GetComponent<FlipJumpPreviewLineDrawer>();
}

void ToastTrajectoryProbe::Start() {
    Init();
    OnResize();
}

void ToastTrajectoryProbe::Init() {
    if (isInit)
        return;
    ZuriPlayerManager* players = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    PlayerToast* toast = players ? players->playerToast() : nullptr;
    if (!toast)
        return;
    if (const ToastCharacterFlipJump* jump = toast->FlipJumpAbility())
        jumpForce = jump->JumpForce;
    if (const engine::platformer::BodyController* body = toast->controller()) {
        gravity = body->Parameters.Gravity;
        ascentMultiplier = body->Parameters.AscentMultiplier;
        fallMultiplier = body->Parameters.FallMultiplier;
    }
    // Set even if the toast lacks the ability or the controller; the fields then keep their
    // earlier values.
    isInit = true;
}

void ToastTrajectoryProbe::OnResize() {
    if (!isInit)
        return;
    Params params;
    params.jumpForce = jumpForce;
    params.gravity = gravity;
    params.ascentMultiplier = ascentMultiplier;
    params.fallMultiplier = fallMultiplier;
    params.sampleTimePeriod = sampleTimePeriod;
    params.resolution = resolution;
    params.toastSize = toastSize;
    params.rectSize = rectSize;
    const Vector2 offset = StartOffset(params, facingRight);
    // The probe must be moved before its world position is read, since the trace starts from that
    // position.
    transform()->SetLocalPosition({offset.x, offset.y, 0});
    const engine::Vector3 at = transform()->position();
    const Vector2 start(at.x, at.y);
    drawIndex = 0;
    FlipJumpPreviewLineDrawer* drawer = _lineDrawer.Get();
    for (const Segment& segment : Trace(params, start, facingRight)) {
        if (drawer)
            drawer->SetPoint(drawIndex, {segment.start.x, segment.start.y, 0},
                             {segment.end.x, segment.end.y, 0}, {-start.x, -start.y, 0});
        ++drawIndex;
    }
    if (drawer)
        drawer->drawCount1 = drawIndex;
}
