/*
 * Keeps running shakes in one engine module and sums them on demand into a single offset. A source
 * only adds an entry stamped with the current time. Nothing advances per frame: each read drops
 * finished entries, then works out the wave from each remaining entry's age.
 */
#include "engine/render/ImpulseSource.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct Impulse {
    Vector3 velocity;
    float duration;
    float frequency;
    int64_t startNs;
};

struct ImpulseManager final : EngineModule {
    std::vector<Impulse> live;
};

} // namespace

void ImpulseSource::GenerateImpulse(Vector3 velocity) {
    // Written this way round so that NaN is refused too; CurrentImpulse divides by the duration.
    if (!(duration > 0.0f))
        return;
    Engine& engine = Engine::Current();
    // Amplitude is folded in here, so later changes to the source leave running impulses alone.
    engine.GetModule<ImpulseManager>().live.push_back(
        {velocity * amplitude, duration, frequency, engine.time().timeNs});
}

Vector3 CurrentImpulse() {
    Engine* engine = Engine::TryCurrent();
    auto* manager = engine ? engine->FindModule<ImpulseManager>() : nullptr;
    if (!manager)
        return Vector3::zero();
    const int64_t now = engine->time().timeNs;
    auto& live = manager->live;
    live.erase(std::remove_if(live.begin(), live.end(),
                              [now](const Impulse& impulse) {
                                  return double(now - impulse.startNs) / 1e9 >= double(impulse.duration);
                              }),
               live.end());
    Vector3 sum;
    for (const Impulse& impulse : live) {
        float t = static_cast<float>(double(now - impulse.startNs) / 1e9);
        float envelope = 1.0f - t / impulse.duration;
        // With duration 0.2, frequency 10 and t 0.025, the envelope is 0.875 and the sine 1,
        // giving 0.875 of the velocity.
        sum += impulse.velocity * (envelope * std::sin(2.0f * Mathf::PI * impulse.frequency * t));
    }
    return sum;
}

void ClearImpulses() {
    if (Engine* engine = Engine::TryCurrent())
        if (auto* manager = engine->FindModule<ImpulseManager>())
            manager->live.clear();
}

} // namespace engine
