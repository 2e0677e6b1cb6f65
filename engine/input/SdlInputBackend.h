#pragma once
// The SDL2 device source of the mapping layer: keys by scancode, pads through SDL_GameController
// (general joysticks with raw elements otherwise) and their rumble, fed by the engine's one event pump.

#include "engine/input/InputMapping.h"

#include <map>
#include <vector>

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace engine::input {

class SdlInputBackend final : public InputBackend {
public:
    // Opens SDL's game-controller and event subsystems (no video needed) and attaches to the
    // engine's mapping layer; check `isReady`.
    SdlInputBackend();
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    bool isReady() const { return ready_; }

    // The engine's event pump hands every event here; it is kept for the next poll.
    static void Dispatch(const SDL_Event& event);

    void BeforePoll() override;

private:
    void Handle(const SDL_Event& event);
    void AddController(int deviceIndex);
    void AddGeneralJoystick(int deviceIndex);
    void Remove(int instanceId);

    InputMapping* mapping_;
    bool ready_ = false;
    std::vector<SDL_Event> queue_;
    std::map<int, _SDL_GameController*> controllers_;
    std::map<int, _SDL_Joystick*> joysticks_;
};

} // namespace engine::input
