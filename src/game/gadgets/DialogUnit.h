#pragma once
// The level unit of a dialog source: its toggles choose the kind of text and how it takes input,
// its "dialog key" names the text; a marker shows where it is in edit mode only.

#include "game/gadgets/TextFieldsTargetUnit.h"

#include <optional>
#include <string>

class DialogSource;

class DialogUnit : public TextFieldsTargetUnit {
public:
    static constexpr const char* TOGGLE_DIALOG_TYPE = "dialog type";
    static constexpr const char* TOGGLE_SHOULD_DISABLE_INPUT = "should disable input";
    static constexpr const char* TOGGLE_INPUT_CONTROL_CONTINUE = "input control continue";
    static constexpr const char* TOGGLE_REVEAL_HIDDEN = "reveal hidden";
    static constexpr const char* TOGGLE_DIALOG_KEY = "dialog key";

    engine::Ref<DialogSource> dialogSource;
    engine::Ref<engine::GameObject> mainVisual;

    ::TriggerTarget* TriggerTarget() override;

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void EnterPlayState() override;
    void ResetState() override;

    static void RegisterTemplate();

protected:
    std::span<const char* const> TextKeys() const override {
        static constexpr const char* kKeys[] = {TOGGLE_DIALOG_KEY};
        return kKeys;
    }
    std::string* Field(const std::string& key) override;
};
