#pragma once
// The map camera's size, fixed once at start: a screen up to 16:9 shows `orgOrthSize`; a wider one
// keeps the visible width of a 16:9 screen and shows less height.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

class LevelMapCamera : public engine::Behaviour {
public:
    static constexpr float FIX_RATIO = 1.7777778f;

    engine::Ref<engine::Camera> mainCamera;
    float orgOrthSize = 45;

    void Start() override { UpdateRatio(); }
    void UpdateRatio();

    // The size for a screen of that width and height; a screen of no pixels keeps `orgOrthSize`.
    static float SizeFor(float orgOrthSize, int pixelWidth, int pixelHeight);
};
