/*
 * Records haptic requests instead of playing them. Each public call fills a Call with an operation
 * name and the fields that belong to it; Add then stamps the frame, logs it, traces it and stores
 * it. Add picks the traced arguments by operation name, so a new operation with arguments needs
 * its own branch there.
 */
#include "engine/services/PhoneHaptics.h"

#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"

namespace engine::services {

void PhoneHaptics::Add(Call call) {
    call.frame = Time::frameCount();
    Log::Debug("Phone haptics {} (recorded; this machine has no haptics)", call.operation);
    if (PlayTrace::IsOpen()) {
        std::string args;
        if (call.operation == "preset")
            args = call.preset == Preset::SoftImpact     ? "SoftImpact"
                   : call.preset == Preset::MediumImpact ? "MediumImpact"
                                                         : "HeavyImpact";
        else if (call.operation == "constant")
            args = PlayTrace::Number(call.amplitude) + " " + PlayTrace::Number(call.frequency) + " " +
                   PlayTrace::Number(call.seconds);
        else if (call.operation == "level")
            args = PlayTrace::Number(call.level);
        // A stop has no arguments and is traced as the bare word, without a trailing space.
        PlayTrace::Write("haptic", args.empty() ? call.operation : call.operation + " " + args);
    }
    // Moved only now, because the log and the trace above still read the call.
    calls_.push_back(std::move(call));
}

void PhoneHaptics::PlayPreset(Preset preset) {
    Call call;
    call.operation = "preset";
    call.preset = preset;
    Add(std::move(call));
}

void PhoneHaptics::PlayConstant(float amplitude, float frequency, float seconds) {
    Call call;
    call.operation = "constant";
    call.amplitude = amplitude;
    call.frequency = frequency;
    call.seconds = seconds;
    Add(std::move(call));
}

void PhoneHaptics::SetOutputLevel(float level) {
    // Kept as given, without clamping, besides being recorded as a call.
    outputLevel_ = level;
    Call call;
    call.operation = "level";
    call.level = level;
    Add(std::move(call));
}

void PhoneHaptics::Stop() {
    Call call;
    call.operation = "stop";
    Add(std::move(call));
}

} // namespace engine::services
