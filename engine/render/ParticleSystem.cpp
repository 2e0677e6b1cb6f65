/*
 * Adds up an emission count while playing and draws a ring in place of particles. Stopping keeps
 * the count.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Tessellator.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Start() {
    if (playOnAwake)
        playing_ = true;
}

void ParticleSystem::Update() {
    // The count keeps fractions: rate 10 at speed 2 over 0.5 seconds adds 10.
    if (playing_)
        emitted_ += rateOverTime * Time::deltaTime() * simulationSpeed;
}

void ParticleSystem::DrawWorld(RenderContext& context) {
    context.list->Record("ParticleSystem", GetInstanceID());
    // The scale is applied before the object's transform, so it stretches along the emitter's own
    // axes.
    const glm::mat4 shape =
        glm::scale(transform()->localToWorldMatrix(), glm::vec3(shapeScale.x, shapeScale.y, shapeScale.z));
    Tessellator shapes(context, shape);
    shapes.SetColor(startColor * MaterialTint());
    shapes.Band({0, 0}, 0.2f, 0.3f, 0, 6.2831853f);
}

} // namespace engine
