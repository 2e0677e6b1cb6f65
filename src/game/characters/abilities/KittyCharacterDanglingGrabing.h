#pragma once
// While the cat dangles from butter it holds a character below it: a short circle cast under its
// bounds finds one, which is frozen and carried at a fixed offset, and the cat's collider grows down
// to cover it. A release settles the held body where it is free and pauses grabbing a while.

#include "engine/math/Vector3.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platformer/CharacterAbility.h"

#include <array>

class PlayerZuri;

class KittyCharacterDanglingGrabing : public engine::platformer::CharacterAbility {
public:
    float grabMinDistance = 0.5f;
    static constexpr float kGrabCD = 0.4f;

    void Initialization() override;
    void ProcessAbility() override;
    void ResetAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    void Grab(engine::platformer::Character* grabable, float dist);
    void ReleaseGrab();
    bool HaveGrabbed() const { return static_cast<bool>(grabbingObject_); }
    engine::platformer::Character* grabbingObject() const { return grabbingObject_.Get(); }

private:
    engine::Ref<PlayerZuri> cat_;
    engine::Ref<engine::platformer::Character> grabbingObject_;
    engine::Vector3 grabRelativePos_;
    float grabCDTimer_ = 0;
    std::array<engine::phys2d::RaycastHit2D, 3> hits_{};
};
