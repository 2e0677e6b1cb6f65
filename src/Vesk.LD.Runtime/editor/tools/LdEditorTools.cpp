/*
 * Hands the screen areas of the editor's bars and palettes to the tool update loop as rectangles
 * to ignore. The loop has to exist already; without it nothing is registered.
 */
#include "Vesk.LD.Runtime/editor/tools/LdEditorTools.h"

#include "Vesk.LD.Runtime/editor/LdEditorScene.h"
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/editor/ui/LdFixUnitToolView.h"
#include "Vesk.LD.Runtime/editor/ui/LdRecentUnitToolView.h"
#include "Vesk.LD.Runtime/editor/ui/LdScreens.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolBarUi.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolSideBarUi.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolTabUi.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void BuildLdTools(LdEditorScene& editor, const LdScreens& screens) {
    LdToolUpdateLoop* loop = editor.updateLoop.Get();
    if (!loop)
        return;
    // A panel that is absent or has no RectTransform is passed over, so the rest still register.
    // Entries are appended without a duplicate check, so a second call would list the same
    // rectangles again.
    auto addPanel = [&](engine::Component* panel) {
        if (!panel)
            return;
        if (auto* rect = panel->gameObject()->GetComponent<engine::ui::RectTransform>())
            loop->ignoreRects.emplace_back(rect);
    };
    addPanel(screens.sideBar.Get());
    addPanel(screens.toolBar.Get());
    // The tab row and the palettes stand above the bar's own rect: a press on them is theirs too.
    addPanel(screens.tabs.Get());
    addPanel(screens.quickPalette.Get());
    addPanel(screens.fixedPalette.Get());
}
