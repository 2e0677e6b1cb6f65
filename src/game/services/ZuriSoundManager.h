/*
 * Callers use static functions, so they need no reference to the manager, while the names they
 * play are instance fields that can be changed per object. A nested output object links the
 * settings to the same static volume calls, so both routes end in the same code.
 */
#pragma once
// The game's music and mixing manager, kept for the whole run: starts and switches the music by
// world, sets the low-pass and volumes, and terminates the sound engine at quit.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/platformer/PersistentSingleton.h"
#include "game/services/GameSettings.h"

#include <string>
#include <vector>

class ZuriSoundManager : public engine::platformer::PersistentSingleton<ZuriSoundManager> {
public:
    // Parameter names passed to the sound engine; they must match the ones its sound project
    // defines.
    static constexpr const char* LOWER_PASS = "bgm_lp";
    static constexpr const char* BGM_VOLUME = "bgm_volume";
    static constexpr const char* SFX_VOLUME = "sfx_volume";
    static constexpr const char* SFX_SPEED = "speed";
    static constexpr const char* SFX_SPEED_SFX = "speed_sfx";
    // Searched for inside the world key given to PlayInGameBGM, not compared with the whole of it.
    static constexpr const char* WORLD_KEY_1 = "W01";
    static constexpr const char* WORLD_KEY_2 = "W02";
    static constexpr const char* WORLD_KEY_3 = "W03";
    static constexpr const char* WORLD_KEY_4 = "W04";
    static constexpr const char* WORLD_KEY_5 = "W05";

    // Switched on once this manager has become the singleton; references that no longer resolve
    // are skipped.
    std::vector<engine::Ref<engine::GameObject>> initEnabledGOs;
    // The play and stop names are posted as events, while the names after stateGroup are states
    // set within that group.
    std::string playEvent = "Play_bgm";
    std::string stopEvent = "Stop_bgm";
    std::string stateGroup = "bgm";
    std::string worldBGM_1 = "bgm_world_1";
    std::string worldBGM_2 = "bgm_world_2";
    std::string worldBGM_3 = "bgm_world_3";
    std::string worldBGM_4 = "bgm_world_4";
    std::string worldBGM_5 = "bgm_world_5";
    std::string rollerBGM = "bgm_cart";
    std::string bossBGM = "bgm_boss_1";
    std::string worldBaseBGM = "bgm_home";
    // True from posting the play event until StopBGM; it does not tell which track is selected.
    bool bgmPlaying = false;

    static void PlayInGameBGM(const std::string& worldKey);
    static void PlayBossBGM();
    static void PlayRollerBGM();
    static void PlayWorldBaseBGM();
    // Does nothing, so music already playing carries on with its current state.
    static void PlayMiniGameBGM() {}
    static void StopBGM();
    static void TweenToLowPass();
    static void RecoverPass();
    static void SetBGMVolume(float volume);
    static void SetSFXVolume(float volume);
    void SetSFXSpeed(float speed);

    void Start() override;
    void OnApplicationQuit() override;

protected:
    bool InitializeSingleton() override;
    void OnRemoved() override;

private:
    // The settings' volume output; the manager's own operations of those names are static.
    class SettingsOutput final : public ISettingsSoundOutput {
    public:
        // The class qualifier is needed: a plain SetSFXVolume would find this override first and
        // call itself without end.
        void SetSFXVolume(float volume) override { ZuriSoundManager::SetSFXVolume(volume); }
        void SetBGMVolume(float volume) override { ZuriSoundManager::SetBGMVolume(volume); }
    };

    static void PlayState(const std::string ZuriSoundManager::*state);
    void StartBGM();

    // Held by value because the settings are given its address; OnRemoved withdraws that address
    // when the instance goes.
    SettingsOutput settingsOutput_;
};
