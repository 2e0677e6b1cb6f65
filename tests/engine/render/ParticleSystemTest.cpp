// The emitter's simulation speed: its time runs at that multiple of the game's, 0 holding it.

#include "engine/render/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class ParticleSystemTest : public testing::EngineTest {};

TEST_F(ParticleSystemTest, TheSimulationSpeedScalesWhatASecondEmits) {
    const struct {
        float speed;
        float emitted;
    } cases[] = {{1, 10}, {2, 20}, {0.5f, 5}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        auto* lines = GameObject::Create("Speed Lines")->AddComponent<ParticleSystem>();
        lines->rateOverTime = 10;
        lines->simulationSpeed = c.speed;
        StepFrames(1);
        lines->Clear();
        StepSeconds(1);
        EXPECT_NEAR(lines->emitted(), c.emitted, 1e-3f);
        Destroy(lines->gameObject());
    }
}

} // namespace
} // namespace engine
