#pragma once
// The exit portal: a spinning ring that the assembled cat enters to end the level. A wired portal
// waits closed (scale 0, no contact, its closed visuals shown) until its source opens it; a portal
// that waits for the swap droid opens only with the progress feature "Zizeri".

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/physics2d/ContactListener2D.h"
#include "game/gadgets/exits/LevelExit.h"
#include "tween/TweenID.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
class Tween;
namespace phys2d {
class Collider2D;
}
} // namespace engine

class ExitPortal : public LevelExit, public engine::phys2d::ContactListener2D {
public:
    static constexpr const char* FEATURE_ZIZERI = "Zizeri";

    engine::Ref<engine::Transform> visualTF;
    engine::Ref<engine::GameObject> zizeriBaseVisual;
    engine::Ref<engine::phys2d::Collider2D> mainCollider;
    float spinTime = 5.0f;
    bool toBranch = false;
    bool checkZizeriUnlock = false;
    std::vector<engine::Ref<engine::GameObject>> unopenVisuals;
    TweenID scaleTween;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;

    void CheckEnbaleByZizeriUnlock();
    void SetEnable(bool state);
    void SetZizeriBaseVisual(bool state);
    engine::Tween& ScaleUp();
    engine::Tween& ScaleDown();
    void SetColliderEnabled(bool state);

    void Activate() override;
    void DeActivate() override;
    void Reset() override;

private:
    engine::Task<void> FirstFrame();
    bool baseDetached_ = false;
};
