/*
 * Turns pointer events on one button into calls on the palette that owns it, and draws the state
 * the palette gives it. Left clicks arrive through OnPointerClick and right ones through Update,
 * and both end in OnClick, which tells them apart by the mouse state. Without a toolView, clicks
 * and drags are dropped.
 */
#include "Vesk.LD.Runtime/editor/ui/LdUnitUiButton.h"

#include "Vesk.LD.Runtime/editor/ui/LdUnitIcon.h"
#include "Vesk.LD.Runtime/editor/ui/LdUnitToolView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tween/TweenExt.h"

void LdUnitUiButton::OnClick() {
    LdUnitToolView* view = toolView.Get();
    if (!view)
        return;
    if (engine::Input::GetMouseButtonUp(1))
        view->OnUnitRightClicked(this);
    else
        view->OnUnitClicked(this);
}

void LdUnitUiButton::OnDrag() {
    if (LdUnitToolView* view = toolView.Get())
        view->OnUnitDraging(this);
}

void LdUnitUiButton::OnDragBegin() {
    if (LdUnitToolView* view = toolView.Get())
        view->OnUnitDragBegin(this);
}

void LdUnitUiButton::OnDragEnd() {
    if (LdUnitToolView* view = toolView.Get())
        view->OnUnitDragEnd(this);
}

void LdUnitUiButton::SetSelected(bool state) {
    // The highlight object's active flag is the only record of the selection; IsSelected reads it
    // back, so a button without that object is never selected.
    if (engine::GameObject* highlight = selectedBG.Get())
        highlight->SetActive(state);
}

bool LdUnitUiButton::IsSelected() const {
    const engine::GameObject* highlight = selectedBG.Get();
    return highlight && highlight->activeSelf();
}

void LdUnitUiButton::Clear() {
    type = UnitType::None;
    // The theme number has no effect here, since None empties the icon and name whatever the
    // theme.
    LdUnitIcon::Show(mainImage.Get(), nameLabel.Get(), UnitType::None, 0);
    SetSelected(false);
}

void LdUnitUiButton::RefreshMainSprite(int themeNumber) {
    LdUnitIcon::Show(mainImage.Get(), nameLabel.Get(), type, themeNumber);
}

void LdUnitUiButton::PlayGetUnit() {
    engine::ui::Image* image = mainImage.Get();
    if (!image)
        return;
    engine::Transform* face = image->transform();
    // Back to full size first, so that a pulse started in the middle of another does not begin
    // from an enlarged image. The scale then runs 1, 1.1, 1.
    face->SetLocalScale(engine::Vector3::one());
    TweenExt::setTweenId(TweenExt::TweenScale(face, engine::Vector3::one() * kPickPulseScale, kPickPulseTime)
                             .SetEase(engine::Easing::OutCubic)
                             .SetLoopPingPong(1),
                         scaleTween);
}

void LdUnitUiButton::Update() {
    // A right-button release over the button; the left button's clicks come from the pointer system.
    if (hovered_ && engine::Input::GetMouseButtonUp(1))
        OnClick();
}

void LdUnitUiButton::OnPointerClick(engine::ui::PointerEventData& /*data*/) {
    OnClick();
}

// The flag lets Update match a right release to this button. OnDisable clears it too, so a button
// hidden under the pointer does not come back as hovered.
void LdUnitUiButton::OnPointerEnter(engine::ui::PointerEventData& /*data*/) {
    hovered_ = true;
}

void LdUnitUiButton::OnPointerExit(engine::ui::PointerEventData& /*data*/) {
    hovered_ = false;
}

void LdUnitUiButton::OnBeginDrag(engine::ui::PointerEventData& /*data*/) {
    OnDragBegin();
}

// Overloads the parameterless OnDrag, which does the forwarding; the event data is not passed on.
void LdUnitUiButton::OnDrag(engine::ui::PointerEventData& /*data*/) {
    OnDrag();
}

void LdUnitUiButton::OnEndDrag(engine::ui::PointerEventData& /*data*/) {
    OnDragEnd();
}
