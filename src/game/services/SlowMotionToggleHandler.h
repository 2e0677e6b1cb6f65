#pragma once
// Shows on an on-screen button whether the accessibility slow motion is on.

#include "engine/events/EventListener.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <memory>

class SlowMotionToggleHandler : public engine::EventListener {
public:
    engine::Ref<engine::ui::Image> slowMotionButton;
    std::shared_ptr<engine::Sprite> slowMotionOnSprite;
    std::shared_ptr<engine::Sprite> slowMotionOffSprite;

    void OnSlowMotionToggle();

protected:
    const engine::ListenerTable& Listeners() const override;
};
