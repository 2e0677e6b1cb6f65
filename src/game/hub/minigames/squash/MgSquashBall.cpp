/*
 * Moves the squash ball by circle casts rather than by simulated forces. Update checks the toast
 * first and the platforms second, so a toast within reach in the same step wins over the floor.
 * HitToast and the wall branch both rewrite moveDirection and place the ball themselves, while
 * checkPlayer keeps one touch of the toast from scoring again until PlayerAssemble arrives. The
 * flow has to set isMoving before anything happens.
 */
#include "game/hub/minigames/squash/MgSquashBall.h"

#include "Drumel.Common/Direction.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/hub/minigames/frame/MiniGameScoreManager.h"

namespace {

engine::Vector2 Flat(engine::Vector3 v) {
    return {v.x, v.y};
}

} // namespace

// The table is static, so it is built on the first call and shared by every ball.
const engine::ListenerTable& MgSquashBall::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&MgSquashBall::OnPlayerAssemble>("OnPlayerAssemble", {GameEvent::PlayerAssemble}),
    };
    return table;
}

// Reads the local x scale alone, so the ball must be scaled evenly and its parent's scale has no
// part in it. A scale of 1 gives 0.5.
float MgSquashBall::Radius() const {
    return 0.5f * transform()->localScale().x;
}

// Overwrites any direction set before Start.
void MgSquashBall::Start() {
    moveDirection = engine::Vector3(1, -1, 0).normalized();
}

void MgSquashBall::OnPlayerAssemble() {
    checkPlayer = true;
}

// The result points into hits_, so it holds only until the next call overwrites the array. The way
// must have length 1 for distance to be in world units.
const engine::phys2d::RaycastHit2D* MgSquashBall::FirstPlatform(engine::Vector2 from, engine::Vector2 way,
                                                                float radius, float distance) {
    const int count = engine::phys2d::Physics2D::CircleCast(
        from, radius, way, distance, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Platforms), hits_);
    for (int i = 0; i < count; ++i)
        // A contact the ball moves away from is the wall it rests against after a bounce.
        if (engine::Vector2::Dot(hits_[static_cast<size_t>(i)].normal, way) < 0)
            return &hits_[static_cast<size_t>(i)];
    return nullptr;
}

bool MgSquashBall::HitToast(engine::Vector2 at, engine::Vector2 way, float radius, float step) {
    const engine::phys2d::RaycastHit2D hit = engine::phys2d::Physics2D::CircleCast(
        at, radius, way, step, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Player));
    if (!hit || !hit.collider->GetComponentInParent<PlayerToast>())
        return false;
    checkPlayer = false;
    // Only y turns: a way of (0.71, -0.71) becomes (0.71, 0.71), and with hitDistance 2 the target
    // lies about (1.41, 1.41) from the contact.
    moveDirection.y = -moveDirection.y;
    const engine::Vector2 newWay = Flat(moveDirection);
    engine::Vector2 target = hit.point + newWay * hitDistance;
    // The placement goes from where the ball touched the toast; a wall on that way stops it.
    const engine::Vector2 from = hit.centroid;
    const engine::Vector2 move = target - from;
    const float length = move.magnitude();
    // A target on top of the start has no direction, and dividing by its length would spoil the
    // cast.
    if (length > 1e-5f)
        if (const engine::phys2d::RaycastHit2D* wall = FirstPlatform(from, move / length, radius, length))
            target = wall->centroid;
    transform()->SetPosition({target.x, target.y, 0});
    ScreenShake::MediumShake();
    if (MiniGameScoreManager* scores = scoreManager.Get())
        scores->AddScore(1);
    moveSpeed += moveSpeedIncrease;
    return true;
}

void MgSquashBall::Update() {
    if (!isMoving)
        return;
    const float radius = Radius();
    const float step = moveSpeed * engine::Time::deltaTime();
    const engine::Vector2 at = Flat(transform()->position());
    const engine::Vector2 way = Flat(moveDirection);
    if (checkPlayer && HitToast(at, way, radius, step))
        return;
    // Nothing but a facing platform stops the ball here; without one it takes the whole step.
    const engine::phys2d::RaycastHit2D* wall = FirstPlatform(at, way, radius, step);
    if (!wall) {
        const engine::Vector2 to = at + way * step;
        transform()->SetPosition({to.x, to.y, transform()->position().z});
        return;
    }
    const engine::Vector2 normal = wall->normal;
    // Mirrors the way about the surface: (0.71, -0.71) against a wall with normal (-1, 0) has a
    // dot of -0.71 and becomes (-0.71, -0.71).
    const engine::Vector2 reflected = way - normal * (2 * engine::Vector2::Dot(way, normal));
    moveDirection = {reflected.x, reflected.y, moveDirection.z};
    if (DirectionExtention::GetDirection(normal) == Direction::UP) {
        ScreenShake::MediumShake();
        isMoving = false;
        GameUtil::Dispatch(this, GameEvent::MiniGameGameOver);
        return;
    }
    // The centre rests one radius off the surface, and what was left of the step is dropped.
    const engine::Vector2 rest = wall->point + normal * radius;
    transform()->SetPosition({rest.x, rest.y, 0});
}
