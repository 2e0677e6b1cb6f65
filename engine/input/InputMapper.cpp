/*
 * Waits for one fresh press on the controller behind a map and writes it into that map as a
 * binding. Start records which elements are already held, and each input poll then compares the
 * current state with that record. Listening ends with a binding, on a timeout, on Stop, or when
 * the controller goes away, and each of these raises the stopped signal. The controller map is
 * borrowed from the caller and must outlive the listening.
 */
#include "engine/input/InputMapper.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <SDL.h>

#include <cmath>

namespace engine::input {

namespace {

// An axis counts in both directions, and must pass the threshold: 0.7 exactly is not a press.
bool Pressed(const Controller& controller, int element, bool isAxis) {
    if (!isAxis)
        return controller.GetButton(element);
    return std::fabs(controller.GetAxisRaw(element)) > InputMapper::kAxisPress;
}

} // namespace

InputMapper::InputMapper() : mapping_(&InputMapping::Get()) {
    pollId_ = Engine::Current().AddSlotHandler(FrameSlot::InputPoll, [this] { Poll(); });
    // The pad's maps leave with it, so the context's map would dangle.
    disconnectId_ = mapping_->controllerPreDisconnect.Add([this](Controller& pad) {
        // The status is tested first because the context has no map until a Start succeeds in
        // setting one.
        if (status_ == Status::Listening &&
            context_.controllerMap->controllerKind == ControllerKind::Joystick &&
            context_.controllerMap->controllerId == pad.id())
            Stop();
    });
}

InputMapper::~InputMapper() {
    // The mapping layer is a module of the engine, so its signal is touched only while an engine
    // still exists.
    if (Engine* engine = Engine::TryCurrent()) {
        engine->RemoveSlotHandler(FrameSlot::InputPoll, pollId_);
        mapping_->controllerPreDisconnect.Remove(disconnectId_);
    }
}

// Looked up anew at each use instead of being kept, so a pad that has left gives null and not a
// stale pointer.
Controller* InputMapper::Target() const {
    const ControllerMap& map = *context_.controllerMap;
    switch (map.controllerKind) {
    case ControllerKind::Keyboard:
        return &mapping_->keyboard();
    case ControllerKind::Joystick:
        return mapping_->GetJoystick(map.controllerId);
    case ControllerKind::Custom:
        return &mapping_->custom();
    case ControllerKind::Mouse:
        break;
    }
    return nullptr;
}

bool InputMapper::Start(const Context& context) {
    status_ = Status::Idle;
    if (!context.controllerMap) {
        Log::Warning("Input: re-mapping started without a controller map");
        return false;
    }
    // Target reads the stored context, so this must come before the lookup.
    context_ = context;
    Controller* controller = Target();
    if (!controller) {
        Log::Warning("Input: re-mapping has no {} controller {} to listen to",
                     ToString(context.controllerMap->controllerKind), context.controllerMap->controllerId);
        return false;
    }
    Snapshot(*controller);
    startNs_ = Time::state().unscaledTimeNs;
    status_ = Status::Listening;
    return true;
}

void InputMapper::Stop() {
    if (status_ != Status::Listening)
        return;
    status_ = Status::Idle;
    stopped.Raise();
}

// Buttons take the first slots and a pad's axes follow: with 20 buttons, axis 2 is slot 22. Poll
// indexes the same layout, so both must change together.
void InputMapper::Snapshot(const Controller& controller) {
    const bool pad = controller.type() == ControllerKind::Joystick;
    wasHeld_.assign(size_t(controller.buttonCount() + (pad ? controller.axisCount() : 0)), 0);
    for (int i = 0; i < controller.buttonCount(); ++i)
        wasHeld_[size_t(i)] = Pressed(controller, i, false);
    for (int i = 0; pad && i < controller.axisCount(); ++i)
        wasHeld_[size_t(controller.buttonCount() + i)] = Pressed(controller, i, true);
}

void InputMapper::Poll() {
    if (status_ != Status::Listening)
        return;
    // Unscaled time keeps the timeout running when game time is slowed or paused.
    if (double(Time::state().unscaledTimeNs - startNs_) / 1e9 >= kTimeoutSeconds) {
        Stop();
        return;
    }
    Controller* controller = Target();
    if (!controller) {
        Stop();
        return;
    }
    const ControllerKind kind = controller->type();
    const Pole pole = context_.actionRange == AxisRange::Negative ? Pole::Negative : Pole::Positive;
    std::optional<ElementAssignment> found;
    for (int i = 0; i < controller->buttonCount() && !found; ++i) {
        bool held = Pressed(*controller, i, false);
        bool fresh = held && !wasHeld_[size_t(i)];
        // Updated even when the press is not taken, so a key held at the start counts once it is
        // released and pressed again.
        wasHeld_[size_t(i)] = held;
        // Escape is passed over and the search goes on, so it cannot be bound from the keyboard.
        if (!fresh || (kind == ControllerKind::Keyboard && i == SDL_SCANCODE_ESCAPE))
            continue;
        ElementAssignment a;
        a.elementType = ElementType::Button;
        a.elementIdentifierId = i;
        if (kind == ControllerKind::Keyboard)
            if (auto name = ParseElementName(kind, FormatElementName(kind, ElementType::Button, i)))
                a.keyCode = name->keyCode;
        a.axisContribution = pole;
        found = a;
    }
    // Axes are looked at after the buttons, so a button pressed in the same poll wins.
    for (int i = 0; kind == ControllerKind::Joystick && i < controller->axisCount() && !found; ++i) {
        size_t slot = size_t(controller->buttonCount() + i);
        bool pushed = Pressed(*controller, i, true);
        bool fresh = pushed && !wasHeld_[slot];
        wasHeld_[slot] = pushed;
        if (!fresh)
            continue;
        // The half the player pushed, read like a button of the action's pole.
        ElementAssignment a;
        a.elementType = ElementType::Axis;
        a.elementIdentifierId = i;
        // A stick pushed to -0.9 binds the negative half, whichever pole of the action it drives.
        a.axisRange = controller->GetAxisRaw(i) > 0 ? AxisRange::Positive : AxisRange::Negative;
        a.axisContribution = pole;
        found = a;
    }
    if (found)
        Map(*found);
}

void InputMapper::Map(const ElementAssignment& assignment) {
    ElementAssignment a = assignment;
    a.actionId = context_.actionId;
    a.elementMapId = context_.elementMapId;
    const ElementMap& mapped = context_.controllerMap->ReplaceOrCreateElementMap(a);
    // Idle before the signals, so a handler that calls Stop does not raise stopped a second time.
    status_ = Status::Idle;
    inputMapped.Raise(mapped);
    stopped.Raise();
}

} // namespace engine::input
