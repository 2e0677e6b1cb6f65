#pragma once
// A cover over a secret part of a level: it fades away while a character is inside (or a source
// switches it on), announcing each reveal, and fades back when the last one leaves. While the player
// is leaving the level, leaving the sector keeps it revealed.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/Object.h"
#include "engine/physics2d/ContactListener2D.h"
#include "tween/TweenID.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Renderer;
namespace phys2d {
class Collider2D;
}
} // namespace engine

class HiddenSector : public TriggerTarget, public engine::phys2d::ContactListener2D {
public:
    static constexpr float tweenTime = 0.3f;
    static constexpr const char* kCoverProperty = "_Cover";

    engine::Ref<engine::GameObject> visualGO;
    engine::Ref<engine::phys2d::Collider2D> selfCollider;
    std::string tweenProperty = kCoverProperty;
    float lerp = 1;
    std::vector<std::pair<engine::Ref<engine::Renderer>, std::shared_ptr<engine::Material>>> saveMats;
    std::vector<engine::Ref<engine::phys2d::Collider2D>> colliders;
    TweenID mainTween;

    void CollectMaterials();
    void UpdateLerp(float value);
    void Reveal();
    void Hide();

    void Activate() override { Reveal(); }
    void DeActivate() override;
    void Reset() override;

    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override { Enter(other); }
    void OnTriggerStay2D(engine::phys2d::Collider2D& other) override { Enter(other); }
    void OnTriggerExit2D(engine::phys2d::Collider2D& other) override;

    // The level flow says the player is stepping out of the level.
    static bool PlayerIsLeaving();

private:
    void Enter(engine::phys2d::Collider2D& other);
};
