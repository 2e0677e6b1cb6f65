#include "game/services/VeskSFX.h"

#include "engine/audio/SoundEngine.h"

void VeskSFX::Play(engine::GameObject* object) const {
    engine::audio::SoundEngine::Get().PostEvent(eventName, object);
}

// Posts the same event: a stop needs its own "Stop_" value.
void VeskSFX::Stop(engine::GameObject* object) const {
    engine::audio::SoundEngine::Get().PostEvent(eventName, object);
}
