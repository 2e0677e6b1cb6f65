#pragma once
// A point that pulls characters within reach towards itself, outside gravity zones.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine::platformer {

class GravityPoint : public Behaviour {
public:
    // World units from the point within which it turns a character.
    float DistanceOfEffect = 5;

    // The points active and enabled now, oldest first, as a search of the scenes would find them; kept
    // as they are enabled and disabled, so that a character's respawn does not search every
    // component of a large level.
    static void CollectEnabled(std::vector<Ref<GravityPoint>>& out);

    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<GravityPoint*>& Enabled();
};

} // namespace engine::platformer
