#pragma once
// The framework sound manager's tracks (Sfx, Music, UI), each with a volume and a mute, over a
// pool of audio sources; persistent sources live in the holder scene and survive scene loads.

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <array>
#include <memory>
#include <vector>

namespace engine::audio {

class AudioClip;
class AudioSource;

enum class AudioTrack { Sfx, Music, UI };

struct PlaySoundOptions {
    AudioTrack track = AudioTrack::Sfx;
    bool persistent = false;
    bool loop = false;
    // Stops every other sound of the track first.
    bool solo = false;
    float volume = 1;
};

class TrackPlayer final : public EngineModule {
public:
    static TrackPlayer& Get();

    // The playing source, or null without a clip.
    AudioSource* PlaySound(std::shared_ptr<AudioClip> clip, PlaySoundOptions options = {});
    void StopTrack(AudioTrack track);

    float TrackVolume(AudioTrack track) const { return tracks_[size_t(track)].volume; }
    void SetTrackVolume(AudioTrack track, float volume);
    bool TrackMuted(AudioTrack track) const { return tracks_[size_t(track)].mute; }
    void SetTrackMute(AudioTrack track, bool mute);

private:
    struct Entry {
        Ref<AudioSource> source;
        AudioTrack track = AudioTrack::Sfx;
        bool persistent = false;
        float volume = 1;
    };
    struct Track {
        float volume = 1;
        bool mute = false;
    };
    void Apply(Entry& entry);
    void Prune();

    std::array<Track, 3> tracks_{};
    std::vector<Entry> pool_;
};

} // namespace engine::audio
