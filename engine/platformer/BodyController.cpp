/*
 * Moves platformer bodies by casting rays ahead of each step and clipping the step to what they
 * hit. The system keeps the enabled controllers in a list and calls Move on each of them once per
 * slot run. Move integrates speed_, clips along the body's right axis, then along its up axis from
 * the shifted place, and writes the transform once for both. The results are left in State,
 * StandingOn and AttachedPathMovement for the next frame. Rays and position tests use bounds_,
 * which SetRaysParameters must refresh after a change of size, offset or scale.
 */
#include "engine/platformer/BodyController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/platformer/PathMovement.h"

#include <algorithm>
#include <cmath>

namespace engine::platformer {

using phys2d::BoxCollider2D;
using phys2d::Collider2D;
using phys2d::Physics2D;
using phys2d::RaycastHit2D;

namespace {

// Rays reach this much past the step, so a surface the body rests on still reads as touched.
constexpr float kReachMargin = 1e-3f;
// A one-way hit counts from this close to the ray's start: the body's bottom at the frame's start.
constexpr float kOneWayTolerance = 1e-4f;
// The safe-position test shrinks the box by this much per side, so resting on a floor is free.
constexpr float kSafeInset = 1e-3f;

Vector2 Flat(const Vector3& v) {
    return Vector2(v.x, v.y);
}

// Fraction along an edge for ray number index: four rays give 0, 1/3, 2/3 and 1, so the outer two
// sit on the ends. A single ray goes to the middle, which also avoids a division by zero.
float Spread(int index, int count) {
    return count <= 1 ? 0.5f : float(index) / float(count - 1);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The engine's list.

BodyControllerSystem::BodyControllerSystem() : engine_(&Engine::Current()) {
    slotHandler_ = engine_->AddSlotHandler(FrameSlot::CharacterControllers, [this] { MoveAll(); });
}

BodyControllerSystem::~BodyControllerSystem() {
    // The handler captures this, so it has to go before the system does.
    engine_->RemoveSlotHandler(FrameSlot::CharacterControllers, slotHandler_);
}

// Keeps the list sorted by instance ID, so bodies move in an order that does not depend on when
// they were enabled. A controller already in the list is not added twice.
void BodyControllerSystem::Add(BodyController& controller) {
    auto at = std::lower_bound(controllers_.begin(), controllers_.end(), &controller,
                               [](const BodyController* a, const BodyController* b) {
                                   return a->GetInstanceID() < b->GetInstanceID();
                               });
    if (at == controllers_.end() || *at != &controller)
        controllers_.insert(at, &controller);
}

void BodyControllerSystem::Remove(BodyController& controller) {
    std::erase(controllers_, &controller);
}

// Shifts the bodies attached to this platform by the platform's own displacement, without casting
// any rays. Bodies that have platform collisions switched off stay where they are, even while
// still attached.
void BodyControllerSystem::CarryRiders(const PathMovement& platform, Vector3 delta) {
    for (BodyController* controller : controllers_) {
        if (controller->AttachedPathMovement.Get() != &platform || !controller->isActiveAndEnabled() ||
            !controller->MovingPlatformCollisionsOn())
            continue;
        Transform* body = controller->transform();
        body->SetPosition(body->position() + delta);
    }
}

void BodyControllerSystem::MoveAll() {
    if (controllers_.empty())
        return;
    const float dt = Time::deltaTime();
    // Works through a copy made of Refs, because a controller's move may enable, disable or
    // destroy others and so change controllers_. Each one is checked again just before its turn.
    walk_.clear();
    for (BodyController* controller : controllers_)
        walk_.emplace_back(controller);
    for (const Ref<BodyController>& ref : walk_) {
        BodyController* controller = ref.Get();
        if (!controller || !controller->isActiveAndEnabled())
            continue;
        // A standard exception from one controller is reported against it, and the remaining
        // controllers still move.
        try {
            controller->Move(dt);
        } catch (const std::exception& error) {
            EngineInternals::ReportCallbackException(*controller, "Move", &error);
        }
    }
    walk_.clear();
}

// ---------------------------------------------------------------------------------------------------
// Life.

void BodyController::Awake() {
    EnsureInitialized();
}

void BodyController::Start() {
    // Settings applied after Awake (code-built bodies) are what collisions-on restores.
    if (SavedPlatformMask.value == 0)
        SavedPlatformMask = PlatformMask;
}

// Runs once, from Awake or from the first Move, whichever comes first. It records the mask that
// CollisionsOn restores and the box size and offset that ResetColliderSize restores, so later
// changes to the box do not alter those originals.
void BodyController::EnsureInitialized() {
    if (initialized_)
        return;
    initialized_ = true;
    SavedPlatformMask = PlatformMask;
    if (BoxCollider2D* box = boxCollider()) {
        InitialColliderSize = box->size();
        InitialColliderOffset = box->offset();
    }
    SetRaysParameters();
}

void BodyController::OnEngineEnable() {
    Engine::Current().GetModule<BodyControllerSystem>().Add(*this);
}

void BodyController::OnEngineDisable() {
    // Unlike enabling, this accepts that the engine or the system may not be there, in which case
    // there is no list to leave.
    if (Engine* engine = Engine::TryCurrent())
        if (auto* system = engine->FindModule<BodyControllerSystem>())
            system->Remove(*this);
}

// Each value is read straight into its field and then checked against the range the movement code
// depends on. AscentMultiplier, for example, is a divisor in VerticalStep, and the ray counts must
// fit the fixed arrays of kMaxRays origins in Move. Two rays are the least that cover both ends of
// an edge.
void BodyController::Configure(CharacterSettings& settings) {
    BodyControllerParameters& p = Parameters;
    if (settings.Read("Gravity", p.Gravity))
        settings.Require("Gravity", p.Gravity < 0, "must be negative");
    if (settings.Read("AscentMultiplier", p.AscentMultiplier))
        settings.Require("AscentMultiplier", p.AscentMultiplier > 0, "must be positive");
    if (settings.Read("FallMultiplier", p.FallMultiplier))
        settings.Require("FallMultiplier", p.FallMultiplier >= 0, "must not be negative");
    if (settings.Read("MaxVelocity", p.MaxVelocity))
        settings.Require("MaxVelocity", p.MaxVelocity.x >= 0 && p.MaxVelocity.y >= 0, "must not be negative");
    settings.Read("SpeedAccelerationOnGround", p.SpeedAccelerationOnGround);
    settings.Read("SpeedDecelerationOnGround", p.SpeedDecelerationOnGround);
    settings.Read("SpeedAccelerationInAir", p.SpeedAccelerationInAir);
    settings.Read("SpeedDecelerationInAir", p.SpeedDecelerationInAir);
    settings.Read("DrawRaycastsGizmos", p.DrawRaycastsGizmos);
    if (settings.Read("NumberOfHorizontalRays", NumberOfHorizontalRays))
        settings.Require("NumberOfHorizontalRays",
                         NumberOfHorizontalRays >= 2 && NumberOfHorizontalRays <= kMaxRays,
                         "must be 2 to 32");
    if (settings.Read("NumberOfVerticalRays", NumberOfVerticalRays))
        settings.Require("NumberOfVerticalRays",
                         NumberOfVerticalRays >= 2 && NumberOfVerticalRays <= kMaxRays, "must be 2 to 32");
    if (settings.Read("RayOffset", RayOffset))
        settings.Require("RayOffset", RayOffset > 0 && RayOffset < 0.5f, "must lie in (0, 0.5)");
    if (settings.Read("SlowFallFactor", SlowFallFactor))
        settings.Require("SlowFallFactor", SlowFallFactor >= 0 && SlowFallFactor <= 1, "must lie in [0, 1]");
    settings.Read("PlatformMask", PlatformMask);
    settings.Read("MovingPlatformMask", MovingPlatformMask);
    settings.Read("OneWayPlatformMask", OneWayPlatformMask);
    settings.Read("MovingOneWayPlatformMask", MovingOneWayPlatformMask);
    settings.Read("MidHeightOneWayPlatformMask", MidHeightOneWayPlatformMask);
    settings.Read("StairsMask", StairsMask);
    // Without this, CollisionsOn would go back to the mask recorded at initialization instead of
    // the configured one.
    SavedPlatformMask = PlatformMask;
}

// ---------------------------------------------------------------------------------------------------
// Frame and bounds.

BoxCollider2D* BodyController::boxCollider() const {
    if (BoxCollider2D* box = box_.Get())
        return box;
    // Looks the box up again whenever the cached reference yields nothing, so a box added later is
    // found. The const_cast lets this const getter fill the cache.
    BoxCollider2D* box = GetComponent<BoxCollider2D>();
    const_cast<BodyController*>(this)->box_ = box;
    return box;
}

// Speed, bounds and rays all follow the body's own axes. A body turned by 180 degrees about z has
// Up (0, -1), so its negative vertical step moves it towards world +y.
Vector2 BodyController::Up() const {
    return Flat(transform()->up());
}

Vector2 BodyController::Right() const {
    return Flat(transform()->right());
}

// Turns the body-relative speed into world axes: rotated by 90 degrees, Right is (0, 1), so a
// speed of (3, 0) becomes (0, 3).
Vector2 BodyController::WorldSpeed() const {
    return Right() * speed_.x + Up() * speed_.y;
}

void BodyController::SetRaysParameters() {
    const Vector3 scale = transform()->lossyScale();
    if (BoxCollider2D* box = boxCollider()) {
        // The size loses the sign of the scale while the offset keeps it, so a mirrored body has
        // its box on the other side. Size 1 and offset 0.25 at scale -2 give width 2 and offset
        // -0.5.
        bounds_.width = std::fabs(box->size().x * scale.x);
        bounds_.height = std::fabs(box->size().y * scale.y);
        bounds_.offset = Vector2(box->offset().x * scale.x, box->offset().y * scale.y);
    } else {
        // With no box the body counts as a unit square, scaled by the transform and centred on it.
        bounds_.width = std::fabs(scale.x);
        bounds_.height = std::fabs(scale.y);
        bounds_.offset = Vector2();
    }
}

float BodyController::Width() const {
    return bounds_.width;
}
float BodyController::Height() const {
    return bounds_.height;
}
// Local size before scaling, unlike Width and Height, which return the scaled bounds.
Vector2 BodyController::ColliderSize() const {
    BoxCollider2D* box = boxCollider();
    return box ? box->size() : Vector2::one();
}
Vector2 BodyController::ColliderOffset() const {
    BoxCollider2D* box = boxCollider();
    return box ? box->offset() : Vector2();
}
// Combines the cached scaled offset with the current position and rotation. A move or turn
// therefore shows at once, but a resize or rescale shows only after SetRaysParameters. The edge
// and corner getters build on this point.
Vector2 BodyController::BoundsCenter() const {
    return Flat(transform()->position()) + Right() * bounds_.offset.x + Up() * bounds_.offset.y;
}
Vector2 BodyController::BoundsTop() const {
    return BoundsCenter() + Up() * (bounds_.height * 0.5f);
}
Vector2 BodyController::BoundsBottom() const {
    return BoundsCenter() - Up() * (bounds_.height * 0.5f);
}
Vector2 BodyController::BoundsLeft() const {
    return BoundsCenter() - Right() * (bounds_.width * 0.5f);
}
Vector2 BodyController::BoundsRight() const {
    return BoundsCenter() + Right() * (bounds_.width * 0.5f);
}
Vector2 BodyController::BoundsTopLeftCorner() const {
    return BoundsTop() - Right() * (bounds_.width * 0.5f);
}
Vector2 BodyController::BoundsTopRightCorner() const {
    return BoundsTop() + Right() * (bounds_.width * 0.5f);
}
Vector2 BodyController::BoundsBottomLeftCorner() const {
    return BoundsBottom() - Right() * (bounds_.width * 0.5f);
}
Vector2 BodyController::BoundsBottomRightCorner() const {
    return BoundsBottom() + Right() * (bounds_.width * 0.5f);
}

void BodyController::ResetColliderSize() {
    if (BoxCollider2D* box = boxCollider()) {
        box->SetSize(InitialColliderSize);
        box->SetOffset(InitialColliderOffset);
    }
    State.ColliderResized = false;
    // The cached bounds still describe the resized box until this runs.
    SetRaysParameters();
}

// ---------------------------------------------------------------------------------------------------
// Forces and switches.

void BodyController::SetForce(Vector2 force) {
    speed_ = force;
    ExternalForce = force;
}
void BodyController::SetHorizontalForce(float x) {
    speed_.x = x;
    ExternalForce.x = x;
}
void BodyController::SetVerticalForce(float y) {
    speed_.y = y;
    ExternalForce.y = y;
}
void BodyController::AddForce(Vector2 force) {
    speed_ += force;
    ExternalForce += force;
}
void BodyController::AddHorizontalForce(float x) {
    speed_.x += x;
    ExternalForce.x += x;
}
void BodyController::AddVerticalForce(float y) {
    speed_.y += y;
    ExternalForce.y += y;
}

void BodyController::CollisionsOff() {
    // Move takes its blocking layers from PlatformMask, so an empty mask lets the body pass
    // through everything, one-way platforms included. SavedPlatformMask is left alone for
    // CollisionsOn.
    PlatformMask = LayerMask();
}

void BodyController::CollisionsOn() {
    // The platform layers are added because Move can hit only layers that are in PlatformMask. The
    // result may thus be wider than the mask that was in force before CollisionsOff.
    PlatformMask = SavedPlatformMask | OneWayPlatformMask | MovingPlatformMask | MovingOneWayPlatformMask |
                   MidHeightOneWayPlatformMask;
}

void BodyController::CollisionsOffWithMovingPlatforms(float seconds) {
    // Stores an end time, so a second call replaces the first, even when it ends sooner.
    movingCollisionsOffUntil_ = Time::time() + seconds;
}

void BodyController::CollisionsOnWithMovingPlatforms() {
    // An end time of -1 has already passed for any time from 0 up, so the collisions are back at
    // once.
    movingCollisionsOffUntil_ = -1;
}

bool BodyController::MovingPlatformCollisionsOn() const {
    return Time::time() >= movingCollisionsOffUntil_;
}

// Lasts only until a later Move finds the body standing on a moving platform, which attaches it
// again.
void BodyController::DetachFromMovingPlatform() {
    AttachedPathMovement = nullptr;
    State.OnAMovingPlatform = false;
}

void BodyController::SetIgnoreCollider(Collider2D* collider) {
    IgnoredCollider = collider;
}

void BodyController::ClearIgnoreCollider() {
    IgnoredCollider = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Queries.

bool BodyController::IsOwnOrIgnored(const Collider2D& collider) const {
    const GameObject* self = gameObject();
    // Walks up from the collider's object, so colliders on the body's children count as its own
    // too.
    for (const GameObject* object = collider.gameObject(); object; object = object->parentObject())
        if (object == self)
            return true;
    // Comparing identity alone is not enough: the reference must also still yield a collider.
    return IgnoredCollider.Identity() == &collider && IgnoredCollider.Get();
}

// Casts all rays in one call and returns the closest hit that can stop the body, or an empty hit.
// Directions are unit vectors, and there may be at most kMaxRays origins because the counts array
// has that size. Ray r owns the 16 slots from r * 16 in the shared buffer, so ray 2 starts at slot
// 32.
RaycastHit2D BodyController::NearestBlocking(std::span<const Vector2> origins, Vector2 direction,
                                             float length, LayerMask mask, LayerMask oneWay,
                                             bool oneWayBlocks) {
    constexpr size_t kPerRay = 16;
    // The buffer grows when more rays are used and is never shrunk here, so repeated frames do not
    // allocate.
    if (rayHits_.size() < origins.size() * kPerRay)
        rayHits_.resize(origins.size() * kPerRay);
    std::array<int, kMaxRays> counts{};
    const std::span<int> rayCounts(counts.data(), origins.size());
    Physics2D::RaycastParallel(origins, direction, length, mask,
                               std::span<RaycastHit2D>(rayHits_.data(), origins.size() * kPerRay), rayCounts);
    RaycastHit2D nearest;
    for (size_t ray = 0; ray < origins.size(); ++ray) {
        if (Parameters.DrawRaycastsGizmos)
            Physics2D::DebugRay(origins[ray], direction * length, Color::red());
        // The first hit along the ray that blocks the body.
        for (int i = 0; i < rayCounts[ray]; ++i) {
            const RaycastHit2D& hit = rayHits_[ray * kPerRay + size_t(i)];
            Collider2D& collider = *hit.collider;
            if (collider.isTrigger() || IsOwnOrIgnored(collider))
                continue;
            // A one-way surface stops the body only when it lies at or below the bottom edge. Rays
            // start RayOffset inside the box, so with RayOffset 0.05 a hit at 0.03 is 0.02 above
            // the bottom and is passed through, while a hit at 0.05 is the surface being stood on.
            if (oneWay.Contains(collider.gameObject()->layer()) &&
                (!oneWayBlocks || hit.distance < RayOffset - kOneWayTolerance))
                continue;
            if (!nearest || hit.distance < nearest.distance)
                nearest = hit;
            // Later hits on the same ray lie farther away, so only the first blocking one can
            // matter.
            break;
        }
    }
    return nearest;
}

RaycastHit2D BodyController::DebugRayCast(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                                          Color color) {
    // A zero direction or an infinite distance has no line to draw; the query below runs either
    // way.
    if (Parameters.DrawRaycastsGizmos && direction.sqrMagnitude() > 0 && std::isfinite(distance))
        Physics2D::DebugRay(origin, direction.normalized() * distance, color);
    return Physics2D::Raycast(origin, direction, distance, mask);
}

RaycastHit2D BodyController::DebugBoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                          float distance, LayerMask mask, Color color) {
    if (Parameters.DrawRaycastsGizmos) {
        Physics2D::DebugBox(origin, size, angle, color);
        if (direction.sqrMagnitude() > 0 && std::isfinite(distance))
            Physics2D::DebugBox(origin + direction.normalized() * distance, size, angle, color);
    }
    return Physics2D::BoxCast(origin, size, angle, direction, distance, mask);
}

// Tests the box as it would lie with the transform at this position, using the current rotation
// and cached bounds. Both callers therefore refresh the bounds first.
bool BodyController::IsFreeAt(Vector2 position) {
    const Vector2 center = position + Right() * bounds_.offset.x + Up() * bounds_.offset.y;
    // The inset is taken from both sides, so a box 1 wide is tested at 0.998. The max stops a very
    // thin box from getting a negative size.
    const Vector2 size(std::max(bounds_.width - 2 * kSafeInset, 0.0f),
                       std::max(bounds_.height - 2 * kSafeInset, 0.0f));
    const float angle = transform()->eulerAngles().z;
    // While collisions are off PlatformMask is empty and every place would look free, so the saved
    // mask is used instead.
    LayerMask solid = PlatformMask.value != 0 ? PlatformMask : SavedPlatformMask;
    // One-way platforms may be overlapped from below, so they do not make a place unsafe.
    solid = solid & ~(OneWayPlatformMask | MovingOneWayPlatformMask | MidHeightOneWayPlatformMask);
    const int count = Physics2D::OverlapBox(center, size, angle, solid, std::span<Collider2D*>(overlaps_));
    for (int i = 0; i < count; ++i) {
        Collider2D& collider = *overlaps_[size_t(i)];
        if (!collider.isTrigger() && !IsOwnOrIgnored(collider))
            return false;
    }
    return true;
}

// Searches outwards in rings 0.1 apart, up to a distance of 2, with eight directions per ring. The
// first free place wins, so the result is nearest only to within a ring, and up is preferred over
// the other directions. If all 160 candidates are taken, the original position comes back, which
// looks the same as success.
Vector2 BodyController::GetClosestSafePosition(Vector2 position) {
    SetRaysParameters();
    if (IsFreeAt(position))
        return position;
    const Vector2 up = Up();
    const Vector2 right = Right();
    // Scales the diagonals to unit length (0.7071 per axis), so all eight candidates of a ring are
    // equally far away.
    const float diagonal = std::sqrt(0.5f);
    const Vector2 directions[] = {up,
                                  -up,
                                  right,
                                  -right,
                                  (up + right) * diagonal,
                                  (up - right) * diagonal,
                                  (right - up) * diagonal,
                                  (-up - right) * diagonal};
    for (int ring = 1; ring <= 20; ++ring) {
        const float radius = float(ring) * 0.1f;
        for (const Vector2& direction : directions) {
            const Vector2 candidate = position + direction * radius;
            if (IsFreeAt(candidate))
                return candidate;
        }
    }
    return position;
}

void BodyController::SetTransformPosition(Vector2 position) {
    const Vector3 current = transform()->position();
    // Keeps the depth, since the movement here is purely two-dimensional.
    transform()->SetPosition(Vector3(position.x, position.y, current.z));
}

// Returns false and leaves the body in place only when the check is asked for and fails. Without
// the check the body is placed even inside a solid.
bool BodyController::MovePosition(Vector2 position, bool checkIfSafe) {
    if (checkIfSafe) {
        SetRaysParameters();
        if (!IsFreeAt(position))
            return false;
    }
    SetTransformPosition(position);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// The move.

float BodyController::VerticalStep(float dt) {
    const double t = dt;
    double v = speed_.y;
    double dy = 0;
    if (!gravityActive_) {
        dy = v * t;
    } else {
        const double g = Parameters.Gravity;
        // The multipliers work in opposite ways: a larger AscentMultiplier weakens gravity on the
        // way up, while a larger FallMultiplier strengthens it on the way down.
        const double rise = Parameters.AscentMultiplier > 0 ? g / Parameters.AscentMultiplier : g;
        const double fall = g * Parameters.FallMultiplier;
        const double f = SlowFallFactor;
        if (f > 0 && f < 1 && v < 0) {
            // Exact relaxation towards the terminal speed; the factor is per 1/60 s.
            const double k = 60.0 * std::log(1.0 / f);
            const double terminal = fall / k;
            const double decay = std::exp(-k * t);
            dy = terminal * t + (v - terminal) * (1.0 - decay) / k;
            v = terminal + (v - terminal) * decay;
        } else if (v > 0 && rise < 0 && v / -rise < t) {
            // The apex falls within the step: rise, then fall for the rest of it.
            const double apex = v / -rise;
            const double rest = t - apex;
            dy = v * apex + 0.5 * rise * apex * apex + 0.5 * fall * rest * rest;
            v = fall * rest;
        } else {
            const double a = v > 0 ? rise : fall;
            dy = v * t + 0.5 * a * t * t;
            v += a * t;
        }
    }
    speed_.y = float(v);
    return float(dy);
}

void BodyController::Move(float dt) {
    // Also turns away NaN. A paused frame keeps the state of the last real move, and the divisions
    // by dt at the end stay valid.
    if (!(dt > 0))
        return;
    EnsureInitialized();
    DeltaTime = dt;
    // The old contact flags must be copied before Reset, or JustGotGrounded could not tell a
    // landing from standing still.
    State.WasGroundedLastFrame = State.IsCollidingBelow;
    State.WasTouchingTheCeilingLastFrame = State.IsCollidingAbove;
    State.Reset();

    Transform* self = transform();
    const bool movingOn = MovingPlatformCollisionsOn();
    // The platform's motion is applied first, so the rays below start from the carried position.
    if (PathMovement* path = AttachedPathMovement.Get(); path && movingOn && path->isActiveAndEnabled())
        self->SetPosition(self->position() + path->CurrentSpeed * dt);

    SetRaysParameters();
    float dy = VerticalStep(dt);
    float dx = speed_.x * dt;
    const Vector2 maxVelocity = Parameters.MaxVelocity;
    // When a limit applies, the distance is worked out again from the clamped speed; otherwise the
    // step would still cover the unclamped distance.
    if (std::fabs(speed_.x) > maxVelocity.x) {
        speed_.x = std::clamp(speed_.x, -maxVelocity.x, maxVelocity.x);
        dx = speed_.x * dt;
    }
    if (std::fabs(speed_.y) > maxVelocity.y) {
        speed_.y = std::clamp(speed_.y, -maxVelocity.y, maxVelocity.y);
        dy = speed_.y * dt;
    }

    LayerMask blocking = PlatformMask;
    // While platform collisions are off, the moving layers leave the mask, so the body falls
    // through them and is detached further down.
    if (!movingOn)
        blocking = blocking & ~(MovingPlatformMask | MovingOneWayPlatformMask);
    const LayerMask oneWay = OneWayPlatformMask | MovingOneWayPlatformMask | MidHeightOneWayPlatformMask;
    const LayerMask solid = blocking & ~oneWay;

    const Vector2 up = Up();
    const Vector2 right = Right();
    const Vector2 center = Flat(self->position()) + right * bounds_.offset.x + up * bounds_.offset.y;
    const float halfWidth = bounds_.width * 0.5f;
    const float halfHeight = bounds_.height * 0.5f;
    const float skin = RayOffset;

    // Horizontal rays, on the side of the step (or of the last step when there is none).
    if (dx != 0)
        lastDirectionX_ = dx > 0 ? 1.0f : -1.0f;
    {
        const float side = lastDirectionX_;
        const Vector2 direction = right * side;
        // Rays start RayOffset inside the edge, so a surface the body already touches lies ahead
        // of the origin. That inset is added to the ray length here and subtracted from the hit
        // distance below.
        const Vector2 base = center + right * (side * (halfWidth - skin));
        // Shortened by RayOffset at both ends, so the outer rays do not graze the floor or ceiling
        // and take it for a wall.
        const float span = std::max(bounds_.height - 2 * skin, 0.0f);
        const float length = skin + std::fabs(dx) + kReachMargin;
        const int rays = std::clamp(NumberOfHorizontalRays, 1, kMaxRays);
        std::array<Vector2, kMaxRays> origins;
        for (int i = 0; i < rays; ++i)
            origins[size_t(i)] = base + up * (-span * 0.5f + span * Spread(i, rays));
        const RaycastHit2D nearest = NearestBlocking(std::span<const Vector2>(origins.data(), size_t(rays)),
                                                     direction, length, solid, oneWay, false);
        if (nearest) {
            // With RayOffset 0.05, a step of 0.2 and a hit at 0.15, the body may move 0.1. A hit
            // nearer than RayOffset gives a negative value, which pushes the body back out of the
            // wall.
            const float allowed = std::min(std::fabs(dx), nearest.distance - skin);
            if (side > 0)
                State.IsCollidingRight = true;
            else
                State.IsCollidingLeft = true;
            CurrentWallCollider = nearest.collider;
            if (dx * side >= 0)
                dx = side * allowed;
            // Only speed into the wall is removed.
            if (speed_.x * side > 0)
                speed_.x = 0;
        } else {
            CurrentWallCollider = nullptr;
        }
    }

    // Vertical rays, below for a fall or a rest, above for a rise, shifted by the clipped dx.
    {
        // A dy of 0 counts as down, so a resting body keeps finding its floor.
        const bool down = dy <= 0;
        const float side = down ? -1.0f : 1.0f;
        const Vector2 direction = up * side;
        // The clipped dx is included, so the floor or ceiling is looked for where the body will be
        // after the sideways move, not where it was.
        const Vector2 base = center + up * (side * (halfHeight - skin)) + right * dx;
        const float span = std::max(bounds_.width - 2 * skin, 0.0f);
        const float length = skin + std::fabs(dy) + kReachMargin;
        const int rays = std::clamp(NumberOfVerticalRays, 1, kMaxRays);
        // One-way layers are in the mask only on the way down, so a jump passes up through them.
        const LayerMask mask = down ? blocking : solid;
        std::array<Vector2, kMaxRays> origins;
        for (int i = 0; i < rays; ++i)
            origins[size_t(i)] = base + right * (-span * 0.5f + span * Spread(i, rays));
        const RaycastHit2D nearest = NearestBlocking(std::span<const Vector2>(origins.data(), size_t(rays)),
                                                     direction, length, mask, oneWay, down);
        // Cleared on every move, so a rising body stands on nothing even in the frame it leaves
        // the floor.
        StandingOn = nullptr;
        if (nearest) {
            // A floor hit at 0.03 with RayOffset 0.05 gives -0.02, and as side is -1 the body is
            // lifted by 0.02 until it rests on the surface.
            const float allowed = std::min(std::fabs(dy), nearest.distance - skin);
            dy = side * allowed;
            if (down) {
                State.IsCollidingBelow = true;
                StandingOn = nearest.collider;
            } else {
                State.IsCollidingAbove = true;
            }
            if (speed_.y * side > 0)
                speed_.y = 0;
        }
    }

    const Vector2 step = right * dx + up * dy;
    if (step.x != 0 || step.y != 0)
        self->SetPosition(self->position() + Vector3(step.x, step.y, 0));

    State.JustGotGrounded = State.IsCollidingBelow && !State.WasGroundedLastFrame;
    PathMovement* riding = nullptr;
    // The layer is checked first, so a floor outside the moving layers never attaches the body,
    // even if it has a PathMovement. The component may sit on a parent of the collider's object.
    if (Collider2D* floor = StandingOn.Get())
        if ((MovingPlatformMask | MovingOneWayPlatformMask).Contains(floor->gameObject()->layer()))
            riding = floor->GetComponentInParent<PathMovement>();
    // Attachment is decided afresh from this frame's floor, so jumping or walking off a platform
    // ends the ride. Identity is tested as well as the flag, so a stored reference that no longer
    // yields a platform is cleared too.
    if (riding) {
        if (AttachedPathMovement.Get() != riding)
            AttachedPathMovement = riding;
        State.OnAMovingPlatform = true;
    } else if (AttachedPathMovement.Identity() != nullptr || State.OnAMovingPlatform) {
        DetachFromMovingPlatform();
    }
    // The speed really achieved after clipping, in body axes: a dx of 0.1 in a step of 0.02 gives
    // 5. Platform carry is not part of it.
    ForcesApplied = Vector2(dx / dt, dy / dt);
    // Forces set from here until the next Move gather for that frame.
    ExternalForce = Vector2();
}

} // namespace engine::platformer
