#pragma once
// The game's haptics: light, medium and heavy pulses and a continuous vibration per character,
// served by the phone's haptics or a pad's rumble and scaled by the player's vibration level.

#include "engine/async/Task.h"
#include "game/services/GameSettings.h"

#include <cstdint>
#include <map>

namespace engine {
class GameObject;
namespace input {
class Controller;
}
} // namespace engine

enum class PlayerType : int32_t { Duvev = 0, Toast = 1, ZURI = 2 };

class VeskVibration {
public:
    VeskVibration() = delete;

    // Owners of the continuous vibration: instance id to the scaled game time it started.
    static inline std::map<int64_t, float> PlayTimeStamp;
    static inline int32_t KittyJoystickId = -1;
    static inline int32_t ToastJoystickId = -1;
    // Set by the key-binding store after every load; no haptics rule reads it yet.
    static inline bool KeyBindingAllowVibration = true;
    static inline bool HaveDualSenseVibration = false;
    static inline int32_t DualSenseTriggerEffectJoystickId = -1;

    static bool AllowVibration();
    static float VibrationFactor();
    static bool IsPlayLoopSettingOn();

    static void Light(PlayerType playerType);
    static void Medium(PlayerType playerType);
    static void Heavy(PlayerType playerType);
    static void Light(int delayFrame, PlayerType playerType);
    static void Medium(int delayFrame, PlayerType playerType);
    static void Heavy(int delayFrame, PlayerType playerType);
    static void SimpleLoop(engine::GameObject* playGO, PlayerType playerType);
    static void StopLoop(engine::GameObject* playGO, PlayerType playerType);
    static void UnregisterLoop(engine::GameObject* playGO, PlayerType playerType);
    static void ClearAllHaptic();

    // Installs the settings' output that passes the level on to the phone's haptics.
    static void RegisterSettingsOutput();

private:
    enum class Rumble { Light, Medium, Heavy, Loop, Stop };
    static bool IsPhoneCase();
    static void Pulse(Rumble rumble, PlayerType playerType);
    static void DelayedPulse(int delayFrame, Rumble rumble, PlayerType playerType);
    static engine::Task<void> DelayedPulseTask(int delayFrame, Rumble rumble, PlayerType playerType);
    static void FireDelayedPulse(void* slot);
    static void StartLoop(PlayerType playerType);
    static void StopLoopVibration(PlayerType playerType);
    static void Route(Rumble rumble, PlayerType playerType);
    static void Apply(engine::input::Controller& pad, Rumble rumble);
};
