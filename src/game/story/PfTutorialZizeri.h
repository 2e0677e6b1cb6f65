#pragma once
// The swap-droid tutorial: the dialog event "show swap tutorial" launches the toast out of the
// scene's first toast slot and 0.3 s later switches the tutorial's text on; the first entry into a
// swap area sends "W01_SW02", the first droid recovery switches the text off and sends "W01_SW03".

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <string>

class DialogSource;

class PfTutorialZizeri : public engine::EventListener {
public:
    static constexpr const char* FullName = "PfTutorialZizeri";
    static constexpr const char* kEnterDialog = "W01_SW02";
    static constexpr const char* kRecoverDialog = "W01_SW03";

    engine::Ref<DialogSource> swapTutorialDialogSource;
    bool hasActive = false;
    bool hasUsed = false;

    static void Register();

    void OnDialogTriggerEvent(std::string eventName);
    void OnSwapAreaEnter();
    void OnSwapDroidRecover();

protected:
    const engine::ListenerTable& Listeners() const override;
};
