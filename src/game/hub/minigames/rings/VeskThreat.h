#pragma once
// One ring of the ring-threat game: a solid arc with an opening (the weak arc) centred on the ring's
// facing, its transform's up axis. The ring closes in by a radius tween its flow starts; a hit stops
// it, flings the weak arc outward, closes the solid arc to nothing, fades both and destroys the ring
// about a second later. The ring's template is "MiniGames/VeskThreat".

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Disc;
class Tween;
} // namespace engine
class Flicker;
class Vibrator;

class VeskThreat : public engine::Behaviour {
public:
    static constexpr const char* kTemplatePath = "MiniGames/VeskThreat";
    // Where the weak arc jumps on a hit, how far it then flies on in its local y, and how long.
    static constexpr engine::Vector3 kHitWeakFrom{0, 2.5f, 0};
    static constexpr float kHitWeakRise = 3.5f;
    static constexpr float kHitWeakTime = 0.2f;
    static constexpr float kHitTimePause = 0.2f;
    // The solid arc starts closing from this share of the way to a half circle.
    static constexpr float kShrinkStart = 0.2f;
    static constexpr float kShrinkTime = 0.5f;
    static constexpr float kFadeDelay = 0.5f;
    static constexpr float kFadeTime = 0.5f;

    // Half the opening's width, in degrees.
    float threatAngle = 45;
    engine::Ref<engine::Disc> threatPart;
    engine::Ref<engine::Disc> weaknessPart;
    engine::Ref<Flicker> weaknessFlicker;
    engine::Ref<Vibrator> vibrator;
    TweenID raidusTween, shrinkTween;

    float Radius() const;
    // Forward stays the world forward and up becomes the direction; a zero direction leaves the ring
    // as it is.
    void SetFacing(engine::Vector3 direction);
    void SetRadius(float radius);
    void SetThreatAngle(float degrees);
    // Lays out both arcs from `threatAngle`: weak −θ..θ, solid 360 − θ..θ, measured from the facing.
    void OnThreatAngle();
    // From the current radius; the caller sets the time and what happens at the end.
    engine::Tween& TweenRadius(float to);
    void Stop();
    void Hit();
    void Shrink();
    // The solid arc's half-angle now (θ until a hit closes it towards 180).
    float solidAngle() const { return solidAngle_; }

    static void RegisterTemplate();

private:
    void LayOutSolid(float degrees);
    float solidAngle_ = 45;
};
