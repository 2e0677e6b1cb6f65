/*
 * Declares the unit through which a level holds a hint sign and lets triggers point at it. The
 * unit hands out its HintObject as the trigger target, so a link made to the unit ends at the sign
 * itself. The string keys tie the menu entries to the handlers that compare against them.
 */
#pragma once
// The editor unit of a hint sign: the sprite chosen by index, stepped and jumped through toggles.

#include "Vesk.LD.Runtime/model/HintObject.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

class HintUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* TOGGLE_LAST = "last";
    static constexpr const char* TOGGLE_NEXT = "next";
    static constexpr const char* TOGGLE_FLIP = "flip";
    static constexpr const char* TOGGLE_QUICK_INDEX = "quick index";
    // Names the input field and also the entry in the string data, so with another text here,
    // indices stored earlier would not be found.
    static constexpr const char* INPUT_SPRITE_INDEX = "sprite index";
    static constexpr const char* kTemplatePath = "Units/Hint Sprite";

    engine::Ref<HintObject> hintObject;

    ::TriggerTarget* TriggerTarget() override { return hintObject.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void ResetState() override;
    void EnterPlayState() override;
    void ResetRespawnState() override;
    void InitStringsData(UnitData& record) override;
    void LoadStringsData() override;
    // Answers from the string data, not from HintObject::spriteIndex.
    std::optional<std::string> GetProperty(const std::string& key) override { return GetStringData(key); }
    void SetProperty(const std::string& key, const std::string& value) override;
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;

    static void RegisterTemplate();

private:
    // Only an index within the sprite list is taken.
    bool TrySetSpriteIndex(int index);
};
