#pragma once
// Scrolls a texture of the renderer's own material instance at a steady speed, in physics steps.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string>

namespace engine {
class Material;
class Renderer;
} // namespace engine

class MovingTexture : public engine::Behaviour {
public:
    static constexpr const char* FullName = "MovingTexture";

    engine::Ref<engine::Renderer> mainRenderer;
    std::string textureName = "_BaseMap";
    // Scroll per second.
    engine::Vector2 offset;
    std::shared_ptr<engine::Material> mainMat;
    engine::Vector2 matOffsetVec;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
};
