/*
 * Plays clips on a pool of audio sources, each on its own game object, and takes up a silent
 * source again before it makes another. PlaySound binds a source to a track, and the track's
 * volume and mute are pushed onto the source then and whenever they change. Pool entries refer to
 * sources that can vanish with their objects, so the methods that walk the pool prune it first.
 */
#include "engine/audio/TrackPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace engine::audio {

namespace {
const char* TrackName(AudioTrack track) {
    switch (track) {
    case AudioTrack::Sfx:
        return "Sfx";
    case AudioTrack::Music:
        return "Music";
    case AudioTrack::UI:
        return "UI";
    }
    return "?";
}
} // namespace

TrackPlayer& TrackPlayer::Get() {
    return Engine::Current().GetModule<TrackPlayer>();
}

void TrackPlayer::Prune() {
    std::erase_if(pool_, [](const Entry& entry) { return !entry.source; });
}

// The entry keeps its own volume, so a track change can be multiplied in again without loss: a
// sound at 0.5 on a track at 0.4 plays at 0.2.
void TrackPlayer::Apply(Entry& entry) {
    const Track& track = tracks_[size_t(entry.track)];
    entry.source->volume = entry.volume * track.volume;
    entry.source->mute = track.mute;
}

AudioSource* TrackPlayer::PlaySound(std::shared_ptr<AudioClip> clip, PlaySoundOptions options) {
    if (!clip)
        return nullptr;
    Prune();
    if (options.solo)
        StopTrack(options.track);
    Entry* entry = nullptr;
    // Persistence must match because an object is marked only when it is made; the track may
    // differ, as it is rewritten below.
    for (Entry& candidate : pool_)
        if (candidate.persistent == options.persistent && !candidate.source->isPlaying()) {
            entry = &candidate;
            break;
        }
    if (!entry) {
        auto* object = GameObject::Create(fmt::format("Sound ({})", TrackName(options.track)));
        if (options.persistent)
            SceneManager::MarkPersistent(object);
        auto* source = object->AddComponent<AudioSource>();
        source->playOnAwake = false;
        pool_.push_back({source, options.track, options.persistent, 1});
        // Taken after the push, which may move the whole pool to new storage.
        entry = &pool_.back();
    }
    entry->track = options.track;
    entry->volume = options.volume;
    AudioSource* source = entry->source.Get();
    source->gameObject()->name = fmt::format("Sound ({})", TrackName(options.track));
    source->clip = std::move(clip);
    source->loop = options.loop;
    source->pitch = 1;
    Apply(*entry);
    source->Play();
    return source;
}

void TrackPlayer::StopTrack(AudioTrack track) {
    Prune();
    for (Entry& entry : pool_)
        if (entry.track == track)
            entry.source->Stop();
}

void TrackPlayer::SetTrackVolume(AudioTrack track, float volume) {
    // Kept within 0 to 1, so 1.5 is stored as 1.
    tracks_[size_t(track)].volume = std::clamp(volume, 0.0f, 1.0f);
    Prune();
    for (Entry& entry : pool_)
        if (entry.track == track)
            Apply(entry);
}

void TrackPlayer::SetTrackMute(AudioTrack track, bool mute) {
    tracks_[size_t(track)].mute = mute;
    Prune();
    for (Entry& entry : pool_)
        if (entry.track == track)
            Apply(entry);
}

} // namespace engine::audio
