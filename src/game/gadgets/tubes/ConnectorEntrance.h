#pragma once
// One of a tube connector's four mouths: its up axis points out of the connector. Enterable while the
// mouth is shown and its connector allows an entry from that side; entering opens the connector.

#include "game/gadgets/KittyEntrance.h"
#include "tween/TweenID.h"

class TubeConnector;

class ConnectorEntrance : public KittyEntrance {
public:
    engine::Ref<TubeConnector> tubeConnector;
    TweenID rotScaleTween;

    engine::Vector3 enterDirectionVector() const override;
    engine::Vector3 exitDirectionVector() const override;
    bool CanEnter() const override;
    void Enter() override;

    void SetActive(bool state);
    void BlinkScale();
    void ResetScale();
};
