#pragma once
// The level unit of a butter paddle: a bar whose up axis ("direction 4") is its bounce direction. The
// paddle part is stretched along its own x to the bar's length, so both its bounce collider (on the
// props layer, tagged "Paddle") and its obstacle collider (on the platforms) take that length; the
// look is drawn with or without its bottom face ("bottom visible").

#include "Vesk.LD.Runtime/model/Unit.h"

class ButterPaddle;
class SliceVisual;
namespace engine::phys2d {
class BoxCollider2D;
}

class ButterPaddleUnit : public Unit {
public:
    static constexpr const char* TOGGLE_BOTTOM = "bottom visible";

    engine::Ref<engine::Transform> visualTF;
    engine::Ref<SliceVisual> sliceVisualNoBottom;
    engine::Ref<SliceVisual> sliceVisualWithBottom;
    engine::Ref<engine::phys2d::BoxCollider2D> bounceCollider;
    engine::Ref<engine::phys2d::BoxCollider2D> obstacleCollider;
    engine::Ref<ButterPaddle> paddle;

    void UpdateVisual() override;
    void SetVisualSize(engine::Vector2 size);
    void OnToggleState(const std::string& key, int toggleIndex) override;
    void QuickToggleDirection() override { Unit::QuickToggleDirection(TOGGLE_DIRECTION_4); }

    // A paddle facing down is butter to hang from: its trigger starts the level's cat's hang.
    static void HangCat(ButterPaddle* paddle);

    static void RegisterTemplate();
};
