#pragma once
// The level unit of an interactive trigger: stores its prompt key, button name and event name,
// shows an outlined marker in edit mode only, and is turned off at every reset and respawn.

#include "game/gadgets/TextFieldsTargetUnit.h"

#include <optional>
#include <string>

class InteractiveTrigger;

class InteractiveTriggerUnit : public TextFieldsTargetUnit {
public:
    static constexpr const char* ACTION_PROMPT = "action prompt";
    static constexpr const char* ACTION_BUTTON = "action button";
    static constexpr const char* INTERATE_EVENT = "interate event";

    engine::Ref<InteractiveTrigger> target;
    engine::Ref<engine::GameObject> visualGO;

    ::TriggerTarget* TriggerTarget() override;

    void EnterPlayState() override;
    void ResetState() override;
    void EnterRespawnState() override;

    static void RegisterTemplate();

private:
    std::span<const char* const> TextKeys() const override {
        static constexpr const char* kKeys[] = {ACTION_PROMPT, ACTION_BUTTON, INTERATE_EVENT};
        return kKeys;
    }
    std::string* Field(const std::string& key) override;
};
