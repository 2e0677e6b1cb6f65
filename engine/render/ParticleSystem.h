#pragma once
// A particle emitter kept as data (no particles are simulated): play state and the settings callers
// tweak; it draws as a small ring while it plays, stretched to its emission shape's scale.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem final : public Renderer {
public:
    bool playOnAwake = true;
    float rateOverTime = 10.0f;
    Color startColor = Color::white();
    float startSpeed = 5.0f;
    // The emission shape's scale in the emitter's own axes.
    Vector3 shapeScale = Vector3::one();
    // How fast its time runs against the game's: 2 emits twice as much per second, 0 holds it.
    float simulationSpeed = 1.0f;

    void Play();
    void Stop();
    // Forgets emitted particles; the play state stays.
    void Clear() { emitted_ = 0; }
    bool isPlaying() const { return playing_; }
    float emitted() const { return emitted_; }

    void Start() override;
    void Update() override;
    void DrawWorld(RenderContext& context) override;
    bool drawVisible() const override { return isActiveAndEnabled() && playing_; }

private:
    bool playing_ = false;
    float emitted_ = 0;
};

} // namespace engine
