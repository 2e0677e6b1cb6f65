#pragma once
// The level unit of a scene-event target: stores its enter, exit and reset event names, shows an
// outlined marker in edit mode only, and sends the reset event at every respawn.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

#include <optional>
#include <string>

class SceneEventTrigger;

class SceneEventTriggerUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* ENTER_EVENT_KEY = "enter event key";
    static constexpr const char* EXIT_EVENT_KEY = "exit event key";
    static constexpr const char* RESET_EVENT_KEY = "reset event key";

    engine::Ref<SceneEventTrigger> target;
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
