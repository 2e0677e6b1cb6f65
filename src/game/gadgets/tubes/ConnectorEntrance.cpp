/*
 * Ties one mouth to its tube connector: the mouth's up axis gives the directions, and the
 * connector decides whether an entry is allowed and carries it out. The scale blink touches only
 * the visual.
 */
#include "game/gadgets/tubes/ConnectorEntrance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"
#include "game/gadgets/tubes/TubeConnector.h"
#include "tween/TweenExt.h"

engine::Vector3 ConnectorEntrance::enterDirectionVector() const {
    return -transform()->up();
}

engine::Vector3 ConnectorEntrance::exitDirectionVector() const {
    return transform()->up();
}

bool ConnectorEntrance::CanEnter() const {
    // A hidden mouth, or one without a connector, refuses entry before the connector is asked.
    const TubeConnector* connector = tubeConnector.Get();
    return gameObject()->activeInHierarchy() && connector &&
           connector->GetCanEnterFromDirection(enterDirectionVector());
}

void ConnectorEntrance::Enter() {
    if (TubeConnector* connector = tubeConnector.Get())
        connector->EnterFromEntrance();
}

void ConnectorEntrance::SetActive(bool state) {
    gameObject()->SetActive(state);
}

void ConnectorEntrance::BlinkScale() {
    engine::Transform* visual = visualTF.Get();
    if (!visual)
        return;
    // Starting from scale 1 keeps repeated blinks from adding up; each waits 0.05 s, grows to 1.2
    // in 0.1 s and comes back.
    visual->SetLocalScale(engine::Vector3::one());
    TweenExt::setTweenId(TweenExt::TweenScale(visual, engine::Vector3::one() * 1.2f, 0.1f)
                             .SetDelay(0.05f)
                             .SetLoopPingPong(1)
                             .SetEase(engine::Easing::OutSine),
                         rotScaleTween);
}

void ConnectorEntrance::ResetScale() {
    if (engine::Transform* visual = visualTF.Get())
        visual->SetLocalScale(engine::Vector3::one());
    rotScaleTween.Cancel();
}
