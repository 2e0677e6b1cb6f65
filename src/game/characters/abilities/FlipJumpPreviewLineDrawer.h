#pragma once
// Draws the flip-jump preview's dots for the main camera: the reachable part of the arc (charged dots
// in the charge colour over an outline disc), then the part behind the first obstacle in the warning
// colour. The dots march along their segments with an endless tween. Segment slots are made once
// and double when full, so a steady frame allocates nothing.

#include "Vesk.LD.Runtime/model/ShapeLine.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "tween/TweenID.h"

#include <cstdint>
#include <vector>

namespace engine {
class Camera;
}
namespace engine::platformer {
class CharacterSettings;
}

class FlipJumpPreviewLineDrawer : public engine::Behaviour {
public:
    static constexpr int kInitialSegments = 40;
    static constexpr float kMarchTime = 0.5f;

    engine::Color defaultLineColor{1, 1, 1, 0.9f};
    engine::Color chargeLineColor{1, 0.8f, 0.2f, 1};
    engine::Color forbitLineColor{1, 0.3f, 0.3f, 0.8f};
    float defaultLineThick = 0.3f;
    float chargeLineThick = 0.3f;
    float chargeLineOutlineThick = 0.4f;
    std::vector<ShapeLineDesc> lineDatas;
    int drawCount1 = 0;
    int drawCount2 = 0;
    float chargeLerp = 0;
    float lineThickMultiplier0 = 1;
    float lineThickMultiplier1 = 1;
    float sampleOffset = 0;
    TweenID sampleTween;

    void Configure(engine::platformer::CharacterSettings& settings);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetPoint(int index, engine::Vector3 start, engine::Vector3 end, engine::Vector3 offset);
    void SetPoint(const ShapeLineDesc& data, int index);
    // Doubles the slots when the index lies past them.
    void CheckLineDataSize(int index);
    void RenderCamera(engine::Camera& camera);

private:
    int callbackId_ = -1;
};
