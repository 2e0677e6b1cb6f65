#pragma once
// The big edit button: a switch of the unit-edit tool, coloured by its state. It hears its own
// event, so every copy shows the state the last click asked for.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Color.h"

namespace engine::ui {
class Image;
}

class LdBigEditButton : public engine::EventListener {
public:
    engine::Ref<engine::ui::Image> mainImage;
    engine::Color offColor{0.3f, 0.32f, 0.4f, 1};
    engine::Color onColor{0.95f, 0.7f, 0.2f, 1};
    bool state = false;

    void Start() override { SetState(false); }
    void SetState(bool value);
    void OnClickButton();

protected:
    const engine::ListenerTable& Listeners() const override;
};
