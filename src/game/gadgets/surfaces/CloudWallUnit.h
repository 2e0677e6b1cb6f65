#pragma once
// The level unit of a cloud wall: sizes the solid collider, the look and the test collider the cat's
// refusal finds (tagged "Cloud Wall" on the test-block layer) to its rectangle, and holds its
// "inverse" and "inside wall" toggles.

#include "Vesk.LD.Runtime/model/Unit.h"

class CloudWall;

class CloudWallUnit : public Unit {
public:
    static constexpr const char* TOGGLE_IS_INVERSE = "inverse";
    static constexpr const char* TOGGLE_INSIDE_WALL = "inside wall";

    engine::Ref<CloudWall> cloudWall;
    engine::Ref<engine::Transform> colliderTf;
    engine::Ref<engine::Transform> visualTf;
    engine::Ref<engine::Transform> testColliderTf;
    engine::Ref<engine::Transform> frontWallTf;
    float frontWallZOffset1 = -0.3f;
    float frontWallZOffset2 = 0.3f;

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void UpdateVisual() override;
    void ResetState() override;

    static void RegisterTemplate();
};
