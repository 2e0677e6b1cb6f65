#pragma once
// Selects the ride's on-screen control set when a scene asks (`MiniGameCheckTouchControl`). Whether
// the control layer shows is the layer's own rule (a phone shows it; a desktop at the first finger or
// with the force-show setting), so a desktop player never meets buttons he cannot press; only
// `InDebugMode` shows it on any platform. It never hides the layer.

#include "engine/events/EventListener.h"

class MiniGameTouchHandler : public engine::EventListener {
public:
    engine::Ref<engine::GameObject> touchControllerGO;
    bool InDebugMode = false;

    void CheckTouchControllerVisible();
    void OnMiniGameCheckTouchControl();

protected:
    const engine::ListenerTable& Listeners() const override;
};
