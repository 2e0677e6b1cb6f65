#pragma once
// The squash ball: flies in straight lines at `moveSpeed`, bounces off the court's walls and ceiling
// and scores on the toast. Each frame while moving, with the radius half its x scale:
//   1. while `checkPlayer`, a circle cast along the way against the player layer; a toast there
//      turns the ball's vertical direction, places it `hitDistance` from the contact along the new
//      way (stopping at the first platform on that way, so it never lands in or beyond a wall),
//      shakes, scores one, speeds up by `moveSpeedIncrease` and ends the frame (a cat there is passed);
//   2. a circle cast against the platforms: a contact facing the motion reflects the ball and holds it
//      at the contact this frame; a contact whose normal reads as up is the floor, which ends the
//      round. A contact the ball moves away from (it rests against the wall it just left) is passed.
// The toast's return to the cat's back lets the next contact count.

#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/Physics2D.h"

#include <array>

class MiniGameScoreManager;

class MgSquashBall : public engine::EventListener {
public:
    static constexpr float kDefaultSpeed = 5;

    engine::Ref<MiniGameScoreManager> scoreManager;
    float hitDistance = 2;
    float moveSpeed = kDefaultSpeed;
    float moveSpeedIncrease = 0.2f;
    engine::Vector3 moveDirection{0.70710678f, -0.70710678f, 0};
    bool isMoving = false;
    bool checkPlayer = true;

    void UnFreeze() { isMoving = true; }
    float Radius() const;

    void Start() override;
    void Update() override;

    void OnPlayerAssemble();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    // Step 1; true when the toast was hit.
    bool HitToast(engine::Vector2 at, engine::Vector2 way, float radius, float step);
    // The first platform contact along the way that faces it; none when there is none.
    const engine::phys2d::RaycastHit2D* FirstPlatform(engine::Vector2 from, engine::Vector2 way, float radius,
                                                      float distance);

    std::array<engine::phys2d::RaycastHit2D, 8> hits_{};
};
