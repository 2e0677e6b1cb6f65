/*
 * Forwards to Dispatch, passing the character both ahead of the type and as the first event
 * argument.
 */
#include "engine/platformer/CharacterEvents.h"

#include "engine/platformer/Character.h"

namespace engine::platformer {

void CharacterEvent::Trigger(Character* character, CharacterEventTypes type, CharacterEventMoments moment) {
    Dispatch(character, type, character, moment);
}

} // namespace engine::platformer
