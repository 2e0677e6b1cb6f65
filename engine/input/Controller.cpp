/*
 * Holds the last state written for each button and axis and answers reads from it, passing axes
 * through their calibration. Presses are also latched until the edges are cleared, so a tap
 * shorter than a poll is still seen. Vibration is kept as a level and an end time per motor;
 * setting, stopping or expiry sends the combined state to the rumble sink. Trigger effects are
 * checked, remembered and sent as a byte report through a second sink.
 */
#include "engine/input/Controller.h"

#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/input/JsonFields.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine::input {

std::string_view ToString(PadLayout layout) {
    switch (layout) {
    case PadLayout::Xbox:
        return "xbox";
    case PadLayout::PlayStation:
        return "playstation";
    case PadLayout::Nintendo:
        return "nintendo";
    case PadLayout::Generic:
        break;
    }
    return "generic";
}

// Compares with the names ToString gives, so the spellings live in one place; a new layout must
// also be added to this list.
std::optional<PadLayout> ParsePadLayout(std::string_view text) {
    for (PadLayout layout :
         {PadLayout::Generic, PadLayout::Xbox, PadLayout::PlayStation, PadLayout::Nintendo})
        if (ToString(layout) == text)
            return layout;
    return std::nullopt;
}

// Each side of the zero point is scaled by its own span. With zero 0.2, min -1 and max 1, a raw
// 0.6 becomes 0.4 / 0.8 = 0.5 and a raw -0.4 becomes -0.6 / 1.2 = -0.5, before the dead zone.
float AxisCalibration::Apply(float raw) const {
    float v = raw - zero;
    float span = v >= 0 ? max - zero : zero - min;
    // A side without any span is left undivided, which avoids a division by zero.
    if (span > 0)
        v /= span;
    v = std::clamp(v, -1.0f, 1.0f);
    float magnitude = std::fabs(v);
    if (magnitude <= deadZone)
        return 0;
    // Stretches what lies above the dead zone back to 0..1, so the output starts from 0 at its
    // edge and does not jump. With a dead zone of 0.1, a magnitude of 0.55 gives 0.45 / 0.9 = 0.5.
    // Sensitivity comes after that, hence the second limit at 1.
    float scaled = (magnitude - deadZone) / (1 - deadZone) * sensitivity;
    scaled = std::min(scaled, 1.0f);
    float result = v < 0 ? -scaled : scaled;
    return invert ? -result : result;
}

std::string AxisCalibration::ToJson() const {
    nlohmann::ordered_json doc{{"deadZone", deadZone}, {"zero", zero},     {"min", min},
                               {"max", max},           {"invert", invert}, {"sensitivity", sensitivity}};
    return doc.dump();
}

std::string Controller::CalibrationMapToJson() const {
    nlohmann::ordered_json axes = nlohmann::ordered_json::array();
    // Each axis text is parsed again so that it is nested as an object and not as a quoted string.
    for (const AxisCalibration& c : calibration_)
        axes.push_back(nlohmann::ordered_json::parse(c.ToJson()));
    return nlohmann::ordered_json{{"axes", axes}}.dump();
}

bool Controller::LoadCalibrationMap(std::string_view text, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("axes") || !doc["axes"].is_array()) {
        error = "the calibration map is not an object with a list of axes";
        return false;
    }
    const auto& axes = doc["axes"];
    if (axes.size() != calibration_.size()) {
        error = "the calibration map has " + std::to_string(axes.size()) + " axes, the controller " +
                std::to_string(calibration_.size());
        return false;
    }
    // Gathers into a separate list and replaces the live one only when every axis has passed, so a
    // failure leaves the current calibration as it was.
    std::vector<AxisCalibration> read;
    for (const auto& axis : axes) {
        auto c = AxisCalibration::FromJson(axis.dump(), error);
        if (!c)
            return false;
        read.push_back(*c);
    }
    calibration_ = std::move(read);
    return true;
}

std::optional<AxisCalibration> AxisCalibration::FromJson(std::string_view text, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the calibration is not a JSON object";
        return std::nullopt;
    }
    try {
        AxisCalibration c;
        c.deadZone = JsonFloat(doc, "deadZone");
        c.zero = JsonFloat(doc, "zero");
        c.min = JsonFloat(doc, "min");
        c.max = JsonFloat(doc, "max");
        c.invert = JsonBool(doc, "invert");
        c.sensitivity = JsonFloat(doc, "sensitivity");
        // These limits protect the arithmetic in Apply: a dead zone below 1 keeps its divisor
        // above zero, and min <= zero <= max keeps both spans from being negative.
        bool ok = std::isfinite(c.deadZone) && c.deadZone >= 0 && c.deadZone < 1 && std::isfinite(c.zero) &&
                  std::isfinite(c.min) && std::isfinite(c.max) && c.min <= c.zero && c.zero <= c.max &&
                  std::isfinite(c.sensitivity) && c.sensitivity > 0;
        if (!ok) {
            error = "a calibration value is out of range";
            return std::nullopt;
        }
        return c;
    } catch (const JsonFieldError& e) {
        error = e.message;
        return std::nullopt;
    }
}

// Negative counts become 0 before the conversion to size_t, which would otherwise turn them into
// huge sizes. The element counts stay fixed from here on.
Controller::Controller(ControllerKind kind, int id, std::string name, int buttons, int axes)
    : kind_(kind), id_(id), name_(std::move(name)), buttons_(size_t(std::max(buttons, 0))),
      wentDown_(size_t(std::max(buttons, 0))), axes_(size_t(std::max(axes, 0))),
      calibration_(size_t(std::max(axes, 0))) {
    // Only joystick axes are calibrated; the touch controls' axes are read as written.
    if (kind != ControllerKind::Joystick)
        for (AxisCalibration& c : calibration_)
            c.deadZone = 0;
}

// Only a change from up to down sets the latch: repeated downs while held add nothing, and a
// release leaves it set until ClearEdges.
void Controller::SetButton(int index, bool down) {
    if (index < 0 || index >= buttonCount())
        return;
    if (down && !buttons_[index])
        wentDown_[index] = 1;
    buttons_[index] = down;
}

// A value that is not finite is dropped and the axis keeps its previous one, since clamping would
// let NaN through.
void Controller::SetAxis(int index, float value) {
    if (index < 0 || index >= axisCount() || !std::isfinite(value))
        return;
    axes_[index] = std::clamp(value, -1.0f, 1.0f);
}

// Leaves the latched presses alone, so a button pressed since the last ClearEdges still counts as
// having gone down.
void Controller::ReleaseAll() {
    std::fill(buttons_.begin(), buttons_.end(), 0);
    std::fill(axes_.begin(), axes_.end(), 0.0f);
}

bool Controller::GetButton(int index) const {
    return index >= 0 && index < buttonCount() && buttons_[index];
}

bool Controller::WentDown(int index) const {
    return index >= 0 && index < buttonCount() && wentDown_[index];
}

float Controller::GetAxisRaw(int index) const {
    return index >= 0 && index < axisCount() ? axes_[index] : 0.0f;
}

float Controller::GetAxis(int index) const {
    return index >= 0 && index < axisCount() ? calibration_[index].Apply(axes_[index]) : 0.0f;
}

AxisCalibration Controller::GetCalibration(int axis) const {
    return axis >= 0 && axis < axisCount() ? calibration_[axis] : AxisCalibration{};
}

void Controller::SetCalibration(int axis, const AxisCalibration& calibration) {
    if (axis >= 0 && axis < axisCount())
        calibration_[axis] = calibration;
}

void Controller::SetVibration(int motor, float level, float seconds) {
    if (!supportsVibration || motor < 0 || motor >= vibrationMotorCount)
        return;
    // Motor slots are made on first use, because the motor count is a public field set after
    // construction.
    if (motors_.size() < size_t(vibrationMotorCount))
        motors_.resize(size_t(vibrationMotorCount));
    int64_t now = Time::state().unscaledTimeNs;
    level = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
    seconds = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    motors_[motor].level = level;
    // The end is kept as an absolute time in nanoseconds: 0.25 seconds is now + 250000000. A new
    // call for the same motor replaces both level and end, so durations do not add up.
    motors_[motor].endNs = now + int64_t(std::nearbyint(double(seconds) * 1e9));
    SendRumble(now);
}

// With all motors cleared no time remains, so SendRumble sends zero levels and a zero duration.
void Controller::StopVibration() {
    for (Motor& m : motors_)
        m = Motor{};
    if (supportsVibration)
        SendRumble(Time::state().unscaledTimeNs);
}

float Controller::GetVibration(int motor) const {
    return motor >= 0 && motor < int(motors_.size()) ? motors_[motor].level : 0.0f;
}

// Sends only when a motor has just ended, not at each poll. If motor 0 runs for 1 second and motor
// 1 for 0.2, then at 0.2 seconds motor 1 is cleared and motor 0 is sent again with the remaining
// 800 ms.
void Controller::AdvanceVibration(int64_t nowNs) {
    bool ended = false;
    for (Motor& m : motors_)
        if (m.level > 0 && m.endNs <= nowNs) {
            m = Motor{};
            ended = true;
        }
    if (ended)
        SendRumble(nowNs);
}

void Controller::ClearEdges() {
    std::fill(wentDown_.begin(), wentDown_.end(), 0);
}

// SDL takes both motors with one duration, so both levels go again with the longest remaining time;
// the shorter one is re-sent as 0 when it ends.
void Controller::SendRumble(int64_t nowNs) {
    if (!rumble_)
        return;
    // A pad with a single motor has no second slot, so the missing level reads as 0. Full level 1
    // becomes 65535.
    auto levelOf = [&](size_t motor) {
        if (motor >= motors_.size())
            return uint16_t(0);
        return uint16_t(std::nearbyint(motors_[motor].level * 65535.0f));
    };
    // Starting from 0 means an end time already past cannot make the duration negative, which
    // would wrap in the unsigned conversion below.
    int64_t remaining = 0;
    for (const Motor& m : motors_)
        if (m.level > 0)
            remaining = std::max(remaining, m.endNs - nowNs);
    uint32_t ms = uint32_t(std::nearbyint(double(remaining) / 1e6));
    uint16_t low = levelOf(0), high = levelOf(1);
    // Less than half a millisecond rounds to 0 and is sent as a stop.
    if (ms == 0)
        low = high = 0;
    if (PlayTrace::IsOpen())
        PlayTrace::Write("haptic", fmt::format("rumble {} {} {} {}", PlayTrace::Quote(name_), low, high, ms));
    rumble_(low, high, ms);
}

std::string_view ToString(TriggerEffectState state) {
    return state == TriggerEffectState::FeedbackIdle ? "FeedbackIdle" : "Off";
}

// The range is not checked here: SetTriggerFeedback does that for its own calls, and other callers
// must pass a start of 0..9 and a strength of 0..8.
std::vector<uint8_t> Controller::FeedbackReport(TriggerSide side, int startPosition, int strength) {
    std::vector<uint8_t> report(kEffectReportSize, 0);
    // The enable flags: bit 2 for the right trigger's effect, bit 3 for the left's.
    report[0] = side == TriggerSide::Right ? 0x04 : 0x08;
    uint8_t* effect = report.data() + (side == TriggerSide::Right ? 10 : 21);
    // Has to come before the packing below, where strength - 1 would be negative.
    if (strength == 0) {
        effect[0] = 0x05; // off
        return report;
    }
    // Feedback: one resistance from the start zone to the end, a bit per zone and three bits of
    // strength per zone.
    uint16_t zones = 0;
    // Strengths 1..8 are stored as 0..7 to fit three bits, and ten zones use 30 of the 32 bits.
    // Start 7 with strength 3 sets zone bits 7, 8 and 9, so zones is 0x0380 and forces is
    // 0x12400000. Sent low byte first, the effect reads 21 80 03 00 00 40 12.
    uint32_t forces = 0;
    for (int zone = startPosition; zone < 10; ++zone) {
        zones = uint16_t(zones | (1u << zone));
        forces |= uint32_t(strength - 1) << (3 * zone);
    }
    effect[0] = 0x21;
    effect[1] = uint8_t(zones & 0xff);
    effect[2] = uint8_t(zones >> 8);
    for (int i = 0; i < 4; ++i)
        effect[3 + i] = uint8_t((forces >> (8 * i)) & 0xff);
    return report;
}

bool Controller::SetTriggerFeedback(TriggerSide side, int startPosition, int strength) {
    if (!dualSense_ || startPosition < 0 || startPosition > 9 || strength < 0 || strength > 8)
        return false;
    // The state is recorded even when no effect sink is set, so true means the request was
    // accepted, not that a report reached a device.
    triggers_[int(side)] = strength == 0 ? TriggerEffectState::Off : TriggerEffectState::FeedbackIdle;
    if (PlayTrace::IsOpen())
        PlayTrace::Write("haptic", fmt::format("trigger {} {} {} {} {}", PlayTrace::Quote(name_),
                                               side == TriggerSide::Left ? "left" : "right",
                                               strength == 0 ? "off" : "feedback", startPosition, strength));
    if (effect_) {
        const std::vector<uint8_t> report = FeedbackReport(side, startPosition, strength);
        effect_(report.data(), int(report.size()));
    }
    return true;
}

} // namespace engine::input
