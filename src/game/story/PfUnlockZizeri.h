#pragma once
// The swap droid's unlock: the scene event "unlock zizeri", or skipping the level, gives the progress
// record the feature "Zizeri" and writes the progress to disk.

#include "engine/events/EventListener.h"

#include <string>

class TriggerTarget;

class PfUnlockZizeri : public engine::EventListener {
public:
    static constexpr const char* FullName = "PfUnlockZizeri";
    static constexpr const char* kFeature = "Zizeri";

    static void Register();

    void Unlock();
    void OnTriggerTargetEvent(std::string eventName, TriggerTarget* target);
    void OnSkipLevel();

protected:
    const engine::ListenerTable& Listeners() const override;
};
