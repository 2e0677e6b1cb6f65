/*
 * Drives the two looks of one wall through a float on each renderer's material, moving them in
 * opposite directions. State changes are either set at once by SetMeshMat or faded by
 * TweenMeshMat. A refused assembly first flashes the on-look and only then applies the refused
 * state through the base class's handler. Either renderer may be absent, and its look is then
 * skipped.
 */
#include "game/gadgets/surfaces/ParadoxWall.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtSystem.h"

namespace {

// An empty reference gives a null material, which the callers test before use.
std::shared_ptr<engine::Material> Look(const engine::Ref<engine::Renderer>& renderer) {
    engine::Renderer* shown = renderer.Get();
    return shown ? shown->material() : nullptr;
}

} // namespace

// The table is built once, on the first call, and shared by all walls of this class. It starts
// from the base table, so the cloud wall's own events are still heard along with the refusal.
const engine::ListenerTable& ParadoxWall::Listeners() const {
    static const engine::ListenerTable table = [this] {
        engine::ListenerTable combined = CloudWall::Listeners();
        combined.push_back(engine::On<&ParadoxWall::OnPlayerAssembleForbit>(
            "OnPlayerAssembleForbit", {GameEvent::PlayerAssembleForbit}));
        return combined;
    }();
    return table;
}

void ParadoxWall::Start() {
    CloudWall::Start();
    // The scale is widened to four components with 0 as the last, since the material property is
    // set as a vector.
    const engine::Vector4 scale(originalScale.x, originalScale.y, originalScale.z, 0);
    for (const engine::Ref<engine::Renderer>* renderer : {&onMeshRenderer, &offMeshRenderer})
        if (std::shared_ptr<engine::Material> look = Look(*renderer))
            look->SetVector(WALL_SCALE, scale);
}

void ParadoxWall::ResetState() {
    SetWallActive(isInverse);
}

// True sets the on-look to 0 and the off-look to 1, so here it stands for the open wall; false
// swaps the two.
void ParadoxWall::SetMeshMat(bool newState) {
    if (std::shared_ptr<engine::Material> on = Look(onMeshRenderer))
        on->SetFloat(WALL_VALUE, newState ? 0.0f : 1.0f);
    if (std::shared_ptr<engine::Material> off = Look(offMeshRenderer))
        off->SetFloat(WALL_VALUE, newState ? 1.0f : 0.0f);
}

// Heads for the same end values as SetMeshMat, over 0.17 seconds. Each look has its own tween id,
// so the two fades run side by side.
void ParadoxWall::TweenMeshMat(bool newState) {
    if (std::shared_ptr<engine::Material> on = Look(onMeshRenderer))
        TweenExt::setTweenId(TweenExtSystem::TweenFloat(on, WALL_VALUE, newState ? 0.0f : 1.0f)
                                 .SetTime(SHOW_DURATION)
                                 .SetEase(engine::Easing::OutCubic),
                             positiveMatTween);
    if (std::shared_ptr<engine::Material> off = Look(offMeshRenderer))
        TweenExt::setTweenId(TweenExtSystem::TweenFloat(off, WALL_VALUE, newState ? 1.0f : 0.0f)
                                 .SetTime(SHOW_DURATION)
                                 .SetEase(engine::Easing::OutCubic),
                             inverseMatTween);
}

void ParadoxWall::OnPlayerAssembleForbit(bool isPickUpSecondToast) {
    const float now = engine::Time::time();
    // After a refusal at 10.00, one at 10.10 is dropped and one at 10.20 is handled, as the gap
    // must be at least 0.16. Dropped ones do not move the timer, and its very low first value lets
    // the first refusal through.
    if (now - processForbitWallCDTimer < kForbitCD)
        return;
    processForbitWallCDTimer = now;
    std::shared_ptr<engine::Material> on = Look(onMeshRenderer);
    // With no on-look there is nothing to flash, so the refused state is applied at once.
    if (!on) {
        OnPlayerSetAssembleState(isPickUpSecondToast);
        return;
    }
    // The flash jumps to 0.4 and climbs to 1 in 0.25 seconds. It is kept under the same id as the
    // on-look's normal fade, since both drive the same value.
    on->SetFloat(WALL_VALUE, kForbitFrom);
    engine::Ref<ParadoxWall> self(this);
    TweenExt::setTweenId(TweenExtSystem::TweenFloat(on, WALL_VALUE, 1.0f)
                             .SetTime(kForbitDuration)
                             .SetEase(engine::Easing::InSine)
                             .SetOnComplete([self, isPickUpSecondToast] {
                                 // The wall is looked up again when the flash completes, because
                                 // it may be gone by then.
                                 if (ParadoxWall* wall = self.Get())
                                     wall->OnPlayerSetAssembleState(isPickUpSecondToast);
                             }),
                         positiveMatTween);
}
