#pragma once
// A trigger-target unit whose stored texts are fields of its component: each text key names one
// field, read when the unit's texts load and written, with the stored text, by a property edit.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

#include <optional>
#include <span>
#include <string>

class TextFieldsTargetUnit : public Unit, public ITriggerTargetUnit {
public:
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void LoadStringsData() override;
    std::optional<std::string> GetProperty(const std::string& key) override;
    void SetProperty(const std::string& key, const std::string& value) override;

protected:
    // The text keys the unit stores.
    virtual std::span<const char* const> TextKeys() const = 0;
    // The component's field of a key, or null (no component, or a key it does not store).
    virtual std::string* Field(const std::string& key) = 0;
};
