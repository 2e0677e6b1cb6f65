/*
 * Drives the sound engine for the music and the mix. Music runs on one play event posted on the
 * manager's object, and a change of track only sets a state in the music's group. The static calls
 * look up the live instance and do nothing without one. Saved volumes are applied in Start, and
 * later changes arrive through the output registered with the settings.
 */
#include "game/services/ZuriSoundManager.h"

#include "engine/audio/SoundEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using engine::audio::SoundEngine;

bool ZuriSoundManager::InitializeSingleton() {
    // When the base refuses this object, it must neither wake the listed objects nor replace the
    // registered output.
    if (!PersistentSingleton::InitializeSingleton())
        return false;
    for (auto& object : initEnabledGOs)
        if (engine::GameObject* go = object.Get())
            go->SetActive(true);
    GameSettings::RegisterSoundOutput(&settingsOutput_);
    return true;
}

// Only the current instance clears the output; a duplicate being removed would otherwise cut the
// surviving manager off from the settings.
void ZuriSoundManager::OnRemoved() {
    if (Instance() == this)
        GameSettings::RegisterSoundOutput(nullptr);
    PersistentSingleton::OnRemoved();
}

void ZuriSoundManager::Start() {
    SoundEngine& sound = SoundEngine::Get();
    const GameSettings* settings = GameSettings::instance();
    // The low-pass and music volume are set on this object, where the music events are posted; the
    // effects' values are set without an object.
    sound.SetRTPCValue(LOWER_PASS, 100, gameObject());
    sound.SetRTPCValue(SFX_SPEED_SFX, 0);
    sound.SetRTPCValue(SFX_VOLUME, settings->SfxVolume);
    sound.SetRTPCValue(BGM_VOLUME, settings->BgmVolume, gameObject());
}

void ZuriSoundManager::OnApplicationQuit() {
    // The engine is shared, so only the current instance may shut it down. Sounds are stopped
    // before the engine is terminated.
    if (Instance() != this)
        return;
    SoundEngine& sound = SoundEngine::Get();
    engine::Log::Info("Stopping all sounds...");
    sound.StopAll();
    engine::Log::Info("Terminating the sound engine...");
    sound.Term();
    engine::Log::Info("The sound engine is terminated");
}

// The flag keeps the play event from being posted again on each track change, which could layer
// the music over itself.
void ZuriSoundManager::StartBGM() {
    if (bgmPlaying)
        return;
    bgmPlaying = true;
    SoundEngine::Get().PostEvent(playEvent, gameObject());
}

// Takes a pointer to member so that the name is read from the live instance, including any value
// changed from its default.
void ZuriSoundManager::PlayState(const std::string ZuriSoundManager::*state) {
    ZuriSoundManager* manager = Instance();
    if (!manager)
        return;
    manager->StartBGM();
    SoundEngine::Get().SetState(manager->stateGroup, manager->*state);
}

void ZuriSoundManager::PlayInGameBGM(const std::string& worldKey) {
    ZuriSoundManager* manager = Instance();
    if (!manager)
        return;
    manager->StartBGM();
    const std::pair<const char*, const std::string*> worlds[] = {{WORLD_KEY_1, &manager->worldBGM_1},
                                                                 {WORLD_KEY_2, &manager->worldBGM_2},
                                                                 {WORLD_KEY_3, &manager->worldBGM_3},
                                                                 {WORLD_KEY_4, &manager->worldBGM_4},
                                                                 {WORLD_KEY_5, &manager->worldBGM_5}};
    // The key may stand anywhere in the name, and the first match wins: "W02" inside a longer name
    // selects worldBGM_2. With no match the music still starts, but the state stays as it was.
    for (const auto& [key, state] : worlds)
        if (worldKey.find(key) != std::string::npos) {
            SoundEngine::Get().SetState(manager->stateGroup, *state);
            return;
        }
}

void ZuriSoundManager::PlayBossBGM() {
    PlayState(&ZuriSoundManager::bossBGM);
}

void ZuriSoundManager::PlayRollerBGM() {
    PlayState(&ZuriSoundManager::rollerBGM);
}

void ZuriSoundManager::PlayWorldBaseBGM() {
    PlayState(&ZuriSoundManager::worldBaseBGM);
}

void ZuriSoundManager::StopBGM() {
    ZuriSoundManager* manager = Instance();
    if (!manager || !manager->bgmPlaying)
        return;
    // Clearing the flag lets the next play call post the play event again.
    manager->bgmPlaying = false;
    SoundEngine::Get().PostEvent(manager->stopEvent, manager->gameObject());
}

// Writes 30 in a single call and runs no tween here; RecoverPass puts back the 100 that Start set.
void ZuriSoundManager::TweenToLowPass() {
    if (ZuriSoundManager* manager = Instance())
        SoundEngine::Get().SetRTPCValue(LOWER_PASS, 30, manager->gameObject());
}

void ZuriSoundManager::RecoverPass() {
    if (ZuriSoundManager* manager = Instance())
        SoundEngine::Get().SetRTPCValue(LOWER_PASS, 100, manager->gameObject());
}

void ZuriSoundManager::SetBGMVolume(float volume) {
    if (ZuriSoundManager* manager = Instance())
        SoundEngine::Get().SetRTPCValue(BGM_VOLUME, volume, manager->gameObject());
}

void ZuriSoundManager::SetSFXVolume(float volume) {
    // The instance serves only as a gate here, as the value is not tied to its object.
    if (Instance())
        SoundEngine::Get().SetRTPCValue(SFX_VOLUME, volume);
}

void ZuriSoundManager::SetSFXSpeed(float speed) {
    SoundEngine::Get().SetRTPCValue(SFX_SPEED, speed);
}
