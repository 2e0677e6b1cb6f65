/*
 * Playing is a flag plus a start time; expiry is worked out when asked, so no update per frame is
 * needed.
 */
#include "engine/platformer/FeedbackPlayer.h"

#include "engine/core/Time.h"

namespace engine::platformer {

void FeedbackPlayer::Record(const Entry& entry) {
    if (log_.size() == kLogCapacity)
        log_.erase(log_.begin());
    log_.push_back(entry);
}

void FeedbackPlayer::PlayFeedbacks(Vector3 position, float intensity) {
    playing_ = true;
    startedAt_ = Time::time();
    ++plays_;
    Record({true, position, intensity, startedAt_});
}

void FeedbackPlayer::StopFeedbacks() {
    // A play that outlived its duration already counts as stopped, so no stop is logged.
    if (!IsPlaying())
        return;
    playing_ = false;
    Record({false, Vector3(), 0, Time::time()});
}

bool FeedbackPlayer::IsPlaying() const {
    if (!playing_)
        return false;
    return duration <= 0 || Time::time() - startedAt_ < duration;
}

} // namespace engine::platformer
