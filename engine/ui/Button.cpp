/*
 * Routes a click and a submit through one check, so an inactive or non-interactable button raises
 * nothing.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData& /*data*/) {
    Press();
}

void Button::OnSubmit() {
    Press();
}

void Button::Press() {
    if (!IsInteractable() || !isActiveAndEnabled())
        return;
    onClick.Raise();
}

} // namespace engine::ui
