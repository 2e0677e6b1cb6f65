#pragma once
// A scenery prop that falls over when a player brushes past it (on leaving) or leans on it for a
// moment, and stands up again at every respawn.

#include "engine/events/EventListener.h"
#include "engine/physics2d/ContactListener2D.h"
#include "tween/TweenID.h"

#include <memory>

namespace engine::audio {
class AudioClip;
}
namespace engine::phys2d {
class Collider2D;
}

class KnockDownableObject : public engine::EventListener, public engine::phys2d::ContactListener2D {
public:
    engine::Ref<engine::phys2d::Collider2D> thisCollider;
    engine::Ref<engine::Transform> visualTF;
    std::shared_ptr<engine::audio::AudioClip> knockDownSfx;
    float knockDownTime = 0.35f;
    float playerStayTime = 0;
    TweenID zPosTween;
    TweenID yPosTween;
    TweenID spinXTween;
    float zOffset = 4;
    float yOffset = -25;
    float spinX = 4;
    float tweenTime = 1;

    void OnTriggerStay2D(engine::phys2d::Collider2D& other) override;
    void OnTriggerExit2D(engine::phys2d::Collider2D& other) override;
    virtual void BeingKnockDown();
    void OnRespawnPlayer();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    bool Hears(const engine::phys2d::Collider2D& other) const;
};

// Marks a prop for the level bake; it does nothing itself.
class BakeKnockDownableObject : public engine::Behaviour {};
