#pragma once
// The level unit of a gravity point: a disc that pulls characters within its reach, the reach chosen
// from a list of ranges and counted from the disc's edge.

#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/platformer/GravityPoint.h"

#include <vector>

namespace engine {
class Disc;
namespace phys2d {
class CircleCollider2D;
}
} // namespace engine

class GravityPointUnit : public Unit {
public:
    static constexpr const char* RANGE_LIST = "range list";
    static constexpr const char* kTemplatePath = "Units/GravityPoint";

    engine::Ref<engine::platformer::GravityPoint> gravityPoint;
    engine::Ref<engine::Transform> platformVisual;
    engine::Ref<engine::Disc> rangeVisual;
    engine::Ref<engine::phys2d::CircleCollider2D> circleCollider2D;
    std::vector<float> rangeList{1, 2, 3, 4, 5};
    float range = 3;

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;
    void UpdateVisual() override;
    void UpdateRaidus();
    void QuickToggle() override;

    static void RegisterTemplate();
};
