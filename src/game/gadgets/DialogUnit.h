#pragma once
// The level unit of a dialog source: its toggles choose the kind of text and how it takes input,
// its "dialog key" names the text; a marker shows where it is in edit mode only.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

#include <optional>
#include <string>

class DialogSource;

class DialogUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* TOGGLE_DIALOG_TYPE = "dialog type";
    static constexpr const char* TOGGLE_SHOULD_DISABLE_INPUT = "should disable input";
    static constexpr const char* TOGGLE_INPUT_CONTROL_CONTINUE = "input control continue";
    static constexpr const char* TOGGLE_REVEAL_HIDDEN = "reveal hidden";
    static constexpr const char* TOGGLE_DIALOG_KEY = "dialog key";

    engine::Ref<DialogSource> dialogSource;
    engine::Ref<engine::GameObject> mainVisual;

    ::TriggerTarget* TriggerTarget() override;
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void LoadStringsData() override;
    std::optional<std::string> GetProperty(const std::string& key) override;
    void SetProperty(const std::string& key, const std::string& value) override;
    void EnterPlayState() override;
    void ResetState() override;

    static void RegisterTemplate();
};
