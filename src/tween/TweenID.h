#pragma once
// A component's handle on the one tween (or sequence) that drives a property: binding a new tween
// through it cancels the old one, so two tweens never fight over one property.

#include "engine/tween/Tween.h"

#include <cstdint>
#include <optional>

struct TweenID {
    static constexpr int32_t NULL_TWEEN_ID = -1;

    std::optional<int32_t> ID;
    bool pause = false;

    TweenID() = default;
    TweenID(int32_t id) : ID(id) {}
    operator int32_t() const { return unwrapValue(); }

    int32_t unwrapValue() const { return ID.value_or(NULL_TWEEN_ID); }
    // False for an empty or stale handle and for a sequence id.
    bool isTweening() const;
    bool isNotTweening() const { return !isTweening(); }
    // The live tween, or null.
    engine::Tween* tween() const;

    // Ends the tween (or every item of the sequence) without completion; the handle keeps its id.
    void Cancel();
    engine::Tween* UpdateRatio(float ratio);
    void SkipToEnd();
    void Pause();
    void Resume();
};
