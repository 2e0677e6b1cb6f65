/*
 * Keeps its own copy of the entry for the click, and does nothing on a click once the menu no
 * longer resolves.
 */
#include "Vesk.LD.Runtime/editor/menu/LdQuickActionMenuButton.h"

#include "Vesk.LD.Runtime/editor/menu/LdQuickActionMenu.h"

#include "engine/ui/Text.h"

void LdQuickActionMenuButton::Init(const LdQuickActionEntry& entry, LdQuickActionMenu* menu) {
    actionInfo = entry;
    actionMenu = menu;
    if (engine::ui::Text* label = mainLabel.Get())
        label->text = entry.title;
}

void LdQuickActionMenuButton::OnClicked() {
    if (LdQuickActionMenu* menu = actionMenu.Get())
        menu->OnEntryClicked(actionInfo);
}
