#pragma once
// The phone's haptics: preset impacts, a constant pattern, an output level and stop. This machine
// has no haptics motor, so every call is recorded (desktop and phone-platform runs alike).

#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace engine::services {

class PhoneHaptics final : public EngineModule {
public:
    enum class Preset { SoftImpact, MediumImpact, HeavyImpact };
    struct Call {
        int64_t frame = 0;
        // "preset", "constant", "level" or "stop".
        std::string operation;
        Preset preset = Preset::SoftImpact;
        float amplitude = 0;
        float frequency = 0;
        float seconds = 0;
        float level = 0;
    };

    static PhoneHaptics& Get() { return Engine::Current().GetModule<PhoneHaptics>(); }

    void PlayPreset(Preset preset);
    void PlayConstant(float amplitude, float frequency, float seconds);
    void SetOutputLevel(float level);
    void Stop();

    float outputLevel() const { return outputLevel_; }
    const std::vector<Call>& calls() const { return calls_; }
    void Clear() { calls_.clear(); }

private:
    void Add(Call call);

    float outputLevel_ = 1;
    std::vector<Call> calls_;
};

} // namespace engine::services
