#pragma once
// The level unit of an interactive trigger: stores its prompt key, button name and event name,
// shows an outlined marker in edit mode only, and is turned off at every reset and respawn.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

#include <optional>
#include <string>

class InteractiveTrigger;

class InteractiveTriggerUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* ACTION_PROMPT = "action prompt";
    static constexpr const char* ACTION_BUTTON = "action button";
    static constexpr const char* INTERATE_EVENT = "interate event";

    engine::Ref<InteractiveTrigger> target;
    engine::Ref<engine::GameObject> visualGO;

    ::TriggerTarget* TriggerTarget() override;
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void LoadStringsData() override;
    std::optional<std::string> GetProperty(const std::string& key) override;
    void SetProperty(const std::string& key, const std::string& value) override;
    void EnterPlayState() override;
    void ResetState() override;
    void EnterRespawnState() override;

    static void RegisterTemplate();

private:
    std::string* Field(const std::string& key);
};
