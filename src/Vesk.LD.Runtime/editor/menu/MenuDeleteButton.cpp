/*
 * Forwards the click to the parent menu's DeleteButton; without such a menu nothing happens.
 */
#include "Vesk.LD.Runtime/editor/menu/MenuDeleteButton.h"

#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"

void MenuDeleteButton::OnClick() {
    if (UnitEditMenu* menu = GetComponentInParent<UnitEditMenu>(true))
        menu->DeleteButton();
}
