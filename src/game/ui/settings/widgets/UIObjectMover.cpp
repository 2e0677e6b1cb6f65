/*
 * Runs the move as a cancellable task that sets the local position once per frame. During the
 * delay the object stays where it was.
 */
#include "game/ui/settings/widgets/UIObjectMover.h"

#include "DrumelRunTime/GameUtil.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

void UIObjectMover::OnEnable() {
    StartMoving();
}

void UIObjectMover::StartMoving() {
    // A new move replaces one still running from an earlier enable.
    GameUtil::CancelToken(this, MOVE_TASK);
    GameUtil::Run(MoveFromTo(_startPoint, _endPoint, _movementDuration));
}

engine::Task<void> UIObjectMover::MoveFromTo(engine::Vector3 start, engine::Vector3 end, float duration) {
    auto token = GameUtil::GetToken(this, MOVE_TASK);
    if (_delayBeforeStart > 0)
        co_await GameUtil::TaskDelay(this, _delayBeforeStart, token);
    float elapsed = 0;
    while (elapsed < duration) {
        float t = elapsed / duration;
        // Fast at first, then slowing: at half the time, 0.5 * 1.5 = 0.75 of the way is covered.
        float e = engine::Mathf::Clamp01(t * (2 - t));
        transform()->SetLocalPosition(start + (end - start) * e);
        elapsed += engine::Time::deltaTime();
        co_await GameUtil::WaitForNextFrame(this, token);
    }
    // The loop stops short of the end, and a duration of 0 skips it altogether.
    transform()->SetLocalPosition(end);
}
