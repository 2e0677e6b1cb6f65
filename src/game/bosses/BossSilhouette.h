#pragma once
// The boss's drawn look under its intro float: every listed shape is drawn between its own colour
// (float 0) and a dark silhouette (float 1), read from the face material each frame. Shapes draw
// without material tints, so the silhouette needs this step.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class ShapeRenderer;
} // namespace engine

class BossSilhouette : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> material;
    std::string property = "_Silhouette";
    engine::Color silhouetteColor{0.08f, 0.06f, 0.12f, 1};
    std::vector<engine::Ref<engine::ShapeRenderer>> shapes;

    void Start() override;
    void LateUpdate() override;

private:
    std::vector<engine::Color> baseColors_;
};
