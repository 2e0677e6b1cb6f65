#pragma once
// The arrows in the world that show the cat the ways out of a tube junction: shown at the junction
// for the open directions, a choice grows the chosen arrow to twice its size and back (0.3 s each
// way) before all vanish (0.4 s); a hide or a respawn takes them away at once. A new junction's
// arrows cut both waits short.

#include "Drumel.Common/Direction.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

#include <array>

namespace engine {
class Animator;
class GameObject;
} // namespace engine

class TubeKittyDirectionArrow3D : public engine::EventListener {
public:
    static constexpr int HIDE_TASK = 0;
    static constexpr int CHOOSE_TASK = 1;
    static constexpr const char* SHOWUP = "ShowUp";
    static constexpr const char* VANISH = "Vanish";
    static constexpr float kVanishTime = 0.4f;

    engine::Ref<engine::Animator> animatorUp;
    engine::Ref<engine::Animator> animatorDown;
    engine::Ref<engine::Animator> animatorLeft;
    engine::Ref<engine::Animator> animatorRight;
    TweenID arrowScaleTween;
    float scaleUpTime = 0.3f;

    // The four arrows around one object, hidden.
    static TubeKittyDirectionArrow3D* Build();

    void OnShowInputDirections(engine::Vector3 worldPos, DirectionMask mask);
    void OnHideInputDirections();
    void OnChooseInputDirections(Direction direction);
    void SetArrows(DirectionMask mask);
    // LEFT, UP and DOWN their arrows; anything else the right one.
    engine::Animator* GetArrow(Direction direction) const;
    engine::Task<void> Hide();
    // Adds the trace's "arrows" line: each shown arrow with its scale and its animator's last
    // trigger ("off" while the animator is off), or "none".
    void TraceArrows();

    void OnDisable() override;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    std::array<engine::Animator*, 4> All() const;
    engine::Task<void> Choose(Direction direction);
    void HideAll();
};
