#pragma once
// A record of the feedbacks an ability plays (sound, shake, particles are the game's presentation):
// whether it is playing, and a log of its plays and stops. It plays from `PlayFeedbacks` until
// `StopFeedbacks`, or, with a positive `duration`, until that much scaled game time has passed.

#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine::platformer {

class FeedbackPlayer {
public:
    struct Entry {
        bool play = true;
        Vector3 position;
        float intensity = 1;
        float time = 0;
    };

    std::string name;
    // Seconds; 0 plays until stopped.
    float duration = 0;

    void PlayFeedbacks(Vector3 position = Vector3(), float intensity = 1);
    void StopFeedbacks();
    bool IsPlaying() const;
    int PlayCount() const { return plays_; }
    // The last plays and stops, oldest first (at most kLogCapacity).
    const std::vector<Entry>& log() const { return log_; }

    static constexpr size_t kLogCapacity = 64;

private:
    void Record(const Entry& entry);

    bool playing_ = false;
    float startedAt_ = 0;
    int plays_ = 0;
    std::vector<Entry> log_;
};

} // namespace engine::platformer
