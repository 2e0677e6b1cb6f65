/*
 * Turns SDL events into key, button and axis state in the mapping layer, and carries rumble and
 * controller effects back to the devices through sinks that capture the open SDL handle. Events
 * gather in a queue, filled by Dispatch or, when the engine has no window, by BeforePoll itself,
 * and BeforePoll then handles them in queue order. A device is opened by its device index but
 * known by its instance id from then on, in one map for game controllers and another for other
 * joysticks. The sinks hold raw handles, so they are cleared before a handle is closed.
 */
#include "engine/input/SdlInputBackend.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace engine::input {

namespace {

// The instance that Dispatch feeds: the last one whose constructor succeeded. While it is null,
// dispatched events are dropped.
SdlInputBackend* gCurrent = nullptr;

const bool gResetRegistered = StaticReset::Register([] { gCurrent = nullptr; });

float AxisValue(int16_t value) {
    // The int16 range is lopsided: 32767 gives exactly 1, but -32768 gives about -1.00003, which
    // the clamp brings back to -1.
    return std::clamp(float(value) / 32767.0f, -1.0f, 1.0f);
}

PadLayout PadLayoutOf(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return PadLayout::Xbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return PadLayout::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return PadLayout::Nintendo;
    default:
        return PadLayout::Generic;
    }
}

std::string GuidText(SDL_JoystickGUID guid) {
    const uint8_t* b = guid.data;
    // 32 hex digits, 4 dashes and the terminator take 37 characters. Bytes are printed in stored
    // order with no swapping, so a GUID that starts 03 00 00 00 begins "03000000-".
    char text[40];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

} // namespace

SdlInputBackend::SdlInputBackend() : mapping_(&InputMapping::Get()) {
    (void)gResetRegistered;
    // Buttons by position: "a" is the bottom face button on every pad, whatever its label says.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // On failure the object stays detached with `ready_` false, which also tells the destructor
    // that there is nothing to undo.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        Log::Error("Input: SDL game controllers are unavailable: {}", SDL_GetError());
        return;
    }
    ready_ = true;
    gCurrent = this;
    mapping_->AddBackend(this);
}

SdlInputBackend::~SdlInputBackend() {
    if (!ready_)
        return;
    // A backend built later may have taken the slot, and its events must keep flowing.
    if (gCurrent == this)
        gCurrent = nullptr;
    // The mapping layer may already be gone or replaced, so the stored pointer is used only if it
    // is still the live one.
    if (InputMapping* mapping = InputMapping::TryGet(); mapping == mapping_) {
        mapping_->RemoveBackend(this);
        for (auto& [id, handle] : controllers_)
            if (Controller* pad = mapping_->GetJoystick(id)) {
                pad->SetRumbleSink(nullptr);
                pad->SetEffectSink(nullptr);
            }
        for (auto& [id, handle] : joysticks_)
            if (Controller* pad = mapping_->GetJoystick(id))
                pad->SetRumbleSink(nullptr);
    }
    for (auto& [id, handle] : controllers_)
        SDL_GameControllerClose(handle);
    for (auto& [id, handle] : joysticks_)
        SDL_JoystickClose(handle);
    // SDL counts subsystem starts, so this balances the constructor's call; it comes after the
    // handles are closed, as they belong to that subsystem.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

void SdlInputBackend::Dispatch(const SDL_Event& event) {
    if (gCurrent)
        gCurrent->queue_.push_back(event);
}

void SdlInputBackend::BeforePoll() {
    // Without a window nothing else pumps; take only the device events, so that no window event
    // could ever be lost to this reader.
    if (!Engine::Current().window()) {
        // SDL_PeepEvents does not pump by itself when getting events.
        SDL_PumpEvents();
        SDL_Event events[64];
        // Both ends are inclusive. The second range spans SDL's joystick and game controller
        // events, which are numbered just below the finger events. Ranges are drained in turn, so
        // keys are queued ahead of pad events even if they came later.
        const std::pair<Uint32, Uint32> ranges[] = {{SDL_KEYDOWN, SDL_KEYUP},
                                                    {SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1}};
        for (auto [first, last] : ranges) {
            int count = 0;
            // 150 waiting events are taken as 64, 64 and 22, and then a count of 0 ends the loop;
            // so does a negative count, SDL's error result.
            while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, first, last)) > 0)
                queue_.insert(queue_.end(), events, events + count);
        }
    }
    // Handling works on a separate list, so an event dispatched meanwhile waits for the next poll
    // instead of invalidating the loop. A moved-from vector has no guaranteed content, hence the
    // clear.
    auto pending = std::move(queue_);
    queue_.clear();
    for (const SDL_Event& event : pending)
        Handle(event);
}

void SdlInputBackend::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.repeat == 0)
            mapping_->SetKey(int(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
        break;
    case SDL_WINDOWEVENT:
        // The release of a key held while focus is elsewhere never arrives.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            mapping_->ReleaseKeys();
        break;
    case SDL_CONTROLLERDEVICEADDED:
        AddController(event.cdevice.which);
        break;
    case SDL_JOYDEVICEADDED:
        // SDL announces a game controller as a plain joystick too; that one is left to
        // AddController. In both added events `which` is a device index, in the removed ones an
        // instance id.
        if (!SDL_IsGameController(event.jdevice.which))
            AddGeneralJoystick(event.jdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEREMOVED:
        Remove(event.type == SDL_CONTROLLERDEVICEREMOVED ? event.cdevice.which : event.jdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // An open controller also raises raw joystick events with their own element numbers.
        // Checking the matching map here and in the joystick cases keeps the two numberings apart.
        if (controllers_.contains(event.cbutton.which))
            if (Controller* pad = mapping_->GetJoystick(event.cbutton.which))
                pad->SetButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (controllers_.contains(event.caxis.which))
            if (Controller* pad = mapping_->GetJoystick(event.caxis.which)) {
                float value = AxisValue(event.caxis.value);
                bool trigger = event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                               event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
                // Triggers run from 0 to 1, so a negative reading counts as released; sticks keep
                // their sign.
                pad->SetAxis(event.caxis.axis, trigger ? std::max(value, 0.0f) : value);
            }
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (joysticks_.contains(event.jbutton.which))
            if (Controller* stick = mapping_->GetJoystick(event.jbutton.which))
                stick->SetButton(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
        break;
    case SDL_JOYAXISMOTION:
        if (joysticks_.contains(event.jaxis.which))
            if (Controller* stick = mapping_->GetJoystick(event.jaxis.which))
                stick->SetAxis(event.jaxis.axis, AxisValue(event.jaxis.value));
        break;
    default:
        break;
    }
}

void SdlInputBackend::AddController(int deviceIndex) {
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        Log::Warning("Input: a game controller could not be opened: {}", SDL_GetError());
        return;
    }
    // This joystick belongs to the controller handle and is not closed separately.
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(handle);
    int id = int(SDL_JoystickInstanceID(joystick));
    // SDL reports the pads present at start-up once more; the first opening stands.
    if (controllers_.contains(id)) {
        // Opening an open controller again only adds a reference, so this close drops that one and
        // the stored handle stays valid.
        SDL_GameControllerClose(handle);
        return;
    }
    controllers_[id] = handle;
    JoystickInfo info;
    info.id = id;
    const char* name = SDL_GameControllerName(handle);
    // SDL may have no name, and building a std::string from null is undefined.
    info.name = name ? name : "Game Controller";
    info.hardwareTypeGuid = GuidText(SDL_JoystickGetGUID(joystick));
    info.isGamepad = true;
    info.padLayout = PadLayoutOf(SDL_GameControllerGetType(handle));
    info.supportsVibration = SDL_GameControllerHasRumble(handle) == SDL_TRUE;
    info.motors = info.supportsVibration ? 2 : 0;
    Controller& pad = mapping_->AddJoystick(info);
    pad.SetRumbleSink([handle](uint16_t low, uint16_t high, uint32_t ms) {
        SDL_GameControllerRumble(handle, low, high, ms);
    });
    pad.SetDualSense(SDL_GameControllerGetType(handle) == SDL_CONTROLLER_TYPE_PS5);
    pad.SetEffectSink(
        [handle](const uint8_t* data, int size) { SDL_GameControllerSendEffect(handle, data, size); });
}

void SdlInputBackend::AddGeneralJoystick(int deviceIndex) {
    SDL_Joystick* handle = SDL_JoystickOpen(deviceIndex);
    if (!handle) {
        Log::Warning("Input: a joystick could not be opened: {}", SDL_GetError());
        return;
    }
    int id = int(SDL_JoystickInstanceID(handle));
    if (joysticks_.contains(id)) {
        SDL_JoystickClose(handle);
        return;
    }
    joysticks_[id] = handle;
    JoystickInfo info;
    info.id = id;
    const char* name = SDL_JoystickName(handle);
    info.name = name ? name : "Joystick";
    info.hardwareTypeGuid = GuidText(SDL_JoystickGetGUID(handle));
    info.isGamepad = false;
    // SDL returns a negative count on error, which is stored as no elements.
    info.buttons = std::max(0, SDL_JoystickNumButtons(handle));
    info.axes = std::max(0, SDL_JoystickNumAxes(handle));
    info.supportsVibration = SDL_JoystickHasRumble(handle) == SDL_TRUE;
    info.motors = info.supportsVibration ? 2 : 0;
    Controller& stick = mapping_->AddJoystick(info);
    stick.SetRumbleSink(
        [handle](uint16_t low, uint16_t high, uint32_t ms) { SDL_JoystickRumble(handle, low, high, ms); });
}

// Unplugging a game controller raises both removed events. The first call does the work, and the
// second finds neither map entry and leaves the mapping layer alone.
void SdlInputBackend::Remove(int instanceId) {
    bool known = false;
    if (auto it = controllers_.find(instanceId); it != controllers_.end()) {
        known = true;
        if (Controller* pad = mapping_->GetJoystick(instanceId)) {
            pad->SetRumbleSink(nullptr);
            pad->SetEffectSink(nullptr);
        }
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
    }
    if (auto it = joysticks_.find(instanceId); it != joysticks_.end()) {
        known = true;
        if (Controller* stick = mapping_->GetJoystick(instanceId))
            stick->SetRumbleSink(nullptr);
        SDL_JoystickClose(it->second);
        joysticks_.erase(it);
    }
    // Comes last, so whatever the removal triggers finds the sinks already cleared and cannot
    // reach a closed handle.
    if (known)
        mapping_->RemoveJoystick(instanceId);
}

} // namespace engine::input
