#pragma once
// A flipbook of sprites on a screen image: the next sprite every `interval` seconds of unscaled time.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
struct Sprite;
namespace ui {
class Image;
}
} // namespace engine

class SpriteAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> image;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    float interval = 0.05f;
    float lastTime = 0;
    int index = 0;

    void Start() override;
    void Update() override;
    // Takes the object's own image.
    void Reset();
};
