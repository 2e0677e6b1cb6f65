#pragma once
// The base of every palette of unit buttons (the Quick palette, the fixed palette, the rows of the
// full tool bar). Buttons are made from the template under `contentNode` as they are needed and are
// never destroyed: a shorter list hides the buttons past its end. A button whose type has no tool
// entry shows as an empty slot that ignores clicks and drags. Every palette drops its highlight
// when a side-bar tool is chosen, and an active palette takes the icons of a new theme.

#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Template;
}
namespace engine::ui {
class RectTransform;
class ScrollRect;
} // namespace engine::ui

class LdUnitUiButton;

class LdUnitToolView : public engine::EventListener {
public:
    static constexpr float kButtonSize = 48;
    static constexpr float kButtonSpacing = 52;

    // Unset: a plain button (a coloured square with the type's name) is built for each slot.
    std::shared_ptr<engine::Template> unitButtonPrefab;
    // The palette's own transform when unset.
    engine::Ref<engine::Transform> contentNode;
    // Taken from the palette's own object at the first Init; may be none.
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    std::vector<engine::Ref<LdUnitUiButton>> buttonList;
    bool inited = false;
    bool isDragging = false;
    UnitType selectType = UnitType::None;
    // Buttons per line; a longer list goes on in the next line below.
    int buttonsPerLine = 22;

    virtual void Init();
    virtual void OnUnitDraging(LdUnitUiButton* button);
    virtual void OnUnitDragBegin(LdUnitUiButton* button);
    virtual void OnUnitDragEnd(LdUnitUiButton* button);
    virtual void OnUnitClicked(LdUnitUiButton* button);
    virtual void OnUnitRightClicked(LdUnitUiButton* button);

    void SetButtonCount(int count);
    void SetButtonData(int index, UnitType type);
    void UpdateSelected();
    void DisabledSelected();
    // Every button's icon for the current theme, while the palette is active in the scene.
    void OnThemeChanged();
    void RefreshMainSprite();
    // Back to the first button.
    void ScrollToStart();
    int ActiveButtonCount() const;

protected:
    const engine::ListenerTable& Listeners() const override;
    // The palettes' shared handlers followed by a subclass's own.
    static engine::ListenerTable PaletteListeners(std::vector<engine::Listen> own);
    // Palettes follow the editor while hidden, so a palette shown again is up to date.
    bool ListenFromAwake() const override { return true; }

    // The click and drag rules the Quick and fixed palettes share: a notice and the selection or
    // drag events for a type with a tool entry.
    void SelectOnClick(LdUnitUiButton* button);
    void BeginDrag(LdUnitUiButton* button);
    void EndDrag(LdUnitUiButton* button);

private:
    LdUnitUiButton* MakeButton();
};
