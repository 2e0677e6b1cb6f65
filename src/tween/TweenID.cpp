/*
 * Passes a handle's id to the tween engine for queries and control. The engine is fetched through
 * TryGet on each call, so with no engine the queries answer false or null and the commands do
 * nothing to a tween.
 */
#include "tween/TweenID.h"

#include "tween/TweenExt.h"

#include "engine/tween/TweenEngine.h"

using engine::TweenEngine;

bool TweenID::isTweening() const {
    TweenEngine* tweens = TweenEngine::TryGet();
    return tweens && tweens->IsTweening(unwrapValue());
}

engine::Tween* TweenID::tween() const {
    TweenEngine* tweens = TweenEngine::TryGet();
    return tweens && unwrapValue() != NULL_TWEEN_ID ? tweens->Lookup(unwrapValue()) : nullptr;
}

void TweenID::Cancel() {
    if (TweenEngine* tweens = TweenEngine::TryGet())
        tweens->Cancel(unwrapValue());
}

engine::Tween* TweenID::UpdateRatio(float ratio) {
    engine::Tween* current = tween();
    if (!current)
        return nullptr;
    TweenExt::GoToRatio(*current, ratio);
    return current;
}

void TweenID::SkipToEnd() {
    if (TweenEngine* tweens = TweenEngine::TryGet())
        tweens->SkipToEnd(unwrapValue());
}

// Needs a live tween, so a sequence id is ignored. isTweening has already proved that the engine
// exists.
void TweenID::Pause() {
    if (!isTweening())
        return;
    TweenEngine::TryGet()->Pause(unwrapValue());
    pause = true;
}

void TweenID::Resume() {
    // Only a pause made through this handle is undone.
    if (!pause)
        return;
    if (TweenEngine* tweens = TweenEngine::TryGet())
        tweens->Resume(unwrapValue());
    pause = false;
}
