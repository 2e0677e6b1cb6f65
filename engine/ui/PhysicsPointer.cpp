/*
 * Turns a press and release of the primary pointer on one 3D collider into calls on the handlers
 * of its object. The constructor hooks a poll into the input slot and Shutdown unhooks it. Between
 * the two edges only the collider under the press is kept, and the release is cast afresh through
 * the main camera of that moment.
 */
#include "engine/ui/PhysicsPointer.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

PhysicsPointer::PhysicsPointer() : engine_(&Engine::Current()) {
    // The pointer's own poll must run first in the slot.
    (void)Input::mousePosition();
    pollId_ = engine_->AddSlotHandler(FrameSlot::InputPoll, [this] { Poll(); });
    uiHits_.reserve(8);
}

void PhysicsPointer::Shutdown() {
    engine_->RemoveSlotHandler(FrameSlot::InputPoll, pollId_);
}

void PhysicsPointer::Ensure() {
    (void)Engine::Current().GetModule<PhysicsPointer>();
}

phys3d::Collider* PhysicsPointer::Cast(Vector2 screenPoint) const {
    Camera* camera = Camera::main();
    if (!camera)
        return nullptr;
    phys3d::RaycastHit hit;
    if (!phys3d::Physics::Raycast(camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}), hit))
        return nullptr;
    return hit.collider;
}

void PhysicsPointer::Poll() {
    const PrimaryPointer pointer = Input::primaryPointer();
    const Vector2 position = pointer.position;
    const bool down = pointer.down;
    // A release counts only after a press this poll has seen, earlier or in the same frame, so a
    // button already held when the module was made triggers nothing.
    const bool up = pointer.up && (pressed_ || down);
    if (down) {
        pressed_ = true;
        pressedOn_ = nullptr;
        UiSystem::RaycastAll(position, uiHits_);
        if (uiHits_.empty())
            pressedOn_ = Cast(position);
    }
    if (!up)
        return;
    pressed_ = false;
    phys3d::Collider* pressedOn = pressedOn_.Get();
    pressedOn_ = nullptr;
    // Null stands for a press on the UI or on empty space; without this test a release over
    // nothing would match it.
    if (!pressedOn || Cast(position) != pressedOn)
        return;
    GameObject* object = pressedOn->gameObject();
    // Holds the object through the loop, since a handler may remove it and removed() is read
    // afterwards.
    auto keep = object->shared_from_this();
    // Size and element are read anew at each step because a handler may change the component list.
    for (size_t i = 0; i < object->components().size(); ++i) {
        Component* component = object->components()[i].get();
        auto* handler = dynamic_cast<PointerReleasedOverHandler*>(component);
        if (handler && !component->removed() && component->isActiveAndEnabled())
            handler->OnPointerReleasedOver();
        if (object->removed())
            break;
    }
}

} // namespace engine::ui
