#pragma once
// The game's body controller: the framework's movement unchanged, plus the shape queries of the body
// that abilities, state records and gadgets ask for (box overlaps at any position, casts along a
// displacement, jelly-block and gravity-zone tests), a switch that lets the body pass through jelly
// blocks and a forced detach from moving platforms. Every query writes into the two buffers of ten
// that the controller owns, so a query allocates nothing; the next query overwrites them.

#include "engine/physics2d/Physics2D.h"
#include "engine/platformer/BodyController.h"

#include <array>
#include <span>

namespace engine::platformer {
class GravityZone;
}

class ZuriBodyController : public engine::platformer::BodyController {
public:
    static constexpr int kBufferSize = 10;
    // Below this product of lengths the body's up counts as world up.
    static constexpr float kAngleEpsilon = 1e-15f;
    // A displacement this short or shorter has no direction.
    static constexpr float kDirectionEpsilon = 1e-5f;

    std::array<engine::phys2d::RaycastHit2D, kBufferSize> boxCastHits{};
    std::array<engine::phys2d::Collider2D*, kBufferSize> collider2Ds{};

    // The platform mask, or while it is empty (collisions off) the mask cached at initialisation.
    engine::LayerMask PlatformMaskSave() const;

    // Box of the body's bounds at orgPos on the mask; true when anything overlaps. `results` views
    // the shared buffer.
    bool Overlap(engine::Vector3 orgPos, engine::LayerMask mask, int& hitCount,
                 std::span<engine::phys2d::Collider2D*>& results);
    bool SmallerBoundOverlap(engine::Vector3 orgPos, engine::LayerMask mask, int& hitCount,
                             std::span<engine::phys2d::Collider2D*>& results, float scale);
    bool CheckInJellyBlock(engine::Vector3 orgPos);
    // The first overlapping test-block collider, in result order, that carries a gravity zone.
    virtual bool CheckInGravityZone(engine::Vector3 orgPos, engine::platformer::GravityZone*& zone);

    // Overlap at the transform's position on the moving-platform mask (crush recovery). Every
    // character's controller answers it, so a recovery never needs the toast's controller.
    bool OverlapMovingPlatforms(int& hitCount, std::span<engine::phys2d::Collider2D*>& results);

    void SetJellyBlockPassEnabled(bool enabled);
    void ForceDetachFromMovingPlatform();

    virtual void OnContactEnter(engine::phys2d::Collider2D& /*other*/) {}
    virtual void OnContactStay(engine::phys2d::Collider2D& /*other*/) {}
    virtual void OnContactExit(engine::phys2d::Collider2D& /*other*/) {}

    // The unsigned angle in degrees between the body's up and world up.
    float BoxAngle() const;
    engine::Vector2 BoundsSize() const;

    struct Cast {
        engine::Vector2 direction;
        float distance = 0;
    };
    // Length over all three components; no direction at or below kDirectionEpsilon.
    static Cast CastBetween(engine::Vector3 orgPos, engine::Vector3 newPos);

protected:
    int OverlapInto(engine::Vector2 center, engine::Vector2 size, engine::LayerMask mask);
    int BoxCastInto(engine::Vector3 orgPos, engine::Vector3 newPos, engine::Vector2 size,
                    engine::LayerMask mask);
    int RayCastInto(engine::Vector3 orgPos, engine::Vector3 newPos, engine::LayerMask mask);
};
