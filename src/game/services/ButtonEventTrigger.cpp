/*
 * Raises the button's signals and hands pointer events on to the objects beneath it. Pointer down
 * and click raise their own signal before forwarding, while pointer up only forwards. Drags are
 * timed, not taken from pointer events: OnPointerDown sets a deadline, and Update begins,
 * continues and ends the drag by polling the clock and the mouse button.
 */
#include "game/services/ButtonEventTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

using namespace engine;
using namespace engine::ui;

// Runs the action on each object hit at the pointer's position, up to the first blocker. The
// event's own current hit is left out, as it could otherwise be handed the same event again.
template <class F>
void ButtonEventTrigger::PassThrough(PointerEventData& data, F&& run) {
    // Made at the first use and kept, so later ray casts reuse its storage.
    if (!results)
        results = std::make_unique<std::vector<RaycastResult>>();
    UiSystem::RaycastAll(data.position, *results);
    GameObject* self = data.pointerCurrentRaycast.gameObject.Get();
    for (const RaycastResult& hit : *results) {
        GameObject* object = hit.gameObject.Get();
        if (!object || object == self)
            continue;
        // The blocker's hits stay for whoever looks next; the next ray cast overwrites them.
        if (object->CompareTag("Block Touch"))
            return;
        run(object);
    }
    results->clear();
}

void ButtonEventTrigger::OnPointerDown(PointerEventData& data) {
    pointerDownEvent.Raise();
    // A second pointer down before the release does not move the deadline. Pressed at 10.0 with
    // the default 0.4, a drag can begin once the time is past 10.4.
    if (!checkDrag) {
        checkDrag = true;
        timeStamp = Time::time() + dragMinTime;
    }
    PassThrough(data, [&](GameObject* object) {
        EventSystem::Execute<PointerDownHandler>(object,
                                                 [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    });
}

void ButtonEventTrigger::OnPointerUp(PointerEventData& data) {
    // A release before the deadline calls the drag off; one already running is left for Update to
    // end.
    checkDrag = false;
    PassThrough(data, [&](GameObject* object) {
        EventSystem::Execute<PointerUpHandler>(object, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    });
}

void ButtonEventTrigger::OnPointerClick(PointerEventData& data) {
    clickEvent.Raise();
    // Submit goes to the objects first and click follows in a second pass with its own ray cast,
    // so an object that handles both gets both.
    PassThrough(data, [&](GameObject* object) {
        EventSystem::Execute<SubmitHandler>(object, [](SubmitHandler& h) { h.OnSubmit(); });
    });
    PassThrough(data, [&](GameObject* object) {
        EventSystem::Execute<PointerClickHandler>(object,
                                                  [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    });
}

void ButtonEventTrigger::OnDrop(PointerEventData& data) {
    dropEvent.Raise(data);
}

void ButtonEventTrigger::OnSubmit() {
    submitEvent.Raise();
}

void ButtonEventTrigger::OnSelect(engine::ui::BaseEventData& /*data*/) {
    selectEvent.Raise();
}

void ButtonEventTrigger::OnDeselect(engine::ui::BaseEventData& /*data*/) {
    deselectEvent.Raise();
}

void ButtonEventTrigger::Update() {
    if (checkDrag && !isDragging && Time::time() > timeStamp) {
        isDragging = true;
        beginDragEvent.Raise();
    }
    // The frame that begins a drag goes on from here, so it also raises a drag or, if the button
    // came up in it, the end.
    if (!isDragging)
        return;
    if (Input::GetMouseButtonUp(0)) {
        isDragging = false;
        endDragEvent.Raise();
    } else {
        dragEvent.Raise();
    }
}
