/*
 * Declares the unit that puts a KeyReferenceHolder into a level as a trigger source. Links made
 * from the unit start at the holder, which it hands out as its source component. The key strings
 * select a property or toggle in the handlers, and the first two also name entries in the string
 * data.
 */
#pragma once
// The editor unit of a key reference: a marker in the editor, the key and delay as text properties.

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/KeyReferenceHolder.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/math/Color.h"

#include <vector>

namespace engine {
class GameObject;
class SpriteRenderer;
} // namespace engine

class KeyReferenceUnit : public Unit, public ITriggerSourceUnit {
public:
    static constexpr const char* REFERENCE_KEY = "reference key";
    static constexpr const char* DELAY = "delay";
    static constexpr const char* COLOR = "color";
    static constexpr const char* kTemplatePath = "Units/Key Reference";

    engine::Ref<KeyReferenceHolder> holder;
    engine::Ref<engine::GameObject> visualGO;
    engine::Ref<engine::SpriteRenderer> rect;
    // The unit's own copy of the key, which GetProperty() answers from. Loading or setting the key
    // updates this copy and the holder's together.
    std::string referenceKey;
    std::vector<engine::Color> colors;

    ::TriggerSource* TriggerSource() override { return holder.Get(); }
    // With a negative limit ITriggerUtil::IsTargetFull() stays false, however many targets are
    // linked.
    int MaxTargetCount() const override { return -1; }
    Unit* unit() override { return this; }

    void EnterPlayState() override;
    void ResetState() override;
    void LoadStringsData() override;
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    std::optional<std::string> GetProperty(const std::string& key) override;
    void SetProperty(const std::string& key, const std::string& value) override;
    void MarkDirty() override;

    static void RegisterTemplate();
};
