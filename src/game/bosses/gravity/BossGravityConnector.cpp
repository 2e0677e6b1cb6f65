#include "game/bosses/gravity/BossGravityConnector.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/Transform.h"
#include "game/gadgets/tubes/SpeedyTubeConnector.h"
#include "tween/TweenExt.h"

#include <cmath>

const engine::ListenerTable& BossGravityConnector::Listeners() const {
    using F = BossGravityConnector;
    static const engine::ListenerTable table{
        engine::On<&F::OnEnterTubeConnector>("OnEnterTubeConnector", {GameEvent::EnterTubeConnector}),
        engine::On<&F::OnExitTubeEntrance>("OnExitTubeEntrance", {GameEvent::ExitTubeEntrance}),
    };
    return table;
}

engine::Transform* BossGravityConnector::Moved() const {
    SpeedyTubeConnector* connector = speedyTubeConnector.Get();
    return connector ? connector->transform() : nullptr;
}

void BossGravityConnector::Start() {
    if (SpeedyTubeConnector* connector = speedyTubeConnector.Get())
        connector->Reset();
}

void BossGravityConnector::OnEnterTubeConnector() {
    SpeedyTubeConnector* connector = speedyTubeConnector.Get();
    if (!connector || !connector->IsOpened())
        return;
    isUsing = true;
    if (usePingPong) {
        PingPong();
        return;
    }
    if (engine::Transform* mid = midPosTF.Get())
        TweenExt::setTweenId(
            TweenExt::TweenLocalPosY(Moved(), mid->localPosition().y, 1).SetEase(engine::Easing::InOutSine),
            moveTween);
}

void BossGravityConnector::PingPong() {
    engine::Transform* moved = Moved();
    engine::Transform* up = upPosTF.Get();
    engine::Transform* low = lowerPosTF.Get();
    if (!moved || !up || !low)
        return;
    const float y = moved->localPosition().y;
    engine::Transform* target =
        std::fabs(low->localPosition().y - y) > std::fabs(up->localPosition().y - y) ? low : up;
    TweenExt::setTweenId(TweenExt::TweenLocalPosY(moved, target->localPosition().y, 2)
                             .SetEase(engine::Easing::InOutSine)
                             .SetLoopPingPong(-1),
                         moveTween);
}

void BossGravityConnector::OnExitTubeEntrance() {
    if (!isUsing)
        return;
    isUsing = false;
    moveTween.Cancel();
    if (usePingPong)
        MoveUp();
}

void BossGravityConnector::MoveTo(engine::Transform* height) {
    isUsing = false;
    engine::Transform* moved = Moved();
    if (!moved || !height)
        return;
    TweenExt::setTweenId(
        TweenExt::TweenLocalPosY(moved, height->localPosition().y, 1).SetEase(engine::Easing::InOutSine),
        moveTween);
}

void BossGravityConnector::MoveUp() {
    MoveTo(upPosTF.Get());
}

void BossGravityConnector::DropDown() {
    MoveTo(lowerPosTF.Get());
}

void BossGravityConnector::MoveToOrigin() {
    MoveTo(midPosTF.Get());
}
