/*
 * Holds the target and the scale captured by StoreState, which UpdateState then multiplies or
 * restores.
 */
#pragma once
// A flicker of a transform's local scale.

#include "DrumelRunTime/Flicker.h"

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

class ScaleFlicker : public Flicker {
public:
    static constexpr const char* FullName = "ScaleFlicker";

    engine::Ref<engine::Transform> mainRenderer;
    float targetScale = 1.2f;
    // Until StoreState finds a target this stays (1, 1, 1), and UpdateState would write from that.
    engine::Vector3 orgScale = engine::Vector3::one();

    void StoreState() override;
    void UpdateState() override;
};
