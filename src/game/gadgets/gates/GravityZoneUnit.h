#pragma once
// The level unit of a switchable gravity zone: a rectangle whose gravity turns characters upside
// down while it is on; "Default State" 1 makes it on while it is not triggered, and "mute exit sfx"
// asks the level flow to keep the characters' zone-exit sound quiet.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/math/Vector2.h"
#include "engine/platformer/GravityZone.h"
#include "game/gadgets/gates/GravityTriggerZone.h"

namespace engine::phys2d {
class BoxCollider2D;
}

class GravityZoneUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* DEFAULT_STATE = "Default State";
    static constexpr const char* MUTE_EXIT_SFX = "mute exit sfx";
    static constexpr const char* kTemplatePath = "Units/GravityZone";
    static constexpr engine::Color kZoneColor{0.55f, 0.35f, 0.85f, 0.35f};

    engine::Ref<engine::platformer::GravityZone> gravityZone;
    engine::Ref<GravityTriggerZone> triggerZone;
    engine::Ref<engine::phys2d::BoxCollider2D> boxCollider;
    engine::Ref<engine::Transform> visualTF;
    engine::Vector2 sizeOffset;

    ::TriggerTarget* TriggerTarget() override { return triggerZone.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void UpdateVisual() override;
    void SetVisualSize(engine::Vector2Int cells);
    void EnterContainerMode() override;
    void EnterPlayState() override;
    void OnStartContainer() override;
    void ResetState() override;

    static void RegisterTemplate();
};
