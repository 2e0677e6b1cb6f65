/*
 * Turns a component into its game object and posts sound events on it through the sound engine. A
 * null component gives a null object, which is passed on when an event is posted, while StopAllSFX
 * then does nothing. The interface sounds ignore their component: they share one frame stamp and
 * play on the ZuriSoundManager's object.
 */
#include "game/services/VeskSFXUtil.h"

#include "engine/audio/SoundEngine.h"
#include "engine/core/Component.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "game/services/ZuriSoundManager.h"

#include <cstdlib>

namespace {

using engine::audio::SoundEngine;

const bool kResetRegistered = engine::StaticReset::Register([] { VeskSFXUtil::playUISFXFrame = 0; });

engine::GameObject* ObjectOf(engine::Component* go) {
    return go ? go->gameObject() : nullptr;
}

} // namespace

uint32_t VeskSFXUtil::PlaySFX(engine::Component* go, const std::string& eventName) {
    return SoundEngine::Get().PostEvent(eventName, ObjectOf(go));
}

void VeskSFXUtil::Play(engine::Component* go, const VeskSFX& veskSFX) {
    veskSFX.Play(ObjectOf(go));
}

void VeskSFXUtil::StopSFX(engine::Component* go, const std::string& eventName) {
    SoundEngine::Get().PostEvent(eventName, ObjectOf(go));
}

void VeskSFXUtil::StopSFXByID(engine::Component* /*go*/, uint32_t id) {
    SoundEngine::Get().StopPlayingID(id);
}

void VeskSFXUtil::StopAllSFX(engine::Component* go) {
    engine::GameObject* object = ObjectOf(go);
    // Without an object a stop would silence everything, which no caller means.
    if (object && SoundEngine::Get().IsGameObjectRegistered(object))
        SoundEngine::Get().StopAll(object);
}

void VeskSFXUtil::PlayUIOpen(engine::Component* /*go*/) {
    PlayUI(UI_OPEN);
}

void VeskSFXUtil::PlayUISelect(engine::Component* /*go*/) {
    PlayUI(UI_SELECT);
}

void VeskSFXUtil::PlayUI(const char* eventName) {
    const int64_t frame = engine::Time::frameCount();
    // A sound at frame 10 drops any other interface sound at frames 10 and 11; frame 12 plays
    // again. With the stamp at 0 after a reset, frames 0 and 1 are silent too.
    if (std::llabs(frame - playUISFXFrame) < 2)
        return;
    // Stamped even when there is no manager to play the sound.
    playUISFXFrame = frame;
    if (ZuriSoundManager* manager = ZuriSoundManager::Instance())
        SoundEngine::Get().PostEvent(eventName, manager->gameObject());
}
