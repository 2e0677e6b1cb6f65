/*
 * Chains tweens by delay alone: totalTime is the running end of the sequence, and each append
 * starts there and moves it on.
 */
#include "tween/SequenceTween.h"

#include "engine/tween/TweenEngine.h"

// Tweens of 0.5 and 0.3 seconds get delays 0 and 0.5, leaving totalTime at 0.8.
void SequenceTween::AppendTween(engine::Tween& tween) {
    tweenIDs.push_back(tween.id());
    tween.SetDelay(totalTime);
    totalTime += tween.time();
    lastTweenTime = tween.time();
}

// A joined tween does not move totalTime, even when it outlasts the section.
void SequenceTween::JoinTween(engine::Tween& tween) {
    if (tweenIDs.empty())
        return;
    tweenIDs.push_back(tween.id());
    tween.SetDelay(joinTime());
}

void SequenceTween::AddCallback(std::function<void()> callback) {
    engine::TweenEngine& tweens = engine::TweenEngine::Get();
    tweenIDs.push_back(tweens.DelayedCall(tweens.Holder(), totalTime, std::move(callback)).id());
}

void SequenceTween::JoinCallback(std::function<void()> callback) {
    engine::TweenEngine& tweens = engine::TweenEngine::Get();
    tweenIDs.push_back(tweens.DelayedCall(tweens.Holder(), joinTime(), std::move(callback)).id());
}

void SequenceTween::AddTime(float seconds) {
    totalTime += seconds;
}

void SequenceTween::SetLastSectionTime(float seconds) {
    totalTime = totalTime - lastTweenTime + seconds;
}

void SequenceTween::Cancel() {
    engine::TweenEngine* tweens = engine::TweenEngine::TryGet();
    if (!tweens)
        return;
    for (int32_t id : tweenIDs)
        tweens->Cancel(id);
}
