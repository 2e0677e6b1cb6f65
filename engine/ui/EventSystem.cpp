/*
 * Turns input state into UI notifications once per frame, from a handler in the engine's
 * `UpdateTasks` slot. `Process` first brings each pointer up to date by raycasting at its position
 * and sending hover, press, drag, scroll and release notifications, then reads the navigation
 * actions of player 0. Pointer records live in `pointers_` from frame to frame, which is how a
 * release finds the press it belongs to. Both halves share the one selection, and every change to
 * it goes through `SetSelectedGameObject`, where a holder can divert it.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Pixels a pressed pointer must travel before the press becomes a drag.
constexpr float kDragThreshold = 10.0f;

struct MoveAction {
    const char* name;
    MoveDirection direction;
};
// The order matters: when two moves go down in the same frame, the earlier entry wins, so Up beats
// Left.
constexpr MoveAction kMoveActions[] = {
    {"UI Move Up", MoveDirection::Up},
    {"UI Move Down", MoveDirection::Down},
    {"UI Move Left", MoveDirection::Left},
    {"UI Move Right", MoveDirection::Right},
};

// Decides whether the pad may be handed this object. An object without a `Selectable` passes as
// long as it is active.
bool Selectable_(GameObject* object) {
    if (!object || object->removed() || !object->activeInHierarchy())
        return false;
    auto* selectable = object->GetComponent<Selectable>();
    return !selectable || (selectable->isActiveAndEnabled() && selectable->IsInteractable());
}

} // namespace

EventSystem::EventSystem() : engine_(&Engine::Current()) {
    // After every input poll, before any component's Update reads what the pointer did.
    slotId_ = engine_->AddSlotHandler(FrameSlot::UpdateTasks, [this] { Process(); });
    // Both vectors are refilled every frame; reserving once avoids allocating during play.
    seen_.reserve(16);
    hits_.reserve(32);
}

// The slot handler captures `this`, so it must be removed before the module goes away.
void EventSystem::Shutdown() {
    engine_->RemoveSlotHandler(FrameSlot::UpdateTasks, slotId_);
}

GameObject* EventSystem::Parent(const GameObject& object) {
    Transform* parent = object.transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

// An inactive object is hidden here but stays in `selected_`, so it counts as selected again if it
// is reactivated before another selection is made.
GameObject* EventSystem::currentSelectedGameObject() const {
    GameObject* object = selected_.Get();
    return object && object->activeInHierarchy() ? object : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    BaseEventData data;
    SetSelectedGameObject(object, data);
}

void EventSystem::SetSelectedGameObject(GameObject* object, BaseEventData& data) {
    if (deselecting_) {
        Log::Warning("Attempting to select {} while already selecting an object.",
                     object ? object->name : std::string("nothing"));
        return;
    }
    // While a holder exists, a request for any other object, or for none, only replaces what the
    // release will give back; no callbacks run.
    if (GameObject* holder = holder_.Get(); holder && object != holder) {
        kept_ = object;
        return;
    }
    GameObject* old = selected_.Get();
    if (old == object)
        return;
    // Changed before the callbacks run, so a deselect handler that asks for the selection already
    // sees the new object. `lastSelected_` skips null, which leaves `HandOverToPad` something to
    // return to after a selection is cleared.
    selected_ = object;
    if (object)
        lastSelected_ = object;
    if (old) {
        deselecting_ = true;
        Execute<DeselectHandler>(old, [&](DeselectHandler& h) { h.OnDeselect(data); });
        deselecting_ = false;
    }
    // The deselect callback may have destroyed the new object, so it is checked again before being
    // told.
    if (object && selected_.Get() == object)
        Execute<SelectHandler>(object, [&](SelectHandler& h) { h.OnSelect(data); });
}

void EventSystem::HoldSelection(GameObject* keeper) {
    if (!keeper || holder_.Get() == keeper)
        return;
    // Saved only for the first holder. If a second keeper takes over, the selection from before
    // the first hold, or one requested since, is still the one given back.
    if (!holder_.Get())
        kept_ = selected_.Get();
    // The holder is lifted around the call, or the selection of the new keeper would itself be
    // diverted into `kept_`. Example: with A selected, holding F keeps A and selects F; a request
    // for B then replaces A, and the release selects B.
    holder_ = nullptr;
    SetSelectedGameObject(keeper);
    holder_ = keeper;
}

void EventSystem::ReleaseSelection() {
    if (!holder_.Get())
        return;
    // Cleared first, since otherwise the selection below would be stored again instead of made. If
    // the kept object is gone, the selection becomes empty.
    holder_ = nullptr;
    GameObject* back = kept_.Get();
    kept_ = nullptr;
    SetSelectedGameObject(back);
}

void EventSystem::Submit() {
    if (GameObject* selected = currentSelectedGameObject())
        Execute<SubmitHandler>(selected, [](SubmitHandler& h) { h.OnSubmit(); });
}

void EventSystem::Move(MoveDirection direction) {
    GameObject* selected = currentSelectedGameObject();
    if (!selected)
        return;
    AxisEventData data;
    data.moveDir = direction;
    Execute<MoveHandler>(selected, [&](MoveHandler& h) { h.OnMove(data); });
}

// False means either that something is selected already or that neither candidate can take the
// selection; in the second case the caller's `Move` or `Submit` finds nothing and does nothing.
bool EventSystem::HandOverToPad() {
    if (currentSelectedGameObject())
        return false;
    GameObject* target = lastSelected_.Get();
    if (!Selectable_(target))
        target = firstSelectedGameObject.Get();
    if (!Selectable_(target))
        return false;
    SetSelectedGameObject(target);
    return true;
}

// The result points into `pointers_`. It stays valid while other pointers come and go, but not
// once this pointer's own record is erased, so do not keep it across frames.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Process() {
    seen_.clear();
    if (allowMouseInput) {
        Vector3 mouse = Input::mousePosition();
        // The first access creates the record with `tracked` false, which gives a zero delta on
        // first sight.
        PointerEventData& data = pointers_[kMousePointer];
        data.scrollDelta = Input::mouseScrollDelta();
        ProcessPointer(data, {mouse.x, mouse.y}, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
        seen_.push_back(kMousePointer);
    }
    if (allowTouchInput) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch touch = Input::GetTouch(i);
            // A touch that ends this frame still counts as seen; its record is erased in the first
            // frame that no longer lists the finger.
            seen_.push_back(touch.fingerId);
            PointerEventData& data = pointers_[touch.fingerId];
            data.pointerId = touch.fingerId;
            data.isTouch = true;
            bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
            ProcessPointer(data, touch.position, touch.phase == TouchPhase::Began, ended);
            // A lifted finger hovers over nothing.
            if (ended)
                UpdateEnter(data, nullptr);
        }
    }
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (std::find(seen_.begin(), seen_.end(), it->first) != seen_.end()) {
            ++it;
            continue;
        }
        // A pointer switched off or gone leaves what it hovered.
        UpdateEnter(it->second, nullptr);
        it = pointers_.erase(it);
    }
    // Runs after the pointers, so navigation acts on the selection as this frame's presses left
    // it.
    ProcessNavigation();
}

void EventSystem::ProcessNavigation() {
    if (!sendNavigationEvents)
        return;
    auto* mapping = input::InputMapping::TryGet();
    if (!mapping || !mapping->isReady())
        return;
    repeatDelay_ = mapping->catalog().timings().moveRepeatDelay;
    repeatRate_ = mapping->catalog().timings().moveRepeatRate;
    input::InputPlayer& player = mapping->GetPlayer(0);

    // A move that went down this frame wins; else the move still held keeps repeating.
    MoveDirection pressed = MoveDirection::None;
    bool held = false;
    for (const MoveAction& action : kMoveActions) {
        if (player.GetButtonDown(action.name) && pressed == MoveDirection::None)
            pressed = action.direction;
        if (action.direction == heldMove_ && player.GetButton(action.name))
            held = true;
    }
    MoveDirection move = MoveDirection::None;
    if (pressed != MoveDirection::None) {
        move = heldMove_ = pressed;
        // With a delay of 0.5 s and a rate of 0.1 s, a held move fires at 0, then at about 0.5,
        // 0.6 and 0.7 s.
        untilRepeat_ = repeatDelay_;
    } else if (held) {
        // Unscaled time keeps menus repeating while the game's time is stopped.
        untilRepeat_ -= Time::unscaledDeltaTime();
        // The small tolerance absorbs rounding left by the repeated subtraction. Adding the rate,
        // rather than assigning it, carries any overshoot into the next interval; at most one move
        // is sent per frame.
        if (untilRepeat_ <= 1e-9 && !moveOneElementPerAxisPress) {
            move = heldMove_;
            untilRepeat_ += repeatRate_;
        }
    } else {
        heldMove_ = MoveDirection::None;
    }
    // A press that hands the selection over is used up by that: it selects the object but does not
    // also move from it.
    if (move != MoveDirection::None && !selectionHeld() && !HandOverToPad())
        Move(move);

    // The shipped maps also bind the mouse's left button to "UI Submit"; that press is a pointer
    // press, which clicks on release, and must not also submit (or hand over) the selection.
    bool mousePress = allowMouseInput && Input::GetMouseButtonDown(0);
    // `mousePress` is tested before `HandOverToPad`, which has side effects. With mouse input
    // switched off it is false, so a submit bound to that button goes through.
    if (player.GetButtonDown("UI Submit") && !mousePress && !HandOverToPad())
        Submit();
    // Read afresh, because the submit above may have changed the selection. Cancel never hands the
    // selection over.
    if (player.GetButtonDown("UI Cancel"))
        if (GameObject* selected = currentSelectedGameObject()) {
            BaseEventData data;
            Execute<CancelHandler>(selected, [&](CancelHandler& h) { h.OnCancel(data); });
        }
}

// The order is hover, press, drag, scroll, release. `down` and `up` may both be set in one frame,
// and such a short tap still gets its down, up and click.
void EventSystem::ProcessPointer(PointerEventData& data, Vector2 position, bool down, bool up) {
    // The first sight of a pointer has not moved.
    data.delta = data.tracked ? position - data.position : Vector2{};
    data.tracked = true;
    data.position = position;
    data.used = false;
    UiSystem::RaycastAll(position, hits_);
    data.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
    data.pointerCurrentRaycast.screenPosition = position;
    GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
    UpdateEnter(data, hit);
    if (down) {
        data.pressed = true;
        data.dragging = false;
        data.pressPosition = position;
        // A press on anything that does not take the selection clears it.
        GameObject* selectTarget = GetEventHandler<SelectHandler>(hit);
        // Pressing the object that is already selected, or a child of it, keeps the selection. The
        // new target is not selected here.
        if (selectTarget != currentSelectedGameObject())
            SetSelectedGameObject(nullptr, data);
        GameObject* target = GetEventHandler<PointerDownHandler>(hit);
        // A press on something that only clicks still owns the press, so that its release can click.
        if (!target)
            target = GetEventHandler<PointerClickHandler>(hit);
        data.pointerPress = target;
        // Found separately from the press, so a button inside a draggable list can own the press
        // while the list owns the drag.
        data.pointerDrag = GetEventHandler<DragHandler>(hit);
        Execute<PointerDownHandler>(target, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    }
    // Skipped in the frame of the press. In the frame of the release it runs first, so the last
    // movement is delivered before the drag ends.
    if (data.pressed && !down)
        ProcessDrag(data);
    if (data.scrollDelta.x != 0 || data.scrollDelta.y != 0) {
        GameObject* target = GetEventHandler<ScrollHandler>(hit);
        Execute<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(data); });
    }
    if (up && data.pressed) {
        data.pressed = false;
        GameObject* pressed = data.pointerPress.Get();
        Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        GameObject* clickTarget = GetEventHandler<PointerClickHandler>(hit);
        // Compares handlers rather than raw hits, so pressing a button's edge and releasing over
        // its label still clicks. If a child handles the down and only its parent handles the
        // click, neither is clicked.
        if (pressed && clickTarget == pressed)
            Execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
        // Released over something other than what was pressed: that is a drop onto it.
        GameObject* dropTarget = GetEventHandler<DropHandler>(hit);
        // No drag is required for this, so a drop handler must check for itself what, if anything,
        // was being dragged.
        if (dropTarget && dropTarget != pressed)
            Execute<DropHandler>(dropTarget, [&](DropHandler& h) { h.OnDrop(data); });
        if (data.dragging)
            if (GameObject* drag = data.pointerDrag.Get())
                Execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(data); });
        // Cleared only after all release notifications, so their handlers can still read
        // `dragging`, `pointerPress` and `pointerDrag`.
        data.dragging = false;
        data.pointerPress = nullptr;
        data.pointerDrag = nullptr;
    }
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag || (!data.dragging && !data.IsPointerMoving()))
        return;
    if (!data.dragging) {
        Vector2 travel = data.position - data.pressPosition;
        // Compares squares to avoid a root: a travel of (6, 8) gives 100 and starts the drag,
        // while (6, 7) gives 85 and does not. Travel is measured from the press, so slow movement
        // adds up.
        if (travel.x * travel.x + travel.y * travel.y < kDragThreshold * kDragThreshold)
            return;
        data.dragging = true;
        Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
        // A drag that belongs to something else (a list under a button) takes the press away.
        if (GameObject* pressed = data.pointerPress.Get(); pressed && pressed != drag) {
            // With `pointerPress` cleared, the later release cannot click. When the pressed object
            // is also the dragged one the press stays, and a release over it can still click.
            Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
            data.pointerPress = nullptr;
        }
    }
    // Also runs in the frame the drag begins; `delta` then holds that frame's movement, not the
    // whole travel since the press.
    if (data.IsPointerMoving())
        Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(data); });
}

// Falls back to an exit handler so that an object implementing only that is still tracked. Since
// hits resolve to the nearest handler, moving between children of one button sends nothing. A null
// `hit` only sends the exit.
void EventSystem::UpdateEnter(PointerEventData& data, GameObject* hit) {
    GameObject* target = GetEventHandler<PointerEnterHandler>(hit);
    if (!target)
        target = GetEventHandler<PointerExitHandler>(hit);
    GameObject* old = data.pointerEnter.Get();
    if (old == target)
        return;
    data.pointerEnter = target;
    if (old)
        Execute<PointerExitHandler>(old, [&](PointerExitHandler& h) { h.OnPointerExit(data); });
    if (target)
        Execute<PointerEnterHandler>(target, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
}

} // namespace engine::ui
