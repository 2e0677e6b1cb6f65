#pragma once
// World four's last copy-cat scene: on "W04 durezo end 1" a copy cat drops in and finds the toast
// while the exit portal shrinks away; on "W04 durezo end 2" it walks off half a second later.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <string>

class CopyCatForShow;

class PfW04EndingDurezo : public engine::EventListener {
public:
    static constexpr float DROP_TIME = 0.5f;
    static constexpr float PORTAL_TIME = 0.7f;
    static constexpr float WALK_DELAY = 0.5f;

    engine::Ref<CopyCatForShow> copyCat;
    engine::Ref<engine::Transform> copyCatDropPoint;
    engine::Ref<engine::Transform> exitPortal;

    void OnDialogTriggerEvent(std::string eventName);

protected:
    const engine::ListenerTable& Listeners() const override;
};
