#pragma once
// The framework's character events, sent on the bus with the character and the moment.

#include "engine/events/EventBus.h"
#include "engine/events/EventEnum.h"

namespace engine::platformer {

class Character;

#define CHARACTER_EVENT_TYPES(X)                                                                             \
    X(Dash, 6)                                                                                               \
    X(WallCling, 25)                                                                                         \
    X(WallJump, 26)                                                                                          \
    X(Crush, 100)
ENGINE_ENUM(CharacterEventTypes, CHARACTER_EVENT_TYPES)

enum class CharacterEventMoments { OneTime, Start, End };

struct CharacterEvent {
    // Arguments: the character, then the moment.
    static void Trigger(Character* character, CharacterEventTypes type,
                        CharacterEventMoments moment = CharacterEventMoments::OneTime);
};

} // namespace engine::platformer
