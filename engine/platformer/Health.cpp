/*
 * Looks for a Character through GetComponentInParent and changes its condition; with none found,
 * nothing happens.
 */
#include "engine/platformer/Health.h"

#include "engine/core/GameObject.h"
#include "engine/platformer/Character.h"

namespace engine::platformer {

void Health::Kill() {
    if (Character* character = GetComponentInParent<Character>(true))
        character->ConditionState.ChangeState(CharacterConditions::Dead);
}

} // namespace engine::platformer
