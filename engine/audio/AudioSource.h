#pragma once
// Plays clips on its object: one main voice (Play, optionally looping) and any number of
// overlapping one-shots, all stopped by Stop.

#include "engine/core/Component.h"

#include <memory>

namespace engine::audio {

class AudioClip;

class AudioSource final : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1);
    void Stop();
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine::audio
