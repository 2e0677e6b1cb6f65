#pragma once
// A sound as PCM in the mixer's format (48 kHz, interleaved stereo floats): read from a WAV file or
// synthesized from a cue description.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

class AudioClip {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    AudioClip(std::string name, std::vector<float> samples);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int64_t frames() const { return int64_t(samples_.size()) / kChannels; }
    float length() const { return float(frames()) / kSampleRate; }

    // Null with one error naming the source when the data is not a WAV SDL can read.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
    static std::shared_ptr<AudioClip> LoadWav(std::span<const uint8_t> bytes, const std::string& name);
    // The check LoadWav makes before SDL's reader sees the bytes: a RIFF WAVE header, and every chunk
    // inside the bytes. SDL sizes its buffers from the lengths the chunks declare.
    static bool IsWholeRiffWave(std::span<const uint8_t> bytes);

private:
    std::string name_;
    std::vector<float> samples_;
};

} // namespace engine::audio
