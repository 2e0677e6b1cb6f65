#pragma once
// The level unit of a scene-event target: stores its enter, exit and reset event names, shows an
// outlined marker in edit mode only, and sends the reset event at every respawn.

#include "game/gadgets/TextFieldsTargetUnit.h"

#include <optional>
#include <string>

class SceneEventTrigger;

class SceneEventTriggerUnit : public TextFieldsTargetUnit {
public:
    static constexpr const char* ENTER_EVENT_KEY = "enter event key";
    static constexpr const char* EXIT_EVENT_KEY = "exit event key";
    static constexpr const char* RESET_EVENT_KEY = "reset event key";

    engine::Ref<SceneEventTrigger> target;
    engine::Ref<engine::GameObject> visualGO;

    ::TriggerTarget* TriggerTarget() override;

    void EnterPlayState() override;
    void ResetState() override;
    void EnterRespawnState() override;

    static void RegisterTemplate();

private:
    std::span<const char* const> TextKeys() const override {
        static constexpr const char* kKeys[] = {ENTER_EVENT_KEY, EXIT_EVENT_KEY, RESET_EVENT_KEY};
        return kKeys;
    }
    std::string* Field(const std::string& key) override;
};
