#pragma once
// World four's first copy-cat scene: the dialog event "W04 begin Durezos" sets the copy cats walking.

#include "engine/events/EventListener.h"

#include <string>

class PfW04BeginDurezo : public engine::EventListener {
public:
    void OnDialogTriggerEvent(std::string eventName);

protected:
    const engine::ListenerTable& Listeners() const override;
};
