/*
 * Passes a component's play, stop and state calls to the engine's mixer, which holds the voices.
 * Stopping and asking look the mixer up with FindModule and accept finding none.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine::audio {

void AudioSource::Play() {
    CheckAlive();
    AudioMixer& mixer = AudioMixer::Get();
    // Ends what the source was playing, so a repeated Play restarts the clip instead of layering
    // it.
    mixer.StopSource(*this);
    mixer.Start(*this, clip, 1, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    CheckAlive();
    AudioMixer::Get().Start(*this, std::move(shot), volumeScale, true);
}

void AudioSource::Stop() {
    if (auto* mixer = Engine::Current().FindModule<AudioMixer>())
        mixer->StopSource(*this);
}

bool AudioSource::isPlaying() const {
    auto* mixer = Engine::Current().FindModule<AudioMixer>();
    return mixer && mixer->IsPlaying(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace engine::audio
