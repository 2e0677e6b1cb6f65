#pragma once
// The level tube: as the entrance it is where the characters show up (its fans wind down); as an
// exit it sucks in any cat that touches it. Level scenes of the main game start it by itself on its
// first frame.

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/ContactListener2D.h"
#include "game/gadgets/exits/LevelExit.h"
#include "tween/TweenID.h"

namespace engine {
class ParticleSystem;
class Transform;
namespace phys2d {
class Collider2D;
}
} // namespace engine

class LevelEntranceTube : public LevelExit, public engine::phys2d::ContactListener2D {
public:
    engine::Ref<engine::Transform> fansVisual;
    engine::Ref<engine::Transform> suckPoint;
    engine::Ref<engine::Transform> spawnPoint;
    engine::Ref<engine::phys2d::Collider2D> mainCollider;
    engine::Ref<engine::ParticleSystem> suckVFX;
    bool IsEntrance = false;
    bool InitOnStart = false;
    TweenID spinTween;

    bool IsExit() const { return !IsEntrance; }

    void Start() override;
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;

    void EnterPlayState();
    void SpeedSpin();
    void NormalSpin();
    void EndingSpin();
    void StopSpin();
    void SetColliderEnabled(bool state);
    void ResetState();

    // The first entrance tube in scene order: its spawn point's world position and true; else
    // (0, 0, 0) and false.
    static bool GetEntracePoint(engine::Vector3& point);

private:
    void Spin(float turns, float seconds, bool endless);
};
