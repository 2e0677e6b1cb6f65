/*
 * Keeps named clips and a playback clock for the last one played. Play restarts the clock, Update
 * advances it by the clip's speed and ends clips that do not loop.
 */
#include "engine/render/Animation.h"

#include "engine/core/Time.h"

namespace engine {

void Animation::AddClip(std::string_view name, float length, bool loop) {
    // Adding a known name again updates it in place and keeps its speed.
    if (Clip* clip = GetClip(name)) {
        clip->length = length;
        clip->loop = loop;
        return;
    }
    clips_.push_back({std::string(name), length, 1, loop});
}

Animation::Clip* Animation::GetClip(std::string_view name) {
    for (Clip& clip : clips_)
        if (clip.name == name)
            return &clip;
    return nullptr;
}

const Animation::Clip* Animation::GetClip(std::string_view name) const {
    for (const Clip& clip : clips_)
        if (clip.name == name)
            return &clip;
    return nullptr;
}

float Animation::Length(std::string_view name) const {
    const Clip* clip = GetClip(name);
    return clip ? clip->length : 0;
}

void Animation::SetSpeed(std::string_view name, float speed) {
    if (Clip* clip = GetClip(name))
        clip->speed = speed;
}

bool Animation::Play(std::string_view name) {
    // An unknown name leaves the current playback untouched.
    if (!GetClip(name))
        return false;
    lastPlayed_ = name;
    time_ = 0;
    playing_ = true;
    return true;
}

void Animation::Stop() {
    playing_ = false;
    time_ = 0;
}

void Animation::Update() {
    if (!playing_)
        return;
    // Looked up by name each frame, so a changed speed or length applies mid-play.
    const Clip* clip = GetClip(lastPlayed_);
    if (!clip) {
        playing_ = false;
        return;
    }
    time_ += Time::deltaTime() * clip->speed;
    // A clip of length 2 at speed 1 ends once time_ reaches 2. A looping clip's time_ is not
    // wrapped here.
    if (!clip->loop && clip->speed > 0 && time_ >= clip->length)
        playing_ = false;
}

} // namespace engine
