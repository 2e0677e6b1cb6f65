#pragma once
// A small builder that places tweens one after another by their delays and records their ids, so
// that the whole set can be cancelled at once.

#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <vector>

class SequenceTween {
public:
    std::vector<int32_t> tweenIDs;
    float totalTime = 0.0f;
    float lastTweenTime = 0.0f;

    // The start of the last appended tween.
    float joinTime() const { return totalTime - lastTweenTime; }

    void AppendTween(engine::Tween& tween);
    // Ignored (the tween keeps its own delay) until something was appended.
    void JoinTween(engine::Tween& tween);
    // A call on the shared holder at the end of the sequence so far.
    void AddCallback(std::function<void()> callback);
    void JoinCallback(std::function<void()> callback);
    void AddTime(float seconds);
    // Redefines how long the last section lasts; lastTweenTime stays.
    void SetLastSectionTime(float seconds);
    // Cancels every recorded id; the list is kept, so it can be called again.
    void Cancel();
};
