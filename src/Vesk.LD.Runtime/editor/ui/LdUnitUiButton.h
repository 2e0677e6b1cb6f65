#pragma once
// One unit button of a palette: the type it stands for, its icon and its highlight. A click goes to
// its palette as a right click when the right mouse button was released this frame, else as a
// click; its drags go to the palette too. The pointer system presses with the left button only, so
// a right-button release over the button is its right click.

#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "tween/TweenID.h"

#include "engine/core/Component.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

class LdUnitToolView;

class LdUnitUiButton : public engine::Behaviour,
                       public engine::ui::PointerClickHandler,
                       public engine::ui::PointerEnterHandler,
                       public engine::ui::PointerExitHandler,
                       public engine::ui::BeginDragHandler,
                       public engine::ui::DragHandler,
                       public engine::ui::EndDragHandler {
public:
    static constexpr float kPickPulseScale = 1.1f;
    static constexpr float kPickPulseTime = 0.1f;

    UnitType type = UnitType::None;
    engine::Ref<engine::GameObject> selectedBG;
    engine::Ref<engine::ui::Image> mainImage;
    // The type's name where it has no icon.
    engine::Ref<engine::ui::Text> nameLabel;
    engine::Ref<LdUnitToolView> toolView;
    TweenID scaleTween;

    void OnClick();
    void OnDrag();
    void OnDragBegin();
    void OnDragEnd();
    void SetSelected(bool state);
    bool IsSelected() const;
    // Type none, no icon, image off, highlight off.
    void Clear();
    // The icon of the type for the theme.
    void RefreshMainSprite(int themeNumber);
    // The image swells to 1.1 over 0.1 s and back once.
    void PlayGetUnit();

    void Update() override;
    void OnDisable() override { hovered_ = false; }
    void OnPointerClick(engine::ui::PointerEventData& data) override;
    void OnPointerEnter(engine::ui::PointerEventData& data) override;
    void OnPointerExit(engine::ui::PointerEventData& data) override;
    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnEndDrag(engine::ui::PointerEventData& data) override;

private:
    bool hovered_ = false;
};
