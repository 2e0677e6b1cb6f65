#pragma once
// Mirrors the primary movement onto four arrow pictures: an arrow lights when the movement points
// along it by more than `buttonAngleDot` (so a stick at 45 degrees lights none with the default).
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <memory>

class ZuriInputManager;

class FakeTouchDpad : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> moveLeftButton, moveRightButton, moveUpButton, moveDownButton;
    std::shared_ptr<engine::Sprite> moveLeftPressed, moveRightPressed, moveUpPressed, moveDownPressed;
    float buttonAngleDot = 0.8f;
    engine::Ref<ZuriInputManager> zuriInputManager;

    void Update() override;
};
