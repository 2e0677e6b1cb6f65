#pragma once
// A vertical scroll view: `content` moves up and down inside `viewport`. The normalised position
// reads 1 at the top and 0 at the bottom and is clamped to 0..1 on every write (NaN is refused);
// content no taller than the viewport stays at the top, and content that shrinks is brought back
// within the ends. The pointer drags it, the wheel turns it.

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class RectTransform;

class ScrollRect final : public Behaviour,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler,
                         public ScrollHandler {
public:
    Ref<RectTransform> content;
    // The scroll view's own rect when unset.
    Ref<RectTransform> viewport;
    bool vertical = true;
    // Canvas units per notch of the wheel.
    float scrollSensitivity = 30.0f;

    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);

    // How far the content may move: its height above the viewport's (0 when shorter).
    float ScrollableHeight();

    // Content that shrank while scrolled comes back within the ends.
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

private:
    RectTransform* View();
    // Content top above the viewport top, in viewport units.
    float Offset();
    void SetOffset(float offset);
};

} // namespace engine::ui
