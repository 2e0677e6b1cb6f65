/*
 * Draws a tab as chosen or not through sibling order and face colour, and sends its index when
 * clicked; the click itself changes no look, which is left to SetSelected.
 */
#include "Vesk.LD.Runtime/editor/ui/LdToolTabUiButton.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

void LdToolTabUiButton::SetSelected(bool state) {
    selected_ = state;
    if (state)
        transform()->SetAsLastSibling();
    else
        transform()->SetAsFirstSibling();
    if (engine::ui::Image* face = buttonFace.Get())
        face->color = state ? onColor : offColor;
}

void LdToolTabUiButton::OnClick() {
    GameUtil::Dispatch(this, LDEvent::SelectToolTab, index);
}
