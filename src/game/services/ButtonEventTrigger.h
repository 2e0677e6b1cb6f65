/*
 * Declares a component that takes the interface's pointer and selection callbacks and passes them
 * on as signals. The drag state is shared: pointer down arms it, pointer up disarms it, and Update
 * carries it from frame to frame.
 */
#pragma once
// An on-screen button's notifications: click, submit, pointer down, select, deselect and drop; a
// press held long enough becomes a drag; pointer events pass through to the interface under it.

#include "engine/core/Component.h"
#include "engine/input/InputMapping.h"
#include "engine/ui/EventHandlers.h"

#include <memory>
#include <vector>

class ButtonEventTrigger : public engine::Behaviour,
                           public engine::ui::PointerDownHandler,
                           public engine::ui::PointerUpHandler,
                           public engine::ui::PointerClickHandler,
                           public engine::ui::DropHandler,
                           public engine::ui::SubmitHandler,
                           public engine::ui::SelectHandler,
                           public engine::ui::DeselectHandler {
public:
    engine::input::Signal<> clickEvent;
    engine::input::Signal<> submitEvent;
    engine::input::Signal<> pointerDownEvent;
    // Raised once per Update while a drag runs, and it carries no position.
    engine::input::Signal<> dragEvent;
    engine::input::Signal<> beginDragEvent;
    engine::input::Signal<> endDragEvent;
    engine::input::Signal<> selectEvent;
    engine::input::Signal<> deselectEvent;
    // The one signal here with an argument: listeners get the very event object the handler
    // received, by reference.
    engine::input::Signal<engine::ui::PointerEventData&> dropEvent;

    // How long a press must be held before it becomes a drag, measured on the Time::time() clock.
    float dragMinTime = 0.4f;
    // Set from pointer down to pointer up. A drag needs it to begin, but not to go on.
    bool checkDrag = false;
    bool isDragging = false;
    // The deadline, not the moment of the press; it counts only while checkDrag is set.
    float timeStamp = 0;
    // Null until the first forwarded event. A pass that reaches its end empties it, and one
    // stopped by a blocker leaves its hits in it.
    std::unique_ptr<std::vector<engine::ui::RaycastResult>> results;

    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void OnPointerClick(engine::ui::PointerEventData& data) override;
    void OnDrop(engine::ui::PointerEventData& data) override;
    void OnSubmit() override;
    void OnSelect(engine::ui::BaseEventData& data) override;
    void OnDeselect(engine::ui::BaseEventData& data) override;
    void Update() override;

private:
    // The body is in the .cpp, so only code there can instantiate it.
    template <class F>
    void PassThrough(engine::ui::PointerEventData& data, F&& run);
};
