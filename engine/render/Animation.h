#pragma once
// A record-only clip player: named clips with their lengths and playing speeds, the clip played last
// and whether it still plays. Nothing moves; what a clip stands for is drawn by its owner from
// `lastPlayed` (a gate draws open or shut by the last clip played). A clip ends after its length
// divided by its speed; a looping clip plays until stopped.

#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animation final : public Behaviour {
public:
    struct Clip {
        std::string name;
        float length = 0;
        float speed = 1;
        bool loop = false;
    };

    void AddClip(std::string_view name, float length, bool loop = false);
    // None for a name without a clip.
    Clip* GetClip(std::string_view name);
    const Clip* GetClip(std::string_view name) const;
    // The clip's length in seconds; 0 for a name without a clip.
    float Length(std::string_view name) const;
    void SetSpeed(std::string_view name, float speed);

    // Starts the clip from its beginning; false (and nothing changes) for a name without a clip.
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const { return playing_; }
    // Whether that clip is the one playing.
    bool IsPlaying(std::string_view name) const { return playing_ && lastPlayed_ == name; }
    // The clip played last, playing or ended; empty before the first play.
    const std::string& lastPlayed() const { return lastPlayed_; }
    // Seconds into the clip now playing.
    float time() const { return time_; }

    void Update() override;

private:
    std::vector<Clip> clips_;
    std::string lastPlayed_;
    float time_ = 0;
    bool playing_ = false;
};

} // namespace engine
