#pragma once
// A key orb: a small collectable of a key tag that only the cat picks up. Each pick-up shrinks the
// orb for 0.5 s and then announces its tag; the tag's host orb counts the announcements down from
// the number of orbs of its tag and sets its targets on at the last one.

#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "engine/physics2d/ContactListener2D.h"
#include "tween/TweenID.h"

#include <string>

namespace engine {
class Transform;
}
namespace engine::phys2d {
class Collider2D;
}

class KeyOrb : public TriggerSource, public engine::phys2d::ContactListener2D {
public:
    static constexpr float kShrinkSeconds = 0.5f;

    engine::Ref<engine::phys2d::Collider2D> mainCollider;
    engine::Ref<engine::Transform> mainVisual;
    std::string HostKey;
    bool IsHost = false;
    int TotalCount = 1;
    std::string collectSFX = "Play_sfx_yaowan_collect";
    std::string triggerSFX = "Play_sfx_blackhole_appear";
    TweenID visualTween;

    bool IsCollected() const { return collected_; }
    int RemainCount() const { return remainCount_; }

    void Start() override;
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;
    void BeingCollect();
    void OnCollectedEnd();
    void OnKeyOrbCollected(std::string key);
    void ActiveTargets();
    void ResetState();
    void ResetOrbCount();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    bool collected_ = false;
    int remainCount_ = 0;
};
