#pragma once
// A button: a click, or a submit while it is the selected object, raises `onClick` while the button
// is interactable; the pointer's press shows the Pressed state.

#include "engine/input/InputMapping.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    input::Signal<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit() override;

private:
    void Press();
};

} // namespace engine::ui
