#pragma once
// The notifications the UI event system delivers, one interface per notification, implemented by
// components that want them; and the pointer data they carry.

#include "engine/ui/UiSystem.h"

namespace engine::ui {

struct PointerEventData {
    // -1 for the mouse, the finger id for a touch.
    int pointerId = -1;
    Vector2 position;
    Vector2 pressPosition;
    // The top-most hit under the pointer this frame.
    RaycastResult pointerCurrentRaycast;
    // What received the enter, and the down of the current press.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    bool pressed = false;
};

struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct DropHandler {
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};
struct SubmitHandler {
    virtual ~SubmitHandler() = default;
    virtual void OnSubmit() = 0;
};
struct SelectHandler {
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct DeselectHandler {
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

} // namespace engine::ui
