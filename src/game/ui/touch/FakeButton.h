#pragma once
// Flashes an on-screen button's pressed picture when code presses it (the mini-game cabinet's steps),
// without feeding any input.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

#include <memory>

class FakeButton : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> button;
    std::shared_ptr<engine::Sprite> pressedSprite;
    float downDuration = 0.2f;
    // Unscaled seconds; -1 while released.
    float releaseTime = -1;

    void Trigger();
    void Update() override;
};
