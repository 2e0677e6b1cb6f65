/*
 * Turns requests for pulses and loops into calls on the phone's haptics or a pad's motors.
 * Immediate and delayed pulses meet in Pulse, which checks the setting, picks phone or pad and
 * restarts the loop while PlayTimeStamp has owners. For pads, Route chooses the controllers from
 * the two joystick ids and Apply turns the strength into motor, level and duration. Loops are
 * tracked per owning object: SimpleLoop adds an owner, UnregisterLoop removes one, and the
 * vibration stops when none is left.
 */
#include "game/services/VeskVibration.h"

#include "engine/async/DelayedCall.h"
#include "engine/async/Waits.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/input/InputMapping.h"
#include "engine/services/PhoneHaptics.h"

#include <array>

using engine::input::Controller;
using engine::input::ControllerKind;
using engine::input::InputMapping;
using engine::services::PhoneHaptics;

namespace {

class HapticsOutput final : public ISettingsHapticsOutput {
public:
    void SetOutputLevel(float level) override { PhoneHaptics::Get().SetOutputLevel(level); }
};

HapticsOutput gOutput;

// Pulses waiting their frames, each in a wait of its own so that they go off at the pass and in the
// order a task per pulse would, without a coroutine frame per pulse: a landing and a flip a few frames
// apart keep no more than a few waiting.
struct DelayedPulseSlot {
    engine::DelayedCall call;
    // Kept as an int because Rumble is private to VeskVibration and cannot be named here;
    // FireDelayedPulse casts it back.
    int rumble = 0;
    PlayerType playerType = PlayerType::ZURI;
};
std::array<DelayedPulseSlot, 8> gDelayedPulses;

// Waiting pulses are stopped along with the reset, so none of them fires into the state set up
// below.
const bool kResetRegistered = engine::StaticReset::Register([] {
    for (DelayedPulseSlot& slot : gDelayedPulses)
        slot.call.Stop();
    VeskVibration::PlayTimeStamp.clear();
    VeskVibration::KittyJoystickId = -1;
    VeskVibration::ToastJoystickId = -1;
    VeskVibration::KeyBindingAllowVibration = true;
    VeskVibration::HaveDualSenseVibration = false;
    VeskVibration::DualSenseTriggerEffectJoystickId = -1;
    VeskVibration::RegisterSettingsOutput();
});

// The comma expression runs the registration during static initialisation and then gives the
// constant its value.
const bool kOutputRegistered = (VeskVibration::RegisterSettingsOutput(), true);

} // namespace

void VeskVibration::RegisterSettingsOutput() {
    GameSettings::RegisterHapticsOutput(&gOutput);
}

bool VeskVibration::AllowVibration() {
    return GameSettings::instance()->VibrateOn;
}

float VeskVibration::VibrationFactor() {
    return GameSettings::instance()->VibrationLevel;
}

// A loop needs a level above one half: at exactly 0.5 no loop starts, while single pulses still
// play at that level.
bool VeskVibration::IsPlayLoopSettingOn() {
    return VibrationFactor() > 0.5f;
}

// True when the phone itself should vibrate: the last active controller is a custom one or a
// joystick without rumble. Without a mapping or a last controller the answer is false, and the
// request goes to Route instead.
bool VeskVibration::IsPhoneCase() {
    if (!engine::Application::isPhone())
        return false;
    InputMapping* mapping = InputMapping::TryGet();
    Controller* last = mapping ? mapping->lastActiveController() : nullptr;
    if (!last)
        return false;
    return last->type() == ControllerKind::Custom ||
           (last->type() == ControllerKind::Joystick && !last->supportsVibration);
}

void VeskVibration::Light(PlayerType playerType) {
    Pulse(Rumble::Light, playerType);
}
void VeskVibration::Medium(PlayerType playerType) {
    Pulse(Rumble::Medium, playerType);
}
void VeskVibration::Heavy(PlayerType playerType) {
    Pulse(Rumble::Heavy, playerType);
}
void VeskVibration::Light(int delayFrame, PlayerType playerType) {
    DelayedPulse(delayFrame, Rumble::Light, playerType);
}
void VeskVibration::Medium(int delayFrame, PlayerType playerType) {
    DelayedPulse(delayFrame, Rumble::Medium, playerType);
}
void VeskVibration::Heavy(int delayFrame, PlayerType playerType) {
    DelayedPulse(delayFrame, Rumble::Heavy, playerType);
}

// Takes the first idle slot. With all eight pending, a ninth pulse runs as a task of its own, so
// none is dropped. The slot is filled before the call starts, because the callback reads the pulse
// through the slot's address, which stays valid as the array is static.
void VeskVibration::DelayedPulse(int delayFrame, Rumble rumble, PlayerType playerType) {
    for (DelayedPulseSlot& slot : gDelayedPulses)
        if (!slot.call.pending()) {
            slot.rumble = static_cast<int>(rumble);
            slot.playerType = playerType;
            slot.call.StartFrames(delayFrame, {}, &VeskVibration::FireDelayedPulse, &slot);
            return;
        }
    DelayedPulseTask(delayFrame, rumble, playerType).Forget();
}

// Going through Pulse means that the vibration setting and the active controller are judged when
// the pulse fires, not when it was requested.
void VeskVibration::FireDelayedPulse(void* slot) {
    const auto& pulse = *static_cast<const DelayedPulseSlot*>(slot);
    Pulse(static_cast<Rumble>(pulse.rumble), pulse.playerType);
}

engine::Task<void> VeskVibration::DelayedPulseTask(int delayFrame, Rumble rumble, PlayerType playerType) {
    co_await engine::DelayFrame(delayFrame);
    Pulse(rumble, playerType);
}

void VeskVibration::Pulse(Rumble rumble, PlayerType playerType) {
    if (!AllowVibration())
        return;
    if (IsPhoneCase()) {
        const PhoneHaptics::Preset preset = rumble == Rumble::Light    ? PhoneHaptics::Preset::SoftImpact
                                            : rumble == Rumble::Medium ? PhoneHaptics::Preset::MediumImpact
                                                                       : PhoneHaptics::Preset::HeavyImpact;
        PhoneHaptics::Get().PlayPreset(preset);
    } else {
        Route(rumble, playerType);
    }
    // A pulse overwrites the pad's motors, so the continuous vibration is started again after it.
    if (!PlayTimeStamp.empty())
        StartLoop(playerType);
}

// Does not look at AllowVibration itself; both callers have checked it. The phone gets fixed
// values here, while a pad's loop is scaled by the level in Apply.
void VeskVibration::StartLoop(PlayerType playerType) {
    if (!IsPlayLoopSettingOn())
        return;
    if (IsPhoneCase())
        PhoneHaptics::Get().PlayConstant(0.25f, 0.2f, 20);
    else
        Route(Rumble::Loop, playerType);
}

// A phone's haptics are stopped without asking IsPhoneCase, since the active controller may have
// changed after the loop began. Connected pads are then stopped as well.
void VeskVibration::StopLoopVibration(PlayerType playerType) {
    if (engine::Application::isPhone()) {
        PhoneHaptics::Get().Stop();
        InputMapping* mapping = InputMapping::TryGet();
        if (!mapping || !mapping->isReady() || mapping->joysticks().empty())
            return;
    }
    Route(Rumble::Stop, playerType);
}

void VeskVibration::SimpleLoop(engine::GameObject* playGO, PlayerType playerType) {
    if (!AllowVibration() || !playGO)
        return;
    StartLoop(playerType);
    // The owner is recorded even if StartLoop declined because of a low level, so a later pulse
    // can start the loop once the level is above 0.5. A repeated call by the same object only
    // renews its time.
    PlayTimeStamp[playGO->GetInstanceID()] = engine::Time::time();
}

void VeskVibration::StopLoop(engine::GameObject* playGO, PlayerType playerType) {
    UnregisterLoop(playGO, playerType);
}

// A null object removes no owner, but the vibration is still stopped if there are none.
void VeskVibration::UnregisterLoop(engine::GameObject* playGO, PlayerType playerType) {
    if (playGO)
        PlayTimeStamp.erase(playGO->GetInstanceID());
    if (PlayTimeStamp.empty())
        StopLoopVibration(playerType);
}

void VeskVibration::ClearAllHaptic() {
    PlayTimeStamp.clear();
    StopLoopVibration(PlayerType::ZURI);
}

void VeskVibration::Route(Rumble rumble, PlayerType playerType) {
    InputMapping* mapping = InputMapping::TryGet();
    if (!mapping || !mapping->isReady())
        return;
    // Equal ids, as at the start when both are -1, mean that no pad belongs to one character
    // alone. A vibration then goes to the last active joystick, but a stop goes to every joystick,
    // because another one may have been active when the loop began.
    if (KittyJoystickId == ToastJoystickId) {
        if (rumble == Rumble::Stop) {
            for (Controller* pad : mapping->joysticks())
                Apply(*pad, rumble);
        } else if (Controller* pad = mapping->lastActiveJoystick()) {
            Apply(*pad, rumble);
        }
        return;
    }
    // With ids 0 and 1, Duvev reaches pad 0, Toast pad 1 and ZURI both. An id without a connected
    // joystick is passed over.
    auto apply = [&](int32_t id) {
        if (Controller* pad = mapping->GetJoystick(id))
            Apply(*pad, rumble);
    };
    if (playerType == PlayerType::Duvev || playerType == PlayerType::ZURI)
        apply(KittyJoystickId);
    if (playerType == PlayerType::Toast || playerType == PlayerType::ZURI)
        apply(ToastJoystickId);
}

void VeskVibration::Apply(Controller& pad, Rumble rumble) {
    if (!pad.supportsVibration)
        return;
    // The level scales every strength. At 0.5, a light pulse drives motor 1 at 0.5 on a pad with
    // two motors, but motor 0 at only 0.1 on a pad with one; a medium pulse drives motor 0 at 0.3
    // on either.
    const float level = VibrationFactor();
    const bool twoMotors = pad.vibrationMotorCount >= 2;
    switch (rumble) {
    case Rumble::Light:
        if (twoMotors)
            pad.SetVibration(1, level, 0.1f);
        else
            pad.SetVibration(0, level * 0.2f, 0.1f);
        break;
    case Rumble::Medium:
        pad.SetVibration(0, level * 0.6f, 0.2f);
        break;
    case Rumble::Heavy:
        pad.SetVibration(0, level, 0.2f);
        if (twoMotors)
            pad.SetVibration(1, level, 0.2f);
        break;
    case Rumble::Loop:
        if (twoMotors)
            pad.SetVibration(1, level * 0.7f, 20);
        else
            pad.SetVibration(0, level * 0.3f, 20);
        break;
    case Rumble::Stop:
        pad.StopVibration();
        break;
    }
}
