#pragma once
// The opening scene's platform loader, called from the scene: "activate moving platform" puts every
// moving-platform unit of the level into its play state; "load platforms" clears the BaseGate layer's
// level grid of its child objects (when `destroyAllBaseGate` is set).

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <string>

class LdToolControl;
class TriggerTarget;

class PfSliceTwo00PlatformLoader : public engine::EventListener {
public:
    static constexpr const char* FullName = "PfSliceTwo00PlatformLoader";

    engine::Ref<LdToolControl> ldTool;
    bool destroyAllBaseGate = true;

    static void Register();

    void ActivateMovingPlatform();
    void Process();
    void OnTriggerTargetEvent(std::string eventName, TriggerTarget* target);

protected:
    const engine::ListenerTable& Listeners() const override;
};
