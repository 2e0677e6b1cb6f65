#pragma once
// The notifications the UI event system delivers, one interface per notification, implemented by
// components that want them; and the pointer data they carry.

#include "engine/ui/UiSystem.h"

namespace engine::ui {

// What every notification carries; pointer notifications carry a PointerEventData.
struct BaseEventData {
    bool isPointer = false;
    // Set by a handler that wants no other handler of the same notification to act on it.
    bool used = false;
};

enum class MoveDirection { Up, Down, Left, Right, None };

struct AxisEventData : BaseEventData {
    MoveDirection moveDir = MoveDirection::None;
};

struct PointerEventData : BaseEventData {
    PointerEventData() { isPointer = true; }
    // -1 for the mouse, the finger id for a touch.
    int pointerId = -1;
    bool isTouch = false;
    Vector2 position;
    // The position's change since the last frame.
    Vector2 delta;
    // The mouse wheel's turn this frame (y up).
    Vector2 scrollDelta;
    Vector2 pressPosition;
    // The top-most hit under the pointer this frame.
    RaycastResult pointerCurrentRaycast;
    // What received the enter, and the down of the current press.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    bool pressed = false;
    bool dragging = false;
    // Seen in an earlier frame, so that `delta` means something.
    bool tracked = false;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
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
    virtual void OnSelect(BaseEventData& data) = 0;
};
struct DeselectHandler {
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& data) = 0;
};
struct MoveHandler {
    virtual ~MoveHandler() = default;
    virtual void OnMove(AxisEventData& data) = 0;
};
struct CancelHandler {
    virtual ~CancelHandler() = default;
    virtual void OnCancel(BaseEventData& data) = 0;
};
struct BeginDragHandler {
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
struct EndDragHandler {
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
struct ScrollHandler {
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

} // namespace engine::ui
