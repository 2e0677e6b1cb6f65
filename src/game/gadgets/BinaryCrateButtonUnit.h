#pragma once
// The level unit of a binary-crate button: a floor button that only a binary crate of its sub type
// presses. Its sub type comes from "toggle type" (stored 1 is "positive", any other "negetive"; the
// editor's toggle makes any non-zero index "positive"). It has no reset of its own: the button resets
// on its first frame only.

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

#include <memory>
#include <string>

class PlayerButton;
class PlayerButtonActivated;
namespace engine {
class Material;
class Renderer;
} // namespace engine

class BinaryCrateButtonUnit : public Unit, public ITriggerSourceUnit {
public:
    static constexpr const char* TOGGLE_TYPE = "toggle type";
    static constexpr const char* POSITIVE = "positive";
    static constexpr const char* NEGETIVE = "negetive";

    engine::Ref<PlayerButton> button;
    engine::Ref<PlayerButtonActivated> activated;
    engine::Ref<engine::Renderer> mainRenderer;
    std::shared_ptr<engine::Material> positiveMat;
    std::shared_ptr<engine::Material> negativeMat;
    std::string subType = POSITIVE;

    ::TriggerSource* TriggerSource() override;
    int MaxTargetCount() const override { return -1; }
    Unit* unit() override { return this; }

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;
    void UpdateBySubType();

    static void RegisterTemplate();
};
