/*
 * Plays clips as one-shots on a single shared source, which ComponentInit adds when the singleton
 * is made on first use.
 */
#include "DrumelRunTime/Audio.h"

#include "engine/audio/AudioSource.h"

engine::audio::AudioSource* Audio::Play(std::shared_ptr<engine::audio::AudioClip> clip) {
    engine::audio::AudioSource* player = instance()->source.Get();
    player->PlayOneShot(std::move(clip));
    return player;
}

void Audio::ComponentInit() {
    auto* added = gameObject()->AddComponent<engine::audio::AudioSource>();
    added->playOnAwake = false;
    source = added;
}
