#pragma once
// A synthesized sound described in content JSON: waveform, frequency, length, volume and an
// attack-decay-sustain-release envelope; it renders to an AudioClip.

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::audio {

struct SynthCue {
    enum class Waveform { Sine, Square, Triangle, Saw, Noise };
    static constexpr float kMaxLength = 30;

    Waveform waveform = Waveform::Sine;
    float frequency = 440;
    float length = 0.25f;
    float volume = 1;
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.8f;
    float release = 0.05f;

    // Null with one error naming the source when the text is not a valid cue.
    static std::optional<SynthCue> Parse(std::string_view text, const std::string& name);
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);
    std::shared_ptr<AudioClip> Render(const std::string& name) const;
};

} // namespace engine::audio
