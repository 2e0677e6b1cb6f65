/*
 * Passes a click on to the owning menu, if there is one.
 */
#include "Vesk.LD.Runtime/editor/menu/LdActionMenuEntry.h"

#include "Vesk.LD.Runtime/editor/menu/LdGeneralActionMenu.h"

void LdActionMenuEntry::OnClicked() {
    if (LdGeneralActionMenu* owner = menu.Get())
        owner->OnMenuEntryClicked(index);
}
