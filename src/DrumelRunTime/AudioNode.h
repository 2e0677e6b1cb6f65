#pragma once
// Plays its clip on its own audio source at the sound-effects volume, with a rising pitch when the
// object has a RisingPitch, once or repeated at a fixed gap until stopped.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>

namespace engine::audio {
class AudioClip;
class AudioSource;
} // namespace engine::audio

class RisingPitch;

class AudioNode : public engine::Behaviour {
public:
    static constexpr const char* FullName = "AudioNode";

    std::shared_ptr<engine::audio::AudioClip> audioClip;
    engine::Ref<engine::audio::AudioSource> audioSource;
    engine::Ref<RisingPitch> pitchCom;
    int32_t REPEAT_TASK = 0;

    void Start() override;

    void Play();
    // Plays every `gap` seconds of scaled time, the first one gap after the call.
    void Play(float gap);
    void Stop();
    engine::Task<void> PlayRepeat(float gap);
};
