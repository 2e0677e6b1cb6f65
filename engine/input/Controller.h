#pragma once
// One input device of the mapping layer (keyboard, mouse, a joystick or the touch controls): its
// identity, the raw state of its elements, per-axis calibration and, for joysticks, vibration.

#include "engine/input/ControllerMap.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::input {

struct AxisCalibration {
    float deadZone = 0.1f;
    float zero = 0;
    float min = -1;
    float max = 1;
    bool invert = false;
    float sensitivity = 1;

    // A magnitude at most the dead zone reads 0; above it the value is rescaled so that 1 stays 1.
    float Apply(float raw) const;
    std::string ToJson() const;
    // Null with `error` set when the text is malformed or a value out of range.
    static std::optional<AxisCalibration> FromJson(std::string_view text, std::string& error);
    bool operator==(const AxisCalibration&) const = default;
};

// Whose face-button printing a pad carries: the same south button reads "A" on one maker's pad,
// a cross on another's and "B" on a third's. Generic is any pad whose maker is not known.
enum class PadLayout { Generic, Xbox, PlayStation, Nintendo };

// "generic", "xbox", "playstation", "nintendo".
std::string_view ToString(PadLayout layout);
std::optional<PadLayout> ParsePadLayout(std::string_view text);

// A DualSense trigger's effect as this layer last set it: the pad does not report its own state.
enum class TriggerEffectState { Off, FeedbackIdle };
enum class TriggerSide { Left = 0, Right = 1 };

std::string_view ToString(TriggerEffectState state);

class Controller {
public:
    // The device's rumble: low- and high-frequency motor levels 0..65535 and a duration.
    using RumbleSink = std::function<void(uint16_t low, uint16_t high, uint32_t milliseconds)>;
    // The pad's own effect report (a DualSense's trigger effects), as SDL sends it.
    using EffectSink = std::function<void(const uint8_t* data, int size)>;
    // A DualSense effect report: the enable flags, then the right trigger's 11 bytes at 10 and the
    // left trigger's at 21.
    static constexpr int kEffectReportSize = 47;

    Controller(ControllerKind kind, int id, std::string name, int buttons, int axes);

    ControllerKind type() const { return kind_; }
    int id() const { return id_; }
    const std::string& name() const { return name_; }
    std::string hardwareTypeGuid = "00000000-0000-0000-0000-000000000000";
    std::string instanceGuid = "00000000-0000-0000-0000-000000000000";
    bool isGamepad = false;
    PadLayout padLayout = PadLayout::Generic;
    bool enabled = true;
    bool supportsVibration = false;
    int vibrationMotorCount = 0;
    // Unscaled seconds of the last frame in which the controller was active.
    double lastActiveTime = 0;

    int buttonCount() const { return int(buttons_.size()); }
    int axisCount() const { return int(axes_.size()); }
    // Device side; out-of-range elements are ignored.
    void SetButton(int index, bool down);
    void SetAxis(int index, float value);
    void ReleaseAll();
    bool GetButton(int index) const;
    // True when the button went down since the last poll, even if it is up again.
    bool WentDown(int index) const;
    float GetAxisRaw(int index) const;
    // Calibrated (dead zone, range, sensitivity, inversion).
    float GetAxis(int index) const;

    AxisCalibration GetCalibration(int axis) const;
    void SetCalibration(int axis, const AxisCalibration& calibration);
    // Every axis's calibration as one JSON text; `LoadCalibrationMap` takes it back whole or, with
    // `error` set, not at all (malformed, a bad value, or another number of axes).
    std::string CalibrationMapToJson() const;
    bool LoadCalibrationMap(std::string_view text, std::string& error);

    // Motor 0 is the low-frequency (left) motor, motor 1 the high-frequency (right) one; the level
    // is 0..1 for `seconds` of unscaled time.
    void SetVibration(int motor, float level, float seconds);
    void StopVibration();
    float GetVibration(int motor) const;
    void SetRumbleSink(RumbleSink sink) { rumble_ = std::move(sink); }

    // SDL's type for the pad is the DualSense's (a scripted pad: its name is "DualSense").
    bool isDualSense() const { return dualSense_; }
    void SetDualSense(bool dualSense) { dualSense_ = dualSense; }
    void SetEffectSink(EffectSink sink) { effect_ = std::move(sink); }
    // A DualSense trigger resists from `startPosition` (0..9) with `strength` (0..8); false, with
    // nothing sent, for another pad or a value out of range. Strength 0 turns the effect off.
    bool SetTriggerFeedback(TriggerSide side, int startPosition, int strength);
    TriggerEffectState GetTriggerEffectState(TriggerSide side) const { return triggers_[int(side)]; }
    // The effect report that makes a trigger resist as `SetTriggerFeedback` asks.
    static std::vector<uint8_t> FeedbackReport(TriggerSide side, int startPosition, int strength);

    // At the poll: ends motors whose time is up; clears the since-poll edges.
    void AdvanceVibration(int64_t nowNs);
    void ClearEdges();

private:
    void SendRumble(int64_t nowNs);

    ControllerKind kind_;
    int id_;
    std::string name_;
    std::vector<uint8_t> buttons_;
    std::vector<uint8_t> wentDown_;
    std::vector<float> axes_;
    std::vector<AxisCalibration> calibration_;
    struct Motor {
        float level = 0;
        int64_t endNs = 0;
    };
    std::vector<Motor> motors_;
    RumbleSink rumble_;
    EffectSink effect_;
    bool dualSense_ = false;
    TriggerEffectState triggers_[2] = {TriggerEffectState::Off, TriggerEffectState::Off};
};

} // namespace engine::input
