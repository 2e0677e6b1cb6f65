#pragma once
// The framework's ray-cast kinematic body controller. It keeps the character's speed in the
// character's own frame (the transform's right and up) and moves the body once per frame in the
// engine's character-controllers slot, after every Update and before the tween pass: gravity is
// integrated exactly for constant acceleration, then rays clip the step against walls, floors and
// ceilings. Every query writes into buffers the controller owns, so a steady move allocates nothing.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/Physics2D.h"

#include <array>
#include <span>
#include <vector>

namespace engine::phys2d {
class BoxCollider2D;
class Collider2D;
} // namespace engine::phys2d

namespace engine::platformer {

class CharacterSettings;
class PathMovement;

struct BodyControllerParameters {
    // Negative: units per second squared along the character's down.
    float Gravity = -30;
    // Rising gravity is Gravity ÷ AscentMultiplier, falling gravity Gravity × FallMultiplier.
    float AscentMultiplier = 1;
    float FallMultiplier = 1;
    Vector2 MaxVelocity{100, 100};
    // Rates per second for the horizontal movement's approach to its target speed.
    float SpeedAccelerationOnGround = 20;
    float SpeedDecelerationOnGround = 20;
    float SpeedAccelerationInAir = 5;
    float SpeedDecelerationInAir = 5;
    bool DrawRaycastsGizmos = false;
};

struct BodyControllerState {
    bool IsCollidingLeft = false;
    bool IsCollidingRight = false;
    bool IsCollidingAbove = false;
    bool IsCollidingBelow = false;
    bool JustGotGrounded = false;
    bool WasGroundedLastFrame = false;
    bool WasTouchingTheCeilingLastFrame = false;
    bool OnAMovingPlatform = false;
    bool ColliderResized = false;
    bool TouchingLevelBounds = false;

    bool IsGrounded() const { return IsCollidingBelow; }
    bool IsCollidingWithAnything() const {
        return IsCollidingLeft || IsCollidingRight || IsCollidingAbove || IsCollidingBelow;
    }
    void Reset() {
        IsCollidingLeft = IsCollidingRight = IsCollidingAbove = IsCollidingBelow = false;
        JustGotGrounded = false;
    }
};

class BodyController : public Behaviour {
public:
    static constexpr int kMaxRays = 32;

    BodyControllerParameters Parameters;
    BodyControllerState State;

    // What the last move stood on, and the wall its horizontal rays last met.
    Ref<phys2d::Collider2D> StandingOn;
    Ref<phys2d::Collider2D> CurrentWallCollider;

    int NumberOfHorizontalRays = 8;
    int NumberOfVerticalRays = 8;
    // The skin: rays start this far inside the box and bodies rest this far from what they touch.
    float RayOffset = 0.05f;

    LayerMask PlatformMask;
    LayerMask MovingPlatformMask;
    LayerMask OneWayPlatformMask;
    LayerMask MovingOneWayPlatformMask;
    LayerMask MidHeightOneWayPlatformMask;
    // Data only: no move reads it.
    LayerMask StairsMask;
    // PlatformMask as it was at initialisation; collisions-on starts from it.
    LayerMask SavedPlatformMask;

    // 0 is off; in (0, 1) a falling body's speed relaxes towards a terminal speed (a factor per 1/60 s).
    float SlowFallFactor = 0;
    // The force set or added since the last move; zeroed by it.
    Vector2 ExternalForce;
    // The time of the last move.
    float DeltaTime = 0;
    // The last move's local displacement ÷ its time.
    Vector2 ForcesApplied;

    Vector2 InitialColliderSize;
    Vector2 InitialColliderOffset;
    Ref<phys2d::Collider2D> IgnoredCollider;
    Ref<PathMovement> AttachedPathMovement;

    // The speed ("force") in the character's frame, and turned to world space.
    Vector2 Speed() const { return speed_; }
    Vector2 WorldSpeed() const;

    void Awake() override;
    void Start() override;
    // Reads Parameters, rays, skin, masks (by layer name) and the slow-fall factor; refuses values out
    // of range (Gravity ≥ 0, a negative MaxVelocity, fewer than 2 rays, RayOffset outside (0, 0.5),
    // SlowFallFactor outside [0, 1]).
    virtual void Configure(CharacterSettings& settings);

    // One step of dt seconds; the engine calls it once per frame for every enabled controller.
    void Move(float dt);

    void SetForce(Vector2 force);
    void SetHorizontalForce(float x);
    void SetVerticalForce(float y);
    void AddForce(Vector2 force);
    void AddHorizontalForce(float x);
    void AddVerticalForce(float y);

    bool GravityActive() const { return gravityActive_; }
    void GravityActive(bool state) { gravityActive_ = state; }

    // Off empties PlatformMask; on restores the saved mask with every one-way and moving layer added.
    void CollisionsOff();
    void CollisionsOn();
    void CollisionsOffWithMovingPlatforms(float seconds);
    void CollisionsOnWithMovingPlatforms();
    bool MovingPlatformCollisionsOn() const;
    void DetachFromMovingPlatform();

    void SetIgnoreCollider(phys2d::Collider2D* collider);
    void ClearIgnoreCollider();

    // Back to the initial collider size and offset.
    void ResetColliderSize();
    // Reads the collider's size and offset again for the rays.
    void SetRaysParameters();

    void SetTransformPosition(Vector2 position);
    // `position` when the body's box there overlaps nothing solid, else the first free candidate on
    // rings of 0.1 to 2.0 around it (up, down, right, left, then the diagonals, in the body's frame),
    // else `position`.
    Vector2 GetClosestSafePosition(Vector2 position);
    // Without the check it always moves; with it, only onto free space. Answers whether it moved.
    bool MovePosition(Vector2 position, bool checkIfSafe = false);
    // Whether the body's box at that position overlaps nothing solid.
    bool IsFreeAt(Vector2 position);

    phys2d::BoxCollider2D* boxCollider() const;
    // In world units, along the body's frame.
    float Width() const;
    float Height() const;
    Vector2 ColliderSize() const;
    Vector2 ColliderOffset() const;
    Vector2 BoundsCenter() const;
    Vector2 BoundsTop() const;
    Vector2 BoundsBottom() const;
    Vector2 BoundsLeft() const;
    Vector2 BoundsRight() const;
    Vector2 BoundsTopLeftCorner() const;
    Vector2 BoundsTopRightCorner() const;
    Vector2 BoundsBottomLeftCorner() const;
    Vector2 BoundsBottomRightCorner() const;

    // The plain queries, drawn through the physics debug lines when DrawRaycastsGizmos is set (the
    // move's own rays too).
    phys2d::RaycastHit2D DebugRayCast(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                                      Color color = Color::red());
    phys2d::RaycastHit2D DebugBoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                      float distance, LayerMask mask, Color color = Color::red());

    // The up and right of the body's frame (the transform's), in world space.
    Vector2 Up() const;
    Vector2 Right() const;

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;

private:
    struct Bounds2 {
        float width = 1;
        float height = 1;
        Vector2 offset;
    };
    void EnsureInitialized();
    // The nearest hit that blocks this ray, or an empty hit.
    // The nearest of the parallel rays' first blocking hits.
    phys2d::RaycastHit2D NearestBlocking(std::span<const Vector2> origins, Vector2 direction, float length,
                                         LayerMask mask, LayerMask oneWay, bool oneWayBlocks);
    bool IsOwnOrIgnored(const phys2d::Collider2D& collider) const;
    float VerticalStep(float dt);

    Vector2 speed_;
    bool gravityActive_ = true;
    bool initialized_ = false;
    float lastDirectionX_ = 1;
    float movingCollisionsOffUntil_ = -1;
    Bounds2 bounds_;
    Ref<phys2d::BoxCollider2D> box_;
    // Room for every ray of one side's hits, grown once.
    std::vector<phys2d::RaycastHit2D> rayHits_;
    std::array<phys2d::Collider2D*, 16> overlaps_{};
};

// The engine's list of body controllers, moved in creation order in the character-controllers slot.
class BodyControllerSystem final : public EngineModule {
public:
    BodyControllerSystem();
    ~BodyControllerSystem() override;

    void Add(BodyController& controller);
    void Remove(BodyController& controller);
    void MoveAll();
    // Moves every body riding `platform` (attached, moving collisions on) by `delta` at once: a
    // platform that jumps the rest of its way carries its riders along.
    void CarryRiders(const PathMovement& platform, Vector3 delta);
    size_t size() const { return controllers_.size(); }

private:
    Engine* engine_;
    int slotHandler_ = 0;
    std::vector<BodyController*> controllers_;
    std::vector<Ref<BodyController>> walk_;
};

} // namespace engine::platformer
