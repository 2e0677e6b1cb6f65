#pragma once
// The least button: a click or a submit of the selected object raises `onClick` while the button
// is interactable.

#include "engine/core/Component.h"
#include "engine/input/InputMapping.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class Button : public Behaviour, public PointerClickHandler, public SubmitHandler {
public:
    input::Signal<> onClick;
    bool interactable = true;

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit() override;

private:
    void Press();
};

} // namespace engine::ui
