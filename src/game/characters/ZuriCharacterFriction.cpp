/*
 * Rewrites the horizontal force each frame from the force last applied, in one of two ways chosen
 * by the size of friction.
 */
#include "game/characters/ZuriCharacterFriction.h"

#include "engine/core/Time.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/CharacterSettings.h"

#include <algorithm>

void ZuriCharacterFriction::ProcessAbility() {
    engine::platformer::BodyController* body = controller();
    if (!AbilityAuthorized() || !body)
        return;
    const float applied = body->ForcesApplied.x;
    // A force of 11 with friction 1.1 becomes 10.
    if (friction > 1) {
        body->SetHorizontalForce(applied / friction);
    } else if (friction > 0 && friction < 1) {
        // With a frame of 0.02 and friction 0.5, t is 0.1, so a speed of 4 and an applied force of
        // 6 give 4.2. The clamp stops a long frame from overshooting.
        const float t = std::clamp(engine::Time::deltaTime() * friction * 10, 0.0f, 1.0f);
        const float current = body->Speed().x;
        body->SetHorizontalForce(current + (applied - current) * t);
    }
}

void ZuriCharacterFriction::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    if (settings.Read("friction", friction))
        settings.Require("friction", friction >= 0, "must not be negative");
}
