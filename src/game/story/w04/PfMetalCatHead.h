#pragma once
// A metal cat head passing by: "metal cat start" shows it and moves it to its end anchor in 2 s,
// where it is hidden again.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <string>

class PfMetalCatHead : public engine::EventListener {
public:
    static constexpr float MOVE_TIME = 2.0f;

    engine::Ref<engine::GameObject> metalCatHead;
    engine::Ref<engine::Transform> metalCatHeadEndAnchor;

    void OnTriggerTargetEvent(std::string eventName);

protected:
    const engine::ListenerTable& Listeners() const override;
};
