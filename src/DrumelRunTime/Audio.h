#pragma once
// A persistent one-shot player for clips that belong to no object in particular.

#include "DrumelRunTime/AutoSingleton.h"

#include <memory>

namespace engine::audio {
class AudioClip;
class AudioSource;
} // namespace engine::audio

class Audio : public AutoSingleton<Audio> {
public:
    static constexpr const char* FullName = "Audio";

    engine::Ref<engine::audio::AudioSource> source;

    // Plays the clip once and answers the source it plays on.
    static engine::audio::AudioSource* Play(std::shared_ptr<engine::audio::AudioClip> clip);
    void ComponentInit() override;
};
