#pragma once
// The level unit of a droid dead zone: a resizable rectangle the swap droid cannot fly into, on the
// test-block layer with the tag the droid's line test looks for.

#include "Vesk.LD.Runtime/model/Unit.h"

namespace engine {
class Transform;
}
namespace engine::phys2d {
class BoxCollider2D;
}

class DroidDeadZoneUnit : public Unit {
public:
    static constexpr const char* kTemplatePath = "Units/Droid Dead Zone";
    static constexpr const char* TOGGLE_TYPE = "pos type";
    static constexpr const char* TOGGLE_VISUAL_PADDING = "visual padding";
    static constexpr float fgPosZ = -1.36f;
    static constexpr float bgPosz = 1.2f;

    engine::Ref<engine::Transform> colliderTF;
    engine::Ref<engine::phys2d::BoxCollider2D> zoneCollider;
    engine::Ref<engine::Transform> visualTF;

    void UpdateVisual() override;
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;
    void SetVisualSize();

    static void RegisterTemplate();
};
