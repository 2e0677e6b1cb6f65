#include "engine/ui/EventSystem.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"

#include <set>

namespace engine::ui {

EventSystem::EventSystem() : engine_(&Engine::Current()) {
    // After every input poll, before any component's Update reads what the pointer did.
    slotId_ = engine_->AddSlotHandler(FrameSlot::UpdateTasks, [this] { Process(); });
}

void EventSystem::Shutdown() {
    engine_->RemoveSlotHandler(FrameSlot::UpdateTasks, slotId_);
}

GameObject* EventSystem::Parent(const GameObject& object) {
    Transform* parent = object.transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object)
        return;
    selected_ = object;
    if (old)
        Execute<DeselectHandler>(old, [](DeselectHandler& h) { h.OnDeselect(); });
    if (object)
        Execute<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Submit() {
    if (GameObject* selected = selected_.Get())
        Execute<SubmitHandler>(selected, [](SubmitHandler& h) { h.OnSubmit(); });
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Process() {
    Vector3 mouse = Input::mousePosition();
    ProcessPointer(pointers_[kMousePointer], {mouse.x, mouse.y}, Input::GetMouseButtonDown(0),
                   Input::GetMouseButtonUp(0));
    std::set<int> seen{kMousePointer};
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch touch = Input::GetTouch(i);
        seen.insert(touch.fingerId);
        PointerEventData& data = pointers_[touch.fingerId];
        data.pointerId = touch.fingerId;
        bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        ProcessPointer(data, touch.position, touch.phase == TouchPhase::Began, ended);
        // A lifted finger hovers over nothing.
        if (ended)
            UpdateEnter(data, nullptr);
    }
    std::erase_if(pointers_, [&](const auto& entry) { return !seen.contains(entry.first); });
    if (auto* mapping = input::InputMapping::TryGet(); mapping && mapping->isReady())
        if (mapping->GetPlayer(0).GetButtonDown("UI Submit"))
            Submit();
}

void EventSystem::ProcessPointer(PointerEventData& data, Vector2 position, bool down, bool up) {
    data.position = position;
    UiSystem::RaycastAll(position, hits_);
    data.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
    data.pointerCurrentRaycast.screenPosition = position;
    GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
    UpdateEnter(data, hit);
    if (down) {
        data.pressed = true;
        data.pressPosition = position;
        GameObject* target = GetEventHandler<PointerDownHandler>(hit);
        // A press on something that only clicks still owns the press, so that its release can click.
        if (!target)
            target = GetEventHandler<PointerClickHandler>(hit);
        data.pointerPress = target;
        Execute<PointerDownHandler>(target, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    }
    if (up && data.pressed) {
        data.pressed = false;
        GameObject* pressed = data.pointerPress.Get();
        Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        GameObject* clickTarget = GetEventHandler<PointerClickHandler>(hit);
        if (pressed && clickTarget == pressed)
            Execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
        // Released over something other than what was pressed: that is a drop onto it.
        GameObject* dropTarget = GetEventHandler<DropHandler>(hit);
        if (dropTarget && dropTarget != pressed)
            Execute<DropHandler>(dropTarget, [&](DropHandler& h) { h.OnDrop(data); });
        data.pointerPress = nullptr;
    }
}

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
